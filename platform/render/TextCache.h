#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/render/TextureCache.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace render {

enum class TextAlign { Left, Center, Right };
TextAlign textAlignFrom(const std::string& alignment);

// Text labels rendered with SDL2_ttf, one texture per (text, pixel size, colour, wrap width,
// alignment). Labels not drawn for a while are freed. A number (a label of decimal digits, such
// as a counter that changes every frame) is drawn from one texture per digit instead, where that
// draws the same pixels (see digitRun), so it makes no texture of its own each time it changes.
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
    // A label of decimal digits as textures of its digits side by side: digit k of the text is
    // `digits[k]`, its left edge `offsets[k]` pixels from the label's, and the whole is `width`
    // x `height`, as the label's own texture would be. Only where that texture would hold
    // exactly these pixels: the font sets the digits apart at that size (no kerning, no overlap:
    // checked once per size and colour against its own drawing of every pair of digits), and
    // the label is one line (no wider than `wrapWidth`, unless 0). False otherwise, or while
    // digit runs are off: the label is then drawn whole.
    struct DigitRun {
        std::vector<TextureView> digits;
        std::vector<int> offsets;
        int width = 0, height = 0;
    };
    bool digitRun(const std::string& text, int pixelSize, engine::Color color, int wrapWidth, DigitRun& out);
    void setDigitRuns(bool on) { digitRuns_ = on; }

    // Frees labels and digits not drawn in the last kKeptFrames frames.
    void endFrame();
    std::size_t size() const { return labels_.size(); }
    // Sizes and colours whose digits are held (or known not to be set apart).
    std::size_t digitSets() const { return digitSets_.size(); }
    // Where the time of making labels (fonts opened, text drawn, uploaded) is counted.
    void setCosts(engine::FrameCosts* costs) { costs_ = costs; }

    static constexpr std::uint64_t kKeptFrames = 120;
    // Larger digits are no counter's: drawn whole, without a check of their own.
    static constexpr int kMaxDigitRunPixelSize = 256;

    // Every pair of decimal digits once, each next to the one before (a de Bruijn sequence of
    // 101 digits): the font's drawing of it shows whether it sets any two digits apart.
    static std::string everyDigitPair();
    // Whether `whole`, the drawing of `digits`, is the drawings of its digits (`glyphs[d]` for
    // digit d, all 32-bit pixels) side by side, untouched.
    static bool sideBySide(const SDL_Surface* whole, const SDL_Surface* const* glyphs, const std::string& digits);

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
    struct DigitSet {
        bool apart = false;  // textures made: the font sets these digits apart
        TextureView digits[10];
        std::uint64_t lastUsed = 0;
    };

    TTF_Font* font(int pixelSize);
    // Whether the label fits the picture limits, from the font's measures of its lines.
    bool fits(TTF_Font* font, const std::string& text, int wrapWidth) const;
    DigitSet makeDigits(TTF_Font* font, engine::Color color);
    static void free(DigitSet& set);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    engine::Log& log_;
    TextureStamps& stamps_;
    bool ttfReady_ = false;
    bool fontFailed_ = false;
    std::uint64_t frame_ = 0;
    engine::FrameCosts* costs_ = nullptr;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<Key, Entry, KeyHash> labels_;
    bool digitRuns_ = true;
    std::unordered_map<std::uint64_t, DigitSet> digitSets_;  // by pixel size and colour
};

}  // namespace render
