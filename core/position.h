// Where a slot's picture lies on the screen, as the desktop's own settings name it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tapesto {

enum class Position {
  Fill,     // scaled to cover the monitor, its middle kept
  Fit,      // scaled to lie inside the monitor, the rest in the background colour
  Stretch,  // pulled to the monitor's size
  Tile,     // its own size, repeated from the top left
  Center,   // its own size, in the middle
  Span,     // scaled to cover the whole desktop, every monitor
};

// "Position" in tapesto.ini: fill, fit, stretch, tile, center, span; read in any letter case.
std::optional<Position> ParsePosition(const std::string& text);
const char* PositionValue(Position position);

// What a file without "Position" means: "Tile" = 1 tiles, else "Stretch" other than 0
// stretches, else centred; a slot with none of the three keys (a new file) fills.
Position PositionOfFlags(bool anyFlag, int32_t tile, bool stretch);

// The nearest of the two older flags, written beside "Position" so that an older copy reads
// the file sensibly: tile 1/0; stretch, fill, fit, span 0/1; center 0/0.
struct PositionFlags {
  bool Tile = false;
  bool Stretch = false;
};
PositionFlags FlagsOfPosition(Position position);

}  // namespace tapesto
