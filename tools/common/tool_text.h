// Text conversion of the command-line tools: names are UTF-8 on the command
// line and on disk, Shift-JIS inside the game's files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "platform/text.h"

namespace tool_text {

inline bool ToSjis(const std::string& utf8, std::string* out) {
    std::vector<char> buf(utf8.size() * 2 + 2);
    if (Utf8ToAnsi(utf8.c_str(), buf.data(), uint32_t(buf.size())) != 0) return false;
    out->assign(buf.data());
    return true;
}

// A text that does not convert is shown as stored.
inline std::string ToUtf8(const std::string& sjis) {
    std::vector<char> buf(sjis.size() * 3 + 1);
    if (PlatCp932ToUtf8(sjis.c_str(), buf.data(), buf.size()) < 0) return sjis;
    return buf.data();
}

}  // namespace tool_text
