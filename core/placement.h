// Where a picture lies on a monitor for each position, and the pixels the monitor shows.
#pragma once

#include "base/picture.h"
#include "core/position.h"

namespace tapesto {

// In the screen's pixels; may reach beyond the screen (fill, center, tile of a large picture).
struct PlacedRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;

  bool operator==(const PlacedRect&) const = default;
};

// The picture's rectangle as Windows 7 and later lay it out: fill and span scaled to cover
// (the middle kept), fit scaled to lie inside, both centred; stretch the whole screen; center
// at its own size in the middle; tile at its own size from the top left (its first copy). A
// scaled side is rounded to the nearest pixel and is never less than one; a centred rectangle
// starts at (screen - size) / 2 rounded toward zero. Span takes the whole desktop as screen.
PlacedRect PlacePicture(Position position, PixelSize picture, PixelSize screen);

// The size the picture is shown at: the rectangle's for fill, fit and span; its own for the
// others (stretch is left to the system, which scales the whole picture).
PixelSize ShownSize(Position position, PixelSize picture, PixelSize screen);

// The picture at another size: each direction that shrinks averages the pixels each output
// pixel covers (an area filter: no jagged edges, no moire); each that enlarges interpolates
// between the nearest two (bilinear). An empty picture or size gives an empty picture.
Picture Resample(const Picture& picture, PixelSize size);

// What the monitor shows: the picture placed as position says (scaled, repeated for tile),
// cut to the screen, the background colour where it does not reach.
Picture ComposeScreen(const Picture& picture, Position position, PixelSize screen,
                      Colour background);

}  // namespace tapesto
