// A slot's start as the settings dialog shows it and as the user types it: a clock time
// ("4:30", "16:00") or a sun event with an optional offset in minutes ("日の出",
// "日の入り-60", "夜明け", "日暮れ+15").
#pragma once

#include <optional>
#include <string>

#include "core/settings.h"

namespace tapesto {

// The words of the four sun events, in the order of the dialog's list, the day's: civil
// dawn, sunrise, sunset, civil dusk.
extern const char* const kSunEventWords[4];
const char* SunEventWord(SunEvent event);

// "H:MM" or "HH:MM" for a clock start (a start outside the day as "-1:00" or "25:00"), or the
// sun event's word with its offset.
std::string StartText(const DaySlot& slot);
std::string ClockText(int32_t minutes);

enum class StartFault {
  None,
  Unreadable,     // neither a time nor a sun event
  PastTheDay,     // a time past 23:59
  OffsetTooLong,  // an offset beyond ±720 minutes
};

struct ParsedStart {
  std::optional<SlotStart> Start;  // set exactly when Fault is None
  StartFault Fault = StartFault::None;
};

// Full-width digits, colon and signs count as their ASCII forms, and "ー" as a minus; blanks
// around are dropped. A clock time may be written "16時30分" or "16時" too.
ParsedStart ParseStartText(const std::string& text);

// What an input method gives for digits, signs, the dot and blanks, in ASCII: full-width
// forms, the minus sign, "ー" for the minus key in hiragana mode, the ideographic space
// and the tab (as a blank).
std::string NarrowedTyping(const std::string& text);
// Degrees typed into the dialog's place boxes: narrowed as above, then read as the file's.
std::optional<double> ParseTypedDegrees(const std::string& text, double limit);

}  // namespace tapesto
