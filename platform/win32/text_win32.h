// Text between the program and the W functions of Windows: each piece of a UiText turned into
// UTF-16 from its own code page, and UTF-16 from the system turned into the system's code
// page for the user's data.
#pragma once

#include <string>
#include <string_view>

#include "base/ui_text.h"

namespace tapesto {

// Code page 932 where the system has it; else the system's own, which is what the A
// functions used for the program's texts.
unsigned ProgramCodePageNumber();
// Whether the program's texts are read right by the A functions: the system's code page is
// 932, or 932 is not installed and nothing reads them better.
bool ProgramTextIsSystemText();

std::wstring Wide(const UiText& text);
std::wstring WideOfSystem(std::string_view bytes);
std::wstring WideOfProgram(std::string_view bytes);

// The text in the system's code page, as an A function would give it; characters it cannot
// hold become its default character.
std::string SystemBytes(std::wstring_view text);
// The same, false when a character could not be held.
bool ExactSystemBytes(std::wstring_view text, std::string& bytes);
std::string Utf8(std::wstring_view text);

// A path as the rest of the program takes it, in the system's code page: the name itself,
// or where the code page cannot hold it, the short (8.3) name that the volume keeps for the
// file. False when neither can be given (no such file, or a volume without short names).
bool SystemPathOf(const std::wstring& path, std::string& systemPath);

}  // namespace tapesto
