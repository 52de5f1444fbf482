// The bitmap font of the data set covers every character of the game's texts:
// each string literal of the game's sources (converted to Shift-JIS as the
// compiler does) is walked character by character, and every character that
// is drawn must have an advance and a glyph with ink, and so must every line
// of the text sources in data/texts/ (compiled into the game by the build).
// New texts are checked as soon as they are written; the folders scanned are
// listed below.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/resources.h"
#include "graphics/bitmap_font.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "tests/data/loaded_data_set.h"

namespace {

#ifndef MORVANE_DATA_BUILT
#define MORVANE_DATA_BUILT 0
#endif

// The folders whose texts reach the screen.
const char* const kTextFolders[] = {"engine", "graphics", "script", "ui", "dungeon", "shell", "sound", "online"};

// The string literals of a C++ source with their escape sequences removed
// (escapes are bytes the source spells out, not characters typed in UTF-8).
std::vector<std::string> StringLiterals(const std::string& src) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < src.size()) {
        const char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '\'') {
            ++i;
            while (i < src.size() && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == '#' && (i == 0 || src[i - 1] == '\n')) {
            i = src.find('\n', i);  // preprocessor lines (includes) hold no texts
            if (i == std::string::npos) break;
        } else if (c == '"') {
            std::string lit;
            ++i;
            while (i < src.size() && src[i] != '"') {
                if (src[i] == '\\') {
                    i += 2;
                    if (src[i - 1] == 'x')
                        while (i < src.size() && isxdigit(uint8_t(src[i]))) ++i;
                    continue;
                }
                lit += src[i++];
            }
            ++i;
            out.push_back(lit);
        } else {
            ++i;
        }
    }
    return out;
}

// The text lines of a source of data/texts/: every line but the "@@" headers
// and "@#" comments of mktexts, with tabs as blanks.
std::vector<std::string> TextSourceLines(const std::string& src) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < src.size()) {
        size_t end = src.find('\n', at);
        if (end == std::string::npos) end = src.size();
        std::string line = src.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tabs only reach the system's text boxes; the game's font never meets them.
        for (char& c : line)
            if (c == '\t') c = ' ';
        if (line.rfind("@@", 0) != 0 && line.rfind("@#", 0) != 0) out.push_back(line);
        at = end + 1;
    }
    return out;
}

class FontCoverage : public LoadedDataSet {};

// Whether the glyph of the character at text draws any pixel.
bool GlyphHasInk(const char* text) {
    std::vector<uint16_t> px(40 * 40, 0);
    SurfaceView v;
    v.pixels = px.data();
    v.pitch = 40;
    v.height = 40;
    v.stride = 80;
    gFonts[0].DrawGlyph(v, ViewClip(v), 10, 10, text);
    for (uint16_t p : px)
        if (p) return true;
    return false;
}

TEST_F(FontCoverage, EveryCharacterOfTheGameTextsHasAGlyph) {
    std::map<uint32_t, std::string> missing;  // code -> where
    size_t checked = 0;
    const std::filesystem::path source(MORVANE_SOURCE_DIR);
    std::vector<std::filesystem::path> files;
    for (const char* folder : kTextFolders) {
        const std::filesystem::path root = source / folder;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(source / "data" / "texts"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    EXPECT_GT(files.size(), 0u);
    for (const std::filesystem::path& path : files) {
        {
            std::ifstream in(path, std::ios::binary);
            const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::vector<std::string> texts =
                path.extension() == ".txt" ? TextSourceLines(src) : StringLiterals(src);
            for (const std::string& lit : texts) {
                std::vector<char> sjis(lit.size() * 2 + 4);
                ASSERT_GE(PlatUtf8ToCp932(lit.c_str(), sjis.data(), sjis.size()), 0) << path << ": " << lit;
                for (const char* p = sjis.data(); *p;) {
                    const TextChar ch = TextCharAt(p);
                    const uint8_t b = uint8_t(*p);
                    const bool drawn = b > 0x20 && ch.code != 0x4081;  // controls and spaces draw nothing
                    if (drawn) {
                        ++checked;
                        if (gFonts[0].advance[ch.code] == 0 || !GlyphHasInk(p))
                            missing.emplace(ch.code, path.filename().string() + ": " + lit);
                    }
                    p += ch.length;
                }
            }
        }
    }
    EXPECT_GT(checked, 0u);
    for (const auto& [code, where] : missing) ADD_FAILURE() << "character code 0x" << std::hex << code << " in " << where;
}

}  // namespace
