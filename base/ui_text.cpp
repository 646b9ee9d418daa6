/*
 * Joins runs of text tagged by kind, dropping empty input and merging a run into a last piece of
 * its kind.
 */
#include "base/ui_text.h"

namespace tapesto {

UiText::UiText(Kind kind, std::string_view bytes) {
  if (!bytes.empty()) pieces_.push_back({kind, std::string(bytes)});
}

UiText& UiText::operator+=(const UiText& other) {
  for (const Piece& piece : other.pieces_) {
    if (!pieces_.empty() && pieces_.back().kind == piece.kind)
      pieces_.back().bytes += piece.bytes;
    else
      pieces_.push_back(piece);
  }
  return *this;
}

std::string UiText::Bytes() const {
  std::string bytes;
  for (const Piece& piece : pieces_) bytes += piece.bytes;
  return bytes;
}

unsigned char UiText::LastByte() const {
  // The inner back() needs a non-empty piece, which the constructor's check ensures.
  return pieces_.empty() ? 0 : static_cast<unsigned char>(pieces_.back().bytes.back());
}

}  // namespace tapesto
