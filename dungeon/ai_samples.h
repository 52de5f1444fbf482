// The AI sample snippets of the script editor's SAMPLE list: MQ program
// fragments, one block each, numbered from 10 in the list; their
// descriptions are the entries of gMsgAiSamples (dungeon/messages.h).
#pragma once

#include <cstdint>

constexpr int32_t kAiSampleCount = 13;
constexpr int32_t kAiSampleFirstNumber = 10;

// Lines end with CR LF.
extern const char* const kAiSampleSnippets[kAiSampleCount];
