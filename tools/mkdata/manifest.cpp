// Parsing the data-set manifest.
#include "tools/mkdata/manifest.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Accepts plain decimal digits only, so a sign or a space fails. The six-digit limit keeps the
// value at or below 999999, so v cannot overflow. *out is written only on success.
bool ParseInt(const std::string& s, int* out) {
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// Expands the first {a..b} of name, recursively for the ones after it.
bool Expand(const std::string& name, std::vector<std::string>* out) {
    const size_t open = name.find('{');
    if (open == std::string::npos) {
        out->push_back(name);
        return true;
    }
    const size_t close = name.find('}', open);
    const size_t dots = name.find("..", open);
    // The range dots must lie inside this brace pair: in "{5}_{0..3}" the first ".." comes after
    // the first '}', so the name is rejected.
    if (close == std::string::npos || dots == std::string::npos || dots > close) return false;
    const std::string a = name.substr(open + 1, dots - open - 1), b = name.substr(dots + 2, close - dots - 2);
    int from, to;
    if (!ParseInt(a, &from) || !ParseInt(b, &to) || from > to) return false;
    for (int v = from; v <= to; ++v) {
        // The width comes from the text of the lower bound, leading zeros included: {08..10} gives
        // 08, 09, 10, while {8..10} gives 8, 9, 10.
        std::string digits = std::to_string(v);
        while (digits.size() < a.size()) digits.insert(digits.begin(), '0');
        // The tail may hold further ranges, which the recursive call expands, so the first range
        // varies slowest: x{0..1}y{0..1} gives x0y0, x0y1, x1y0, x1y1.
        if (!Expand(name.substr(0, open) + digits + name.substr(close + 1), out)) return false;
    }
    return true;
}

// "-" succeeds with an empty list. Otherwise cells keep the order and repeats of the text, so
// 0,3-5,12 gives 0, 3, 4, 5, 12; ManifestEntries sorts and merges them later.
bool ParseCells(const std::string& s, std::vector<int>* out) {
    out->clear();
    if (s == "-") return true;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        int a, b;
        if (dash == std::string::npos) {
            if (!ParseInt(part, &a)) return false;
            b = a;
        } else if (!ParseInt(part.substr(0, dash), &a) || !ParseInt(part.substr(dash + 1), &b) || a > b) {
            return false;
        }
        for (int v = a; v <= b; ++v) out->push_back(v);
    }
    return !out->empty();
}

const char* const kKinds[] = {"text", "sheet", "vh", "vha", "pff", "wav", "ogg", "dg"};

}  // namespace

// Stops at the first malformed line, leaving the lines already parsed in *out.
bool ParseManifest(const std::string& text, std::vector<ManifestLine>* out, std::string* error) {
    out->clear();
    std::stringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so that error messages give the real
        // position in the file.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        std::stringstream fields(raw);
        ManifestLine line;
        line.line = number;
        std::string entry, cells;
        fields >> line.archive >> entry >> line.kind >> cells;
        std::getline(fields, line.description);
        const size_t d = line.description.find_first_not_of(" \t");
        line.description = d == std::string::npos ? "" : line.description.substr(d);
        const std::string where = "manifest line " + std::to_string(number) + ": ";
        // Fields are read in order, so if any of the four is missing, cells stays empty; this one
        // test catches every short line. The description may be absent.
        if (cells.empty()) {
            *error = where + "expected archive, entry, kind and cells";
            return false;
        }
        if (line.archive != "dataf" && line.archive != "data2") {
            *error = where + "unknown archive " + line.archive;
            return false;
        }
        if (std::find(std::begin(kKinds), std::end(kKinds), line.kind) == std::end(kKinds)) {
            *error = where + "unknown kind " + line.kind;
            return false;
        }
        if (!ParseCells(cells, &line.cells) || (!line.cells.empty() && line.kind != "sheet")) {
            *error = where + "bad cell list " + cells;
            return false;
        }
        // Both prefixes are six characters long, and main.cpp relies on that when it strips them
        // with substr(6).
        const std::string prefix = line.archive == "dataf" ? "DATAF\\" : "Data2\\";
        if (entry.compare(0, prefix.size(), prefix) != 0) {
            *error = where + "entry must start with " + prefix;
            return false;
        }
        std::vector<std::string> names;
        if (!Expand(entry, &names)) {
            *error = where + "bad {a..b} in " + entry;
            return false;
        }
        // Expanded entries share the line number, cells and description of their source line.
        for (const std::string& n : names) {
            line.entry = n;
            out->push_back(line);
        }
    }
    return true;
}

bool ReadManifestFile(const std::string& path, std::vector<ManifestLine>* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseManifest(text, out, error);
}

// Archive and kind come from the first line naming an entry; later lines add only their cells. The
// order kept here is the order in which main.cpp adds files to the archives.
std::vector<ManifestEntry> ManifestEntries(const std::vector<ManifestLine>& lines) {
    std::vector<ManifestEntry> out;
    for (const ManifestLine& l : lines) {
        auto it = std::find_if(out.begin(), out.end(), [&](const ManifestEntry& e) { return e.entry == l.entry; });
        if (it == out.end()) {
            out.push_back({l.archive, l.entry, l.kind, {}});
            // push_back may reallocate and invalidate iterators, so the new element is looked up
            // afresh.
            it = out.end() - 1;
        }
        it->cells.insert(it->cells.end(), l.cells.begin(), l.cells.end());
    }
    for (ManifestEntry& e : out) {
        // unique drops only adjacent repeats, so sorting must come first: 4-6 and 0,5 become 0, 4,
        // 5, 6. main.cpp also takes cells.back() as the highest cell.
        std::sort(e.cells.begin(), e.cells.end());
        e.cells.erase(std::unique(e.cells.begin(), e.cells.end()), e.cells.end());
    }
    return out;
}
