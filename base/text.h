// Rules of the program's one kind of text, UTF-8: the folder of a module path, a path taken
// inside a folder, and text cut on whole characters.
//
// No byte of a UTF-8 character of several bytes is "\", ":", "/" or ".", so paths are split
// and their extensions found byte by byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tapesto {

// The path cut after its last "\" or ":", so that it ends with the separator; empty
// when it has none.
std::string FolderOfModulePath(std::string_view path);

// The root of a program folder that a path "\..." from the root is taken on: "C:" of
// "C:\tapesto\", "\\server\share" of "\\server\share\tapesto\", "\\?\C:" of
// "\\?\C:\tapesto\", "\\?\UNC\server\share" of "\\?\UNC\server\share\tapesto\"; empty when
// folder names none of them.
std::string_view RootOfFolder(std::string_view folder);

// A path as the program uses it, whatever folder the process was started in:
// - relative ("noon.bmp", "pics\noon.bmp"): folder + path;
// - from the root ("\pics\noon.bmp"): on folder's root (RootOfFolder);
// - relative to a drive ("C:noon.bmp"): in folder when that is folder's drive, else at that
//   drive's root ("D:\noon.bmp").
// Full paths ("C:\...", "\\server\...", "\\?\..."), the empty one and any other with a ":"
// (a stream) stay as they are, as does a path that needs a root where folder has none.
std::string PathInFolder(std::string_view folder, std::string_view path);

// Whether two paths name the same file as Windows compares names: ASCII letters in either
// case, "/" taken for "\"; every other byte as it is.
bool SameFileName(std::string_view a, std::string_view b);

// The length in bytes of the longest start of text that holds at most maxUnits UTF-16 code
// units (a character beyond the Basic Multilingual Plane takes two) and cuts no character
// in two. A byte that is no part of a whole UTF-8 character counts as one unit.
size_t WholeCharactersLength(std::string_view text, size_t maxUnits);

// The text's length in UTF-16 code units, counted as WholeCharactersLength counts them.
size_t Utf16Length(std::string_view text);

// Where the longest end of text starts that holds at most maxUnits UTF-16 code units and
// cuts no character in two.
size_t WholeCharactersFromEnd(std::string_view text, size_t maxUnits);

}  // namespace tapesto
