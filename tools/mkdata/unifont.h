// GNU Unifont glyphs (.hex files of the Debian package unifont): 8 x 16 and
// 16 x 16 bitmaps by Unicode code point, and pixel text drawn with them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/mkdata/canvas.h"

struct UniGlyph {
    int width = 0;         // 8 or 16
    uint16_t rows[16] = {};  // bit 15 is the leftmost pixel
    bool Ink(int x, int y) const { return (rows[y] >> (15 - x)) & 1; }
};

class Unifont {
public:
    // Reads unifont.hex (the whole plane) and unifont_jp.hex (Japanese glyph
    // shapes, preferred except for the kana) from the folder. false with a reason.
    bool Load(const std::string& folder, std::string* error);
    const UniGlyph* Find(uint32_t codePoint) const;

private:
    // Glyphs of the file replace those read before; the Japanese file's kana do not.
    bool LoadFile(const std::string& path, bool japanese, std::string* error);
    std::unordered_map<uint32_t, UniGlyph> glyphs_;
};

// UTF-8 text as code points (invalid bytes are skipped).
std::vector<uint32_t> DecodeUtf8(const std::string& text);

// Pixel text: each glyph pixel becomes scale x scale pixels; a glyph missing
// from the font advances by 8. Returns the width drawn. LF starts a new line
// 16 x scale lower.
int DrawText(Image& img, const Unifont& font, const std::string& utf8, int x, int y, Color c, int scale = 1);
int MeasureText(const Unifont& font, const std::string& utf8, int scale = 1);

// A text picture made for titles: the glyphs doubled `doublings` times with
// Scale2x (smooth diagonals), each pixel coloured by the shader from its
// relative position (fy from 0 at the top to 1 at the bottom), with an
// outline of `outline` pixels and an optional drop shadow.
struct TextStyle {
    int doublings = 1;
    int boldness = 0;          // extra pixels to the right, before doubling
    Color top = Rgb(255, 255, 255), bottom = Rgb(200, 200, 200);
    Color outline = Rgb(0, 0, 0);
    int outlineWidth = 1;
    Color shadow = kClear;     // drawn 2 pixels down and right when opaque
    int spacing = 0;           // extra pixels between glyphs, before doubling
};
Image RenderTitleText(const Unifont& font, const std::string& utf8, const TextStyle& style);
