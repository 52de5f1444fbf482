// Shared sizes and drawing helpers of the procedural art.
#pragma once

#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/unifont.h"

// Character cells: actors are drawn with the cell's corner 12 pixels left of
// and 28 pixels above their centre.
constexpr int kChrCellW = 24;
constexpr int kChrCellH = 32;

// A text picture in one of the title looks (see RenderTitleText).
Image TitleText(const Unifont& font, const std::string& utf8, int doublings, Color top, Color bottom,
                Color outline = Rgb(0, 0, 0), int outlineWidth = 1, bool bold = false, bool shadow = true);
// A framed plate: rounded rectangle with a border and a lit top edge.
Image Plate(int w, int h, Color fill, Color border, float radius = 4, Color fillBottom = kClear);
// src pasted with its centre at (cx, cy).
void PasteCentred(Image& dst, const Image& src, int cx, int cy, float alpha = 1.0f);
// A sprite doubled with Scale2x and cut to w x h around its opaque middle.
Image IconFromSprite(const Image& sprite, int w, int h, int doublings = 1);
