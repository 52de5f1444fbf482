// What the download screen, the play list and the upload draw alike.
#pragma once

#include <cstdint>

#include "graphics/color.h"
#include "graphics/rect.h"
#include "graphics/surface.h"

// The band shown while a request blocks the frame.
inline constexpr const char* kWaitingText = "Waiting...";
// Outline of the network messages and colour of the screens' captions.
inline constexpr uint16_t kNetMessageOutline = 0x2C9F;
inline constexpr uint16_t kCaptionColour = 0x7FC2;

// The whole frame at half brightness.
inline void DimScreen() { RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[3]); }
