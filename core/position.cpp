/*
 * Converts a position to and from its settings word through one table searched in both directions,
 * and to and from the older pair of flags, which can tell only three positions apart.
 */
#include "core/position.h"

namespace tapesto {

namespace {

struct PositionWord {
  Position Value;
  const char* Word;
};
// Words stay in lower case here, since ParsePosition lowers only the text it is given; a position
// without a row would be written as "fill".
constexpr PositionWord kPositionWords[] = {
    {Position::Fill, "fill"}, {Position::Fit, "fit"},       {Position::Stretch, "stretch"},
    {Position::Tile, "tile"}, {Position::Center, "center"}, {Position::Span, "span"},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<Position> ParsePosition(const std::string& text) {
  for (const PositionWord& word : kPositionWords) {
    const std::string_view name = word.Word;
    // Equal lengths keep text[i] in range below and refuse "fill " or an empty text.
    if (text.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i) same = same && Lower(text[i]) == name[i];
    if (same) return word.Value;
  }
  return {};
}

const char* PositionValue(Position position) {
  for (const PositionWord& word : kPositionWords)
    if (word.Value == position) return word.Word;
  return "fill";
}

Position PositionOfFlags(bool anyFlag, int32_t tile, bool stretch) {
  if (!anyFlag) return Position::Fill;
  // Tested before stretch, so 1 tiles even with both set; 2 without stretch centres.
  if (tile == 1) return Position::Tile;
  return stretch ? Position::Stretch : Position::Center;
}

PositionFlags FlagsOfPosition(Position position) {
  switch (position) {
    case Position::Tile:
      return {true, false};
    case Position::Center:
      return {false, false};
    // Fill, Fit and Span share Stretch's flags, so PositionOfFlags gives Stretch back for them.
    default:
      return {false, true};
  }
}

}  // namespace tapesto
