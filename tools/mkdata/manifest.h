// The data-set manifest (data/manifest.txt): one line per archive entry or
// per cell range of a sprite sheet, with what it holds and who reads it.
//
//   archive  entry  kind  cells  description...
//
// archive is "dataf" or "data2"; entry is the path inside the archive, where
// {a..b} stands for every number from a to b (written as wide as a, so
// {00..59} gives 00, 01, ... 59); kind is text, sheet, vh, vha, pff, wav, dg or
// ogg; cells is "-" or, for sheets, a list such as 0,3-5,12 of the cell
// indices the line describes. Blank lines and lines starting with # are
// skipped. The parser is shared by mkdata and the data tests.
#pragma once

#include <string>
#include <vector>

struct ManifestLine {
    int line = 0;              // line number in the file, from 1
    std::string archive;       // "dataf" or "data2"
    std::string entry;         // expanded entry path
    std::string kind;
    std::vector<int> cells;    // empty for entries without cells
    std::string description;
};

// The lines of the manifest text with every {a..b} expanded (one ManifestLine
// per expanded entry). false with a reason in *error for a malformed line.
bool ParseManifest(const std::string& text, std::vector<ManifestLine>* out, std::string* error);
bool ReadManifestFile(const std::string& path, std::vector<ManifestLine>* out, std::string* error);

// The distinct entries of the lines, in order of first appearance.
struct ManifestEntry {
    std::string archive;
    std::string entry;
    std::string kind;
    std::vector<int> cells;  // every cell named for this entry, ascending, without repeats
};
std::vector<ManifestEntry> ManifestEntries(const std::vector<ManifestLine>& lines);
