// Palettes and indexed cells for the sheets.
#include "tools/mkdata/sheet_assembler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Reduces pictures to 256-colour palettes and index cells, then hands both to the sheet writer.
// Groups and cells are only queued by the Add calls; Build does the work, first settling one
// palette per group, then indexing each picture against its group's palette. A group's id is its
// position in groups_ and also its palette number in the sheet. To555 is the shared measure of
// colour: PaletteFor counts in it and IndexCell searches in it, so both must round alike.
uint16_t To555(uint8_t r, uint8_t g, uint8_t b) {
    // Rounds to the nearest of 32 levels: 12 becomes 2, while 11 becomes 1. From 252 up rounding
    // would reach 32, which does not fit in five bits, hence the cap at 31.
    auto ch = [](uint8_t c) { return c >= 248 ? 31 : (c >> 3) + ((c & 7) >= 4 ? 1 : 0); };
    return uint16_t(ch(r) << 10 | ch(g) << 5 | ch(b));
}

// A set of distinct colours that will share one palette entry. Splitting moves colours from one
// box to another, so no colour is ever in two.
struct Box {
    std::vector<std::pair<uint16_t, uint32_t>> colors;  // RGB555, count
    // Channel 0 is red, 1 green and 2 blue, at shifts of 10, 5 and 0.
    int Channel(uint16_t c, int ch) const { return (c >> (10 - 5 * ch)) & 31; }
    int Range(int ch) const {
        int lo = 31, hi = 0;
        for (auto& [c, n] : colors) lo = std::min(lo, Channel(c, ch)), hi = std::max(hi, Channel(c, ch));
        return hi - lo;
    }
    uint64_t Weight() const {
        uint64_t w = 0;
        for (auto& p : colors) w += p.second;
        return w;
    }
};

}  // namespace

V12Palette PaletteFor(const std::vector<const Image*>& images) {
    std::vector<uint32_t> hist(32768, 0);
    for (const Image* img : images)
        for (size_t i = 0; i < img->px.size(); i += 4)
            if (img->px[i + 3] >= 128) ++hist[To555(img->px[i], img->px[i + 1], img->px[i + 2])];
    Box all;
    for (uint32_t c = 0; c < 32768; ++c)
        if (hist[c]) all.colors.push_back({uint16_t(c), hist[c]});
    std::vector<Box> boxes;
    if (!all.colors.empty()) boxes.push_back(all);
    while (boxes.size() < 256) {
        // Split the box with the most spread, weighted by how many pixels it holds.
        int best = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colors.size() < 2) continue;
            const int range = std::max({boxes[i].Range(0), boxes[i].Range(1), boxes[i].Range(2)});
            // A spread of 9 over 400 pixels scores 10 * 20 = 200. The square root keeps large flat
            // areas from taking all the splits from small, varied ones.
            const double score = double(range + 1) * std::sqrt(double(boxes[i].Weight()));
            if (score > bestScore) bestScore = score, best = int(i);
        }
        // No box has two colours left, so each colour already has its own entry.
        if (best < 0) break;
        Box& b = boxes[size_t(best)];
        int ch = 0;
        for (int k = 1; k < 3; ++k)
            if (b.Range(k) > b.Range(ch)) ch = k;
        std::sort(b.colors.begin(), b.colors.end(),
                  [&](auto& x, auto& y) { return b.Channel(x.first, ch) < b.Channel(y.first, ch); });
        const uint64_t half = b.Weight() / 2;
        uint64_t acc = 0;
        size_t cut = 1;
        // Cuts where half the pixels are reached, and stops one short of the end so that both
        // halves keep a colour. Counts 5, 1, 1 are cut after the first; counts 1, 1, 10 after the
        // second.
        for (size_t i = 0; i + 1 < b.colors.size(); ++i) {
            acc += b.colors[i].second;
            cut = i + 1;
            if (acc >= half) break;
        }
        Box other;
        other.colors.assign(b.colors.begin() + long(cut), b.colors.end());
        // b has to be finished with before the push below, which may move the boxes in memory.
        b.colors.resize(cut);
        boxes.push_back(other);
    }
    // Entries beyond the last box stay zero, as does the whole palette if no pixel is opaque.
    V12Palette pal{};
    for (size_t i = 0; i < boxes.size(); ++i) {
        uint64_t n = 0, r = 0, g = 0, bl = 0;
        for (auto& [c, cnt] : boxes[i].colors) {
            r += uint64_t((c >> 10) & 31) * cnt, g += uint64_t((c >> 5) & 31) * cnt, bl += uint64_t(c & 31) * cnt;
            n += cnt;
        }
        // Mean weighted by pixel count and rounded, then scaled to a multiple of 8, so that
        // dividing by 8 in IndexCell gives back the same level.
        pal[3 * i] = uint8_t(((r + n / 2) / n) * 8);
        pal[3 * i + 1] = uint8_t(((g + n / 2) / n) * 8);
        pal[3 * i + 2] = uint8_t(((bl + n / 2) / n) * 8);
    }
    return pal;
}

IndexedCell IndexCell(const Image& img, const V12Palette& palette, int paletteIndex) {
    IndexedCell cell;
    cell.width = img.w;
    cell.height = img.h;
    cell.palette = paletteIndex;
    // -1 marks a transparent pixel and stays wherever alpha is below 128.
    cell.index.assign(size_t(img.w) * size_t(img.h), -1);
    // Remembers the entry found for each colour, so the 256-entry search runs once per distinct
    // colour.
    std::vector<int16_t> cache(32768, -1);
    for (int i = 0; i < img.w * img.h; ++i) {
        const uint8_t* p = &img.px[size_t(i) * 4];
        if (p[3] < 128) continue;
        const uint16_t c = To555(p[0], p[1], p[2]);
        if (cache[c] < 0) {
            const int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
            int best = 0, bestD = 1 << 30;
            for (int k = 0; k < 256; ++k) {
                const int dr = palette[3 * k] / 8 - r, dg = palette[3 * k + 1] / 8 - g, db = palette[3 * k + 2] / 8 - b;
                // Differences in green weigh most and in blue least. On equal distance the lower
                // index wins.
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestD) bestD = d, best = k;
            }
            cache[c] = int16_t(best);
        }
        cell.index[size_t(i)] = cache[c];
    }
    return cell;
}

int SheetAssembler::NewGroup() {
    groups_.push_back(Group{});
    return int(groups_.size()) - 1;
}

int SheetAssembler::FixedPalette(const V12Palette& palette) {
    groups_.push_back(Group{true, palette});
    return int(groups_.size()) - 1;
}

void SheetAssembler::Add(int group, const Image& img) { cells_.push_back(Pending{group, img, {}, false}); }

void SheetAssembler::AddIndexed(int group, const IndexedCell& cell) {
    cells_.push_back(Pending{group, Image(), cell, true});
}

bool SheetAssembler::Build(std::vector<uint8_t>* out, std::string* error, std::vector<V12Palette>* palettesOut,
                           std::vector<IndexedCell>* cellsOut) {
    std::vector<V12Palette> palettes(groups_.size());
    for (size_t g = 0; g < groups_.size(); ++g) {
        if (groups_[g].fixed) {
            palettes[g] = groups_[g].palette;
            continue;
        }
        std::vector<const Image*> imgs;
        for (const Pending& p : cells_)
            if (p.group == int(g) && !p.isIndexed) imgs.push_back(&p.img);
        palettes[g] = PaletteFor(imgs);
    }
    std::vector<IndexedCell> cells;
    for (const Pending& p : cells_) {
        if (p.isIndexed) {
            // A copy, so that the queued cell keeps its own palette number while the sheet gets
            // the group's.
            IndexedCell c = p.indexed;
            c.palette = p.group;
            cells.push_back(c);
        } else {
            cells.push_back(IndexCell(p.img, palettes[size_t(p.group)], p.group));
        }
    }
    if (!WriteV12(palettes, cells, out)) {
        *error = "the sheet writer refused the cells";
        return false;
    }
    // The optional results are filled in only after the writer has succeeded.
    if (palettesOut) *palettesOut = palettes;
    if (cellsOut) *cellsOut = cells;
    return true;
}
