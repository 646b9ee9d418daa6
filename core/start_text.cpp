#include "core/start_text.h"

#include <string_view>

namespace tapesto {

namespace {

constexpr int32_t kLongestOffset = 720;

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

// ASCII for the full-width forms an input method gives: digits, colon, plus and minus
// (and the minus sign), and the ideographic space as a blank.
std::string Narrowed(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (i + 2 < text.size() && byte(0) == 0xEF && byte(1) == 0xBC) {
      const unsigned char third = byte(2);
      if (third >= 0x90 && third <= 0x99) {  // U+FF10..FF19
        out += static_cast<char>('0' + (third - 0x90));
        i += 3;
        continue;
      }
      const char mapped = third == 0x9A ? ':' : third == 0x8B ? '+' : third == 0x8D ? '-' : 0;
      if (mapped) {
        out += mapped;
        i += 3;
        continue;
      }
    }
    if (i + 2 < text.size() && byte(0) == 0xE2 && byte(1) == 0x88 && byte(2) == 0x92) {
      out += '-';  // U+2212
      i += 3;
      continue;
    }
    if (i + 2 < text.size() && byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
      out += ' ';  // U+3000
      i += 3;
      continue;
    }
    out += text[i++];
  }
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int32_t Number(std::string_view digits) {
  int32_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

ParsedStart Fault(StartFault fault) { return {std::nullopt, fault}; }

}  // namespace

const char* const kSunEventWords[4] = {"日の出", "日の入り", "夜明け", "日暮れ"};

const char* SunEventWord(SunEvent event) {
  switch (event) {
    case SunEvent::Rise:
      return kSunEventWords[0];
    case SunEvent::Set:
      return kSunEventWords[1];
    case SunEvent::Dawn:
      return kSunEventWords[2];
    case SunEvent::Dusk:
      return kSunEventWords[3];
  }
  return "";
}

std::string ClockText(int32_t minutes) {
  const int64_t whole = minutes < 0 ? -int64_t{minutes} : minutes;
  std::string text = std::to_string(whole / 60) + ":" + std::to_string(100 + whole % 60).substr(1);
  if (minutes < 0) text.insert(0, 1, '-');
  return text;
}

std::string StartText(const DaySlot& slot) {
  if (!slot.Sun) return ClockText(slot.StartMinutes);
  return SunEventWord(slot.Sun->Event) + OffsetText(slot.Sun->OffsetMinutes);
}

ParsedStart ParseStartText(const std::string& typed) {
  const std::string narrowed = Narrowed(typed);
  const std::string_view text = Trimmed(narrowed);

  const size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view hours = text.substr(0, colon), minutes = text.substr(colon + 1);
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
    if (rest.ends_with("分"))
      rest = Trimmed(rest.substr(0, rest.size() - std::string_view("分").size()));
    if (rest.empty()) return {SlotStart{0, SunStart{word.Event, 0}}, StartFault::None};
    if (rest[0] != '+' && rest[0] != '-') return Fault(StartFault::Unreadable);
    const std::string_view digits = Trimmed(rest.substr(1));
    if (!AllDigits(digits)) return Fault(StartFault::Unreadable);
    if (digits.size() > 4 || Number(digits) > kLongestOffset)
      return Fault(StartFault::OffsetTooLong);
    const int32_t offset = rest[0] == '-' ? -Number(digits) : Number(digits);
    return {SlotStart{0, SunStart{word.Event, offset}}, StartFault::None};
  }
  return Fault(StartFault::Unreadable);
}

}  // namespace tapesto
