// System message boxes, owned by the main window once it exists.
#pragma once

#include <cstdint>

extern const char* gBoxCaption;  // caption of ErrorBox: "Box" until start-up sets the window title
extern char gErrorBoxText[3136];

// ErrorBox formats with printf rules: pass outside text only as an argument.
int ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Flags & 15: 0 OK, 1 Yes/No, 2 OK/Cancel, 3 Yes/No/Cancel; 0x80 exclamation,
// 0x40 question, 0x20 error (0x60 exclamation). Returns 0 OK/Yes, 1 No, -1 else.
int AskBox(uint32_t flags, const char* text, const char* caption);
int AskBoxOwned(void* owner, uint32_t flags, const char* text);
int MapBoxAnswer(int systemAnswer);
