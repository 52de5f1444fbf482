// Key=value lines of the data sources.
#include "tools/mkdata/data_text.h"

#include <sstream>

std::vector<KeyValues> ParseKeyValueLines(const std::string& text) {
    std::vector<KeyValues> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Counting \r as blank lets empty lines of CRLF files be skipped.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::stringstream words(line);
        std::string word;
        KeyValues kv;
        while (words >> word) {
            const size_t eq = word.find('=');
            // Splits at the first =, so a=b=c gives b=c as the value. Words without = are dropped,
            // and a repeated key keeps its last value. Values cannot hold spaces.
            if (eq != std::string::npos) kv[word.substr(0, eq)] = word.substr(eq + 1);
        }
        if (!kv.empty()) out.push_back(kv);
    }
    return out;
}

std::string Value(const KeyValues& kv, const std::string& key, const std::string& fallback) {
    auto it = kv.find(key);
    return it == kv.end() ? fallback : it->second;
}

int IntValue(const KeyValues& kv, const std::string& key, int fallback) {
    auto it = kv.find(key);
    if (it == kv.end()) return fallback;
    try {
        // stoi stops at the first character that does not fit, so 12px gives 12. It throws on text
        // without a leading number or out of int's range, and the fallback is returned.
        return std::stoi(it->second);
    } catch (...) {
        return fallback;
    }
}

double RealValue(const KeyValues& kv, const std::string& key, double fallback) {
    auto it = kv.find(key);
    if (it == kv.end()) return fallback;
    try {
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

Color ColorValue(const KeyValues& kv, const std::string& key, Color fallback) {
    auto it = kv.find(key);
    if (it == kv.end() || it->second.size() != 6) return fallback;
    uint32_t v = 0;
    for (char c : it->second) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return fallback;
        // Each digit shifts the earlier ones up by four bits: ff8000 ends as red 255, green 128,
        // blue 0.
        v = v * 16 + uint32_t(d);
    }
    return Hex(v);
}

bool HasFlag(const KeyValues& kv, const std::string& word) {
    std::stringstream in(Value(kv, "flags"));
    std::string w;
    // Compares whole items, case included; a missing flags key gives an empty list and so false.
    while (std::getline(in, w, ','))
        if (w == word) return true;
    return false;
}
