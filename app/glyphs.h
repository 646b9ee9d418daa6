// The pictures of the settings dialog's buttons, drawn in res/glyphs.txt.
#pragma once

#include "ui/glyph.h"

namespace tapesto::glyphs {

const Glyph& Browse();   // 参照...: a page under a magnifying glass
const Glyph& Ok();       // OK: a green tick
const Glyph& Cancel();   // ｷｬﾝｾﾙ: a red cross
const Glyph& Details();  // 詳細: a page with a yellow cog
const Glyph& Help();     // ヘルプ: a blue book with a yellow question mark

}  // namespace tapesto::glyphs
