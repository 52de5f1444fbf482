// Reading the small text sources of data/: lines of key=value pairs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/mkdata/canvas.h"

using KeyValues = std::map<std::string, std::string>;

// Every line that is not blank and does not start with # becomes one map of
// its whitespace-separated key=value words.
std::vector<KeyValues> ParseKeyValueLines(const std::string& text);
// The value of key, or fallback.
std::string Value(const KeyValues& kv, const std::string& key, const std::string& fallback = "");
int IntValue(const KeyValues& kv, const std::string& key, int fallback = 0);
double RealValue(const KeyValues& kv, const std::string& key, double fallback = 0);
// RRGGBB, or fallback when the key is missing or not six hex digits.
Color ColorValue(const KeyValues& kv, const std::string& key, Color fallback = Rgb(255, 0, 255));
// Whether the comma list of `flags` holds the word.
bool HasFlag(const KeyValues& kv, const std::string& word);
