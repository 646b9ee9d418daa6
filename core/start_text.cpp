/*
 * Converts a slot's start between its typed text and its stored form, both ways. Parsing first
 * narrows input-method characters to ASCII and trims the blanks, then tries the 時 form, the colon
 * form and the sun event words in that order. The first form whose mark or word is present decides
 * the result, faults included, so later forms are not tried after it. Printing picks the event's
 * word when the slot has a sun event, else the clock time.
 */
#include "core/start_text.h"

#include <string_view>

namespace tapesto {

namespace {

// In minutes and inclusive either way: 720 is accepted, 721 is OffsetTooLong.
constexpr int32_t kLongestOffset = 720;

// The words are matched as prefixes in table order, so "日の入り" has to stand before "日の入": the other
// way round the shorter word would match first and leave "り", which is no sign, and the text would
// be Unreadable.
struct EventWord {
  SunEvent Event;
  const char* Word;
};
// "日の入" is how many write it too; it is shown as "日の入り".
constexpr EventWord kReadWords[] = {{SunEvent::Rise, "日の出"},
                                    {SunEvent::Set, "日の入り"},
                                    {SunEvent::Set, "日の入"},
                                    {SunEvent::Dawn, "夜明け"},
                                    {SunEvent::Dusk, "日暮れ"}};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Empty text fails, which is what refuses ":30", "16時分" and a sign with no number after it.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks nothing itself: callers first make sure of digits only, and of at most 2 or 4 of them, so
// the value cannot overflow.
int32_t Number(std::string_view digits) {
  int32_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

ParsedStart Fault(StartFault fault) { return {std::nullopt, fault}; }

// "16時", "16時30分", "7時5分": the clock time, or nothing when the text is not of that form.
std::optional<ParsedStart> KanjiClockTime(std::string_view text) {
  const size_t hourMark = text.find("時");
  // Nothing is returned only here, which lets the caller try the other forms; once "時" is present,
  // a bad text is a fault.
  if (hourMark == std::string_view::npos) return std::nullopt;
  const std::string_view hours = Trimmed(text.substr(0, hourMark));
  std::string_view minutes = Trimmed(text.substr(hourMark + std::string_view("時").size()));
  if (!minutes.empty()) {
    if (!minutes.ends_with("分")) return Fault(StartFault::Unreadable);
    minutes = Trimmed(minutes.substr(0, minutes.size() - std::string_view("分").size()));
    if (!AllDigits(minutes) || minutes.size() > 2) return Fault(StartFault::Unreadable);
  }
  if (!AllDigits(hours) || hours.size() > 2) return Fault(StartFault::Unreadable);
  const int32_t h = Number(hours), m = minutes.empty() ? 0 : Number(minutes);
  // Minutes are judged before the hour, so "25時70分" is Unreadable while "25時" and "24時" are
  // PastTheDay.
  if (m > 59) return Fault(StartFault::Unreadable);
  if (h > 23) return Fault(StartFault::PastTheDay);
  return ParsedStart{SlotStart{h * 60 + m, std::nullopt}, StartFault::None};
}

}  // namespace

// ASCII for the forms an input method gives: full-width digits, colon, dot, plus and minus,
// the minus sign, the long vowel mark that the minus key gives in hiragana mode (full and
// half width), and the ideographic space and the tab as blanks.
std::string NarrowedTyping(const std::string& text) {
  struct Wide {
    const char* Form;
    char Ascii;
  };
  static constexpr Wide kWide[] = {{"：", ':'}, {"．", '.'}, {"＋", '+'}, {"－", '-'},
                                   {"−", '-'},  {"ー", '-'}, {"ｰ", '-'},  {"　", ' '}};
  std::string out;
  // Goes on by a whole form or by one byte; other multi-byte characters are copied through byte by
  // byte, unchanged.
  for (size_t i = 0; i < text.size();) {
    const std::string_view at = std::string_view(text).substr(i);
    // U+FF10..FF19
    if (at.size() >= 3 && static_cast<unsigned char>(at[0]) == 0xEF &&
        static_cast<unsigned char>(at[1]) == 0xBC && static_cast<unsigned char>(at[2]) >= 0x90 &&
        static_cast<unsigned char>(at[2]) <= 0x99) {
      // The third byte carries the digit: "５" is EF BC 95, and 0x95 - 0x90 gives 5.
      out += static_cast<char>('0' + (static_cast<unsigned char>(at[2]) - 0x90));
      i += 3;
      continue;
    }
    bool mapped = false;
    for (const Wide& wide : kWide) {
      if (!at.starts_with(wide.Form)) continue;
      out += wide.Ascii;
      i += std::string_view(wide.Form).size();
      mapped = true;
      break;
    }
    if (mapped) continue;
    out += text[i] == '\t' ? ' ' : text[i];
    ++i;
  }
  return out;
}

std::optional<double> ParseTypedDegrees(const std::string& text, double limit) {
  return ParseDegrees(NarrowedTyping(text), limit);
}

const char* const kSunEventWords[4] = {"夜明け", "日の出", "日の入り", "日暮れ"};

const char* SunEventWord(SunEvent event) {
  switch (event) {
    case SunEvent::Dawn:
      return kSunEventWords[0];
    case SunEvent::Rise:
      return kSunEventWords[1];
    case SunEvent::Set:
      return kSunEventWords[2];
    case SunEvent::Dusk:
      return kSunEventWords[3];
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

std::string ClockText(int32_t minutes) {
  // Widened before the negation, as the lowest int32_t has no positive counterpart.
  const int64_t whole = minutes < 0 ? -int64_t{minutes} : minutes;
  // Adding 100 and dropping the leading 1 pads the minutes: 245 gives 4 and 105, so "4:05".
  std::string text = std::to_string(whole / 60) + ":" + std::to_string(100 + whole % 60).substr(1);
  if (minutes < 0) text.insert(0, 1, '-');
  return text;
}

std::string StartText(const DaySlot& slot) {
  if (!slot.Sun) return ClockText(slot.StartMinutes);
  return SunEventWord(slot.Sun->Event) + OffsetText(slot.Sun->OffsetMinutes);
}

ParsedStart ParseStartText(const std::string& typed) {
  const std::string narrowed = NarrowedTyping(typed);
  const std::string_view text = Trimmed(narrowed);
  if (const auto kanji = KanjiClockTime(text)) return *kanji;

  const size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view hours = text.substr(0, colon), minutes = text.substr(colon + 1);
    // Stricter than the 時 form: minutes need two digits and no blanks may touch the colon, so
    // "7:5" and "16: 30" are Unreadable.
    if (!AllDigits(hours) || hours.size() > 2 || !AllDigits(minutes) || minutes.size() != 2)
      return Fault(StartFault::Unreadable);
    const int32_t h = Number(hours), m = Number(minutes);
    if (m > 59) return Fault(StartFault::Unreadable);
    if (h > 23) return Fault(StartFault::PastTheDay);
    return {SlotStart{h * 60 + m, std::nullopt}, StartFault::None};
  }

  for (const EventWord& word : kReadWords) {
    const std::string_view name = word.Word;
    if (!text.starts_with(name)) continue;
    std::string_view rest = Trimmed(text.substr(name.size()));
    if (rest.empty()) return {SlotStart{0, SunStart{word.Event, 0}}, StartFault::None};
    // "分" names the offset's unit: one with no offset before it is no start.
    if (rest.ends_with("分")) {
      rest = Trimmed(rest.substr(0, rest.size() - std::string_view("分").size()));
      if (rest.empty()) return Fault(StartFault::Unreadable);
    }
    // The rest is never empty here, so its first character can be read.
    if (rest[0] != '+' && rest[0] != '-') return Fault(StartFault::Unreadable);
    const std::string_view digits = Trimmed(rest.substr(1));
    if (!AllDigits(digits)) return Fault(StartFault::Unreadable);
    // The length is tested first, so that Number never sees more than four digits.
    if (digits.size() > 4 || Number(digits) > kLongestOffset)
      return Fault(StartFault::OffsetTooLong);
    // "日の入り-60分" loses the word, then the unit, then the sign, and gives -60.
    const int32_t offset = rest[0] == '-' ? -Number(digits) : Number(digits);
    return {SlotStart{0, SunStart{word.Event, offset}}, StartFault::None};
  }
  return Fault(StartFault::Unreadable);
}

}  // namespace tapesto
