/*
 * Turns text into SDL textures with SDL_ttf and keeps them for reuse. A request looks in its map
 * first, and only a miss goes on to the font, the drawing and the upload. Failures to draw a
 * label, and digits that cannot be set side by side, are kept too, so that work is not repeated on
 * every request. Label and digit lookups stamp their entry with the frame counter, which endFrame
 * advances and compares to free old entries. The maps own the textures; the views handed out are
 * plain copies that must not be destroyed by the caller.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/render/PictureHeader.h"

namespace render {

TextAlign textAlignFrom(const std::string& alignment) {
    if (alignment == "left") return TextAlign::Left;
    if (alignment == "right") return TextAlign::Right;
    return TextAlign::Center;
}

// Folds each field into the text's hash in turn. Keys that collide are still told apart by Key's
// equality, so a collision costs time but never returns the wrong label.
std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.size));
    mix(k.rgb);
    mix(static_cast<std::size_t>(k.wrap));
    mix(static_cast<std::size_t>(k.align));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath, engine::Log& log,
                     TextureStamps& stamps)
    : renderer_(renderer), fontPath_(std::move(fontPath)), log_(log), stamps_(stamps) {
    // A failed start leaves the cache usable: font() then returns null, and labels come back
    // empty.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.write(std::string("render: cannot start text drawing: ") + TTF_GetError());
}

// Textures belong to the renderer, so the cache has to go before it does. Fonts are closed before
// TTF_Quit, which shuts down the library they depend on.
TextCache::~TextCache() {
    for (auto& [key, entry] : labels_) SDL_DestroyTexture(entry.view.texture);
    for (auto& [key, set] : digitSets_) free(set);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

// Opens each pixel size once and keeps it until the destructor. One failure is final for all
// sizes, including those already open, which keeps the log to a single line.
TTF_Font* TextCache::font(int pixelSize) {
    if (!ttfReady_ || fontFailed_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        fontFailed_ = true;
        log_.write("render: cannot open font " + fontPath_ + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_.emplace(pixelSize, font);
    return font;
}

namespace {

// The code point at `at` of UTF-8 text, and the bytes it takes; a malformed byte reads as itself.
std::uint32_t codePointAt(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte tells how many bytes follow: 0xE2 gives 2. A sequence cut off by the end of
    // the text is read as one byte, so the reads below stay inside the view.
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || at + extra >= text.size()) return byte(at++);
    // The mask keeps the lead byte's payload bits. For E2 82 AC it is 0x0F, leaving 2; the two
    // following bytes make that 0x82 and then 0x20AC, the euro sign.
    std::uint32_t cp = lead & (0x3Fu >> extra);
    for (std::size_t i = 1; i <= extra; ++i) cp = (cp << 6) | (byte(at + i) & 0x3Fu);
    at += extra + 1;
    return cp;
}

}  // namespace

bool TextCache::canShow(std::string_view text) {
    // Which glyphs exist depends on the font file and not on the size, so one size answers for
    // all.
    TTF_Font* any = font(48);
    if (!any) return true;
    for (std::size_t at = 0; at < text.size();)
        if (!TTF_GlyphIsProvided32(any, codePointAt(text, at))) return false;
    return true;
}

namespace {

// The first `count` characters of UTF-8 text, cut at a character boundary.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. With count 2, "aéb"
        // is cut at byte 3, where the third character starts.
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && seen++ == count) return text.substr(0, i);
    }
    return text;
}

}  // namespace

bool TextCache::fits(TTF_Font* font, const std::string& text, int wrapWidth) const {
    // Unwrapped, the picture is as wide as its widest line. Wrapped, it is at most the wrap
    // width, and a line holds at least half of the wrap width's worth of text unless a break
    // ends it: wrapping can make at most twice as many lines as the text's width needs.
    std::int64_t width = 0, lines = 0;
    std::size_t start = 0;
    for (;;) {
        // Without a further '\n', find returns npos and min turns it into the text's end. A
        // trailing '\n' leads to one more, empty line, which is counted as well.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        int w = 0, h = 0;
        // A line that cannot be measured makes the whole label count as too large.
        if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) != 0) return false;
        width = std::max<std::int64_t>(width, w);
        lines += wrapWidth > 0 ? 1 + 2 * static_cast<std::int64_t>(w) / wrapWidth : 1;
        if (end == text.size()) break;
        start = end + 1;
    }
    if (wrapWidth > 0) width = std::min<std::int64_t>(width, wrapWidth);
    const PictureSize size{width, lines * std::max(TTF_FontLineSkip(font), TTF_FontHeight(font))};
    // Text of zero width passes whatever the size check says, so it is not reported as too large.
    return checkPictureSize(size).ok() || width == 0;
}

TextureView TextCache::label(const std::string& fullText, int pixelSize, engine::Color color,
                             int wrapWidth, TextAlign align) {
    if (fullText.empty() || pixelSize <= 0) return {};
    pixelSize = std::min(pixelSize, static_cast<int>(kMaxPixelSize));
    wrapWidth = std::clamp(wrapWidth, 0, static_cast<int>(kMaxWrapWidth));
    // A text has at most as many characters as bytes, so the byte count spares short texts the
    // scan. Cutting before the key is built lets texts with the same first characters share one
    // entry.
    const std::string text = fullText.size() > kMaxCharacters
                                 ? firstCharacters(fullText, kMaxCharacters)
                                 : fullText;
    // Alpha is left out of the key because the text is drawn opaque below: labels that differ only
    // in alpha share a texture, and the caller applies the alpha when drawing.
    Key key{text, pixelSize,
            static_cast<std::uint32_t>(color.r) << 16 | static_cast<std::uint32_t>(color.g) << 8 |
                color.b,
            std::max(wrapWidth, 0), align};
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return it->second.view;
    }
    // Starts after the lookup, so only labels that have to be made are timed.
    engine::FrameCosts::Scope timed(costs_, engine::FrameCosts::Part::Text);
    TTF_Font* f = font(pixelSize);
    if (!f) return {};
    Entry entry;
    entry.lastUsed = frame_;
    if (!fits(f, text, key.wrap)) {
        // Remembered as empty below, so reported once rather than every frame.
        log_.write("render: a label of " + std::to_string(text.size()) + " bytes at " +
                   std::to_string(pixelSize) + " px is too large to draw: \"" +
                   firstCharacters(text, 20) + "...\"");
        labels_.emplace(std::move(key), entry);
        return {};
    }
    // The alignment is state of the font, which all labels of this size share, so it is set anew
    // before each drawing.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255},
        static_cast<std::uint32_t>(key.wrap));
    if (surface) {
        // The texture gets its own copy of the pixels, so the surface can be freed whether or not
        // the upload worked.
        entry.view = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h,
                      {0, 0, surface->w, surface->h, false}, 0, 0, stamps_.next()};
        SDL_FreeSurface(surface);
        if (entry.view.texture) {
            SDL_SetTextureBlendMode(entry.view.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.view.texture, SDL_ScaleModeLinear);
        } else {
            entry.view = {};
        }
    }
    // A text the font cannot render is remembered as empty, so it is not retried every frame.
    labels_.emplace(std::move(key), entry);
    return entry.view;
}

std::string TextCache::everyDigitPair() {
    // The Lyndon words of one and two digits in order ("0", "01", ..., "09", "1", "12", ...).
    std::string out;
    // The ten single digits and 45 two-digit words make 100 digits, and the closing 0 makes 101.
    // The start "00102" already holds 00, 01, 10 and 02; the end "8990" holds 89, 99 and 90.
    for (char a = '0'; a <= '9'; ++a) {
        out += a;
        for (char b = static_cast<char>(a + 1); b <= '9'; ++b) out += std::string{a, b};
    }
    return out + out.front();  // the sequence is cyclic: its last digit meets its first
}

bool TextCache::sideBySide(const SDL_Surface* whole, const SDL_Surface* const* glyphs, const std::string& digits) {
    // The comparison below steps 4 bytes per pixel.
    if (whole->format->BytesPerPixel != 4) return false;
    int x = 0;
    for (char d : digits) {
        const SDL_Surface* g = glyphs[d - '0'];
        if (g->h != whole->h || g->format->format != whole->format->format || x + g->w > whole->w) return false;
        // Rows are compared one at a time because each surface has its own pitch, which may be
        // larger than its width in bytes.
        for (int y = 0; y < g->h; ++y)
            if (std::memcmp(static_cast<const std::uint8_t*>(whole->pixels) + y * whole->pitch + x * 4,
                            static_cast<const std::uint8_t*>(g->pixels) + y * g->pitch,
                            static_cast<std::size_t>(g->w) * 4) != 0)
                return false;
        x += g->w;
    }
    // Columns left over mean the font spaced the digits wider than their own pictures.
    return x == whole->w;
}

// The digits drawn one by one, kept as textures only when the font's drawing of every pair of
// digits is exactly their pictures side by side.
TextCache::DigitSet TextCache::makeDigits(TTF_Font* f, engine::Color color) {
    DigitSet set;
    set.lastUsed = frame_;
    const SDL_Color c{color.r, color.g, color.b, 255};
    // Null from the start, so the clean-up at the end can pass over digits that were never drawn;
    // SDL_FreeSurface ignores null.
    SDL_Surface* glyphs[10] = {};
    bool drawn = true;
    for (int d = 0; d < 10 && drawn; ++d) {
        const char digit[2] = {static_cast<char>('0' + d), '\0'};
        glyphs[d] = TTF_RenderUTF8_Blended_Wrapped(f, digit, c, 0);
        drawn = glyphs[d] != nullptr;
    }
    static const std::string pairs = everyDigitPair();
    SDL_Surface* probe = drawn ? TTF_RenderUTF8_Blended_Wrapped(f, pairs.c_str(), c, 0) : nullptr;
    set.apart = probe && sideBySide(probe, glyphs, pairs);
    SDL_FreeSurface(probe);
    for (int d = 0; d < 10 && set.apart; ++d) {
        TextureView& view = set.digits[d];
        view = {SDL_CreateTextureFromSurface(renderer_, glyphs[d]), glyphs[d]->w, glyphs[d]->h,
                {0, 0, glyphs[d]->w, glyphs[d]->h, false}, 0, 0, stamps_.next()};
        if (!view.texture) {
            // Falls through to free(), which destroys the textures already made: a set holds all
            // ten or none.
            set.apart = false;
            break;
        }
        SDL_SetTextureBlendMode(view.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(view.texture, SDL_ScaleModeLinear);
    }
    if (!set.apart) free(set);
    for (SDL_Surface* g : glyphs) SDL_FreeSurface(g);
    return set;
}

// Resetting each view makes a second call harmless. The entry itself stays with its owner, still
// recording that these digits are not to be used.
void TextCache::free(DigitSet& set) {
    for (TextureView& view : set.digits) {
        if (view.texture) SDL_DestroyTexture(view.texture);
        view = {};
    }
    set.apart = false;
}

bool TextCache::digitRun(const std::string& text, int pixelSize, engine::Color color, int wrapWidth,
                         DigitRun& out) {
    if (!digitRuns_ || text.empty() || text.size() > kMaxCharacters || pixelSize <= 0 ||
        pixelSize > kMaxDigitRunPixelSize)
        return false;
    if (!std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return false;
    // The colour fills the low 24 bits and the size sits above them: size 48 in pure red is
    // 0x30FF0000.
    const std::uint64_t key = static_cast<std::uint64_t>(pixelSize) << 24 |
                              static_cast<std::uint64_t>(color.r) << 16 |
                              static_cast<std::uint64_t>(color.g) << 8 | color.b;
    auto it = digitSets_.find(key);
    if (it == digitSets_.end()) {
        TTF_Font* f = font(pixelSize);
        if (!f) return false;
        // A set that failed the check is stored too, so the ten digits and the probe are not drawn
        // again while it is kept.
        it = digitSets_.emplace(key, makeDigits(f, color)).first;
    }
    DigitSet& set = it->second;
    // Stamped before the check below, so a set known to be unusable also stays while it is asked
    // for.
    set.lastUsed = frame_;
    if (!set.apart) return false;
    out.digits.clear();
    out.offsets.clear();
    out.width = 0;
    // Digit 0 speaks for all: sideBySide required every glyph to have the probe's height.
    out.height = set.digits[0].height;
    for (char ch : text) {
        const TextureView& digit = set.digits[ch - '0'];
        out.digits.push_back(digit);
        // Each digit starts where the ones before it end: with digits 12 wide, "407" gets offsets
        // 0, 12 and 24 and width 36.
        out.offsets.push_back(out.width);
        out.width += digit.width;
    }
    // A label wider than its wrap width would break into lines; one beyond the picture limits
    // draws nothing. Both stay with the whole label.
    if (wrapWidth > 0 && out.width > wrapWidth) return false;
    return checkPictureSize(PictureSize{out.width, out.height}).ok();
}

void TextCache::endFrame() {
    // An entry last used in frame 10 survives while the counter is at most 130 and is freed when
    // it reaches 131. Fonts do not age.
    ++frame_;
    for (auto it = digitSets_.begin(); it != digitSets_.end();) {
        if (frame_ - it->second.lastUsed <= kKeptFrames) {
            ++it;
            continue;
        }
        // Erasing an entry does not destroy its textures, so they are freed first.
        free(it->second);
        it = digitSets_.erase(it);
    }
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed <= kKeptFrames) {
            ++it;
            continue;
        }
        if (it->second.view.texture) SDL_DestroyTexture(it->second.view.texture);
        it = labels_.erase(it);
    }
}

}  // namespace render
