// The seam between the game and the system. The game calls only what is
// declared in the platform/*.h headers this one gathers; one source set per
// backend implements it: platform/sdl (SDL2, GTK 3, POSIX, iconv) for the
// real program and platform/headless for tests and benchmarks.
//
// Conventions:
// - Texts passed in and out are Shift-JIS (code page 932) bytes, as the game
//   keeps them; the backend converts to UTF-8 where the system needs it.
// - Paths are Shift-JIS too; '\\' and '/' both separate components (the game
//   builds paths with '\\'); the backend turns them into the system's form.
// - Key codes are the classic virtual key numbers (platform/input.h).
#pragma once

#include "platform/audio.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/net.h"
#include "platform/text.h"
#include "platform/window.h"
