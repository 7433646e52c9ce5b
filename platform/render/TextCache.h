#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/render/TextureCache.h"

typedef struct _TTF_Font TTF_Font;

namespace render {

enum class TextAlign { Left, Center, Right };
TextAlign textAlignFrom(const std::string& alignment);

// Text labels rendered with SDL2_ttf, one texture per (text, pixel size, colour, wrap width,
// alignment). Labels not drawn for a while are freed, so text that changes every frame (a
// counter) does not pile up.
//
// What one label draws is bounded: its first kMaxCharacters characters, at most kMaxPixelSize
// pixels high, and a picture within the limits of PictureHeader.h, measured before it is
// rendered. A label beyond them draws nothing and is reported in one log line.
class TextCache {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::size_t kMaxCharacters = 1000;
    static constexpr float kMaxPixelSize = 1000;
    static constexpr float kMaxWrapWidth = 16384;

    TextCache(SDL_Renderer* renderer, std::string fontPath, engine::Log& log, TextureStamps& stamps);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label's texture; wrapWidth 0 breaks lines only at '\n'. Empty view for empty text or
    // when the font is missing (one log line).
    TextureView label(const std::string& text, int pixelSize, engine::Color color, int wrapWidth,
                      TextAlign align);
    // Whether the font has a letter for every character of the text: one it lacks (an emoji,
    // say) is drawn as an empty box. True when the font cannot be opened, which draws nothing.
    bool canShow(std::string_view text);
    // Frees labels not drawn in the last kKeptFrames frames.
    void endFrame();
    std::size_t size() const { return labels_.size(); }

    static constexpr std::uint64_t kKeptFrames = 120;

private:
    struct Key {
        std::string text;
        int size;
        std::uint32_t rgb;
        int wrap;
        TextAlign align;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        TextureView view;
        std::uint64_t lastUsed = 0;
    };

    TTF_Font* font(int pixelSize);
    // Whether the label fits the picture limits, from the font's measures of its lines.
    bool fits(TTF_Font* font, const std::string& text, int wrapWidth) const;

    SDL_Renderer* renderer_;
    std::string fontPath_;
    engine::Log& log_;
    TextureStamps& stamps_;
    bool ttfReady_ = false;
    bool fontFailed_ = false;
    std::uint64_t frame_ = 0;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<Key, Entry, KeyHash> labels_;
};

}  // namespace render
