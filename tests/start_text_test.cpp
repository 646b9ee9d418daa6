/*
 * Checks the text form of a slot's start in both directions: what is shown for a slot and what is
 * understood from typed text, and likewise how typed degrees are read. The tables pair an input
 * with its expected result, and a failed parse must give a fault and no start. The words here are
 * Japanese, unlike those in the settings file, so "rise" is refused.
 */
#include "core/start_text.h"

#include <gtest/gtest.h>

namespace tapesto {
namespace {

TEST(StartText, ShowsClockTimesAndSunEventsAsTheyAreTyped) {
  DaySlot slot;
  // A sun event takes precedence over the minutes, which stay at 270 in those rows without being
  // shown. An offset of 0 is left out, and a positive one gets its plus sign.
  struct Case {
    int32_t minutes;
    std::optional<SunStart> sun;
    const char* shown;
  } cases[] = {
      {270, std::nullopt, "4:30"},
      {0, std::nullopt, "0:00"},
      {1439, std::nullopt, "23:59"},
      {-60, std::nullopt, "-1:00"},  // a hand-edited start outside the day, shown as it is
      {1500, std::nullopt, "25:00"},
      {270, SunStart{SunEvent::Rise, 0}, "日の出"},
      {270, SunStart{SunEvent::Set, -60}, "日の入り-60"},
      {270, SunStart{SunEvent::Dawn, 720}, "夜明け+720"},
      {270, SunStart{SunEvent::Dusk, 15}, "日暮れ+15"},
  };
  for (const Case& c : cases) {
    slot.StartMinutes = c.minutes;
    // Assigned each round, even when empty, because the slot is reused and an event left in it
    // would hide the clock time.
    slot.Sun = c.sun;
    EXPECT_EQ(StartText(slot), c.shown);
  }
}

TEST(StartText, ReadsTimesAndSunEventsAndNamesWhatIsWrong) {
  using F = StartFault;
  // An hour of 24 or more is PastTheDay, but 60 minutes is Unreadable. After a colon two digits
  // are needed, while 7時5分 is accepted as 7 × 60 + 5 = 425. Offsets up to 720 either way are
  // taken.
  struct Case {
    const char* typed;
    F fault;
    int32_t minutes;
    std::optional<SunStart> sun;
  } cases[] = {
      {"4:30", F::None, 270, {}},
      {"04:30", F::None, 270, {}},
      {" 16:00 ", F::None, 960, {}},
      {"23:59", F::None, 1439, {}},
      {"0:00", F::None, 0, {}},
      {"１６：０５", F::None, 965, {}},  // as an input method gives it
      {"24:00", F::PastTheDay, 0, {}},
      {"25:10", F::PastTheDay, 0, {}},
      {"4:60", F::Unreadable, 0, {}},
      {"4:3", F::Unreadable, 0, {}},
      {"430", F::Unreadable, 0, {}},
      {"4.30", F::Unreadable, 0, {}},
      {"-1:00", F::Unreadable, 0, {}},
      {"", F::Unreadable, 0, {}},
      {"日の出", F::None, 0, SunStart{SunEvent::Rise, 0}},
      {"日の出+30", F::None, 0, SunStart{SunEvent::Rise, 30}},
      {"日の入り-60", F::None, 0, SunStart{SunEvent::Set, -60}},
      {"日の入 - 60 分", F::None, 0, SunStart{SunEvent::Set, -60}},
      {"夜明け", F::None, 0, SunStart{SunEvent::Dawn, 0}},
      {"日暮れ＋１５", F::None, 0, SunStart{SunEvent::Dusk, 15}},
      {"日暮れ−720", F::None, 0, SunStart{SunEvent::Dusk, -720}},
      {"日の出+721", F::OffsetTooLong, 0, {}},
      {"日の出-1000", F::OffsetTooLong, 0, {}},
      {"日の出30", F::Unreadable, 0, {}},
      {"日の出+", F::Unreadable, 0, {}},
      {"日の出+3a", F::Unreadable, 0, {}},
      {"朝日", F::Unreadable, 0, {}},
      {"rise", F::Unreadable, 0, {}},
      // The minus key in hiragana mode gives "ー" (or its half-width form).
      {"日の入りー３０", F::None, 0, SunStart{SunEvent::Set, -30}},
      {"日の出ｰ15分", F::None, 0, SunStart{SunEvent::Rise, -15}},
      {"日の出分", F::Unreadable, 0, {}},
      {"日の出 分", F::Unreadable, 0, {}},
      {"16時30分", F::None, 990, {}},
      {"１６時３０分", F::None, 990, {}},
      {"7時5分", F::None, 425, {}},
      {"16時", F::None, 960, {}},
      {"0時00分", F::None, 0, {}},
      {"24時", F::PastTheDay, 0, {}},
      {"16時60分", F::Unreadable, 0, {}},
      {"16時30", F::Unreadable, 0, {}},
      {"時30分", F::Unreadable, 0, {}},
      {"16時300分", F::Unreadable, 0, {}},
  };
  for (const Case& c : cases) {
    const ParsedStart parsed = ParseStartText(c.typed);
    EXPECT_EQ(parsed.Fault, c.fault) << c.typed;
    if (c.fault != F::None) {
      EXPECT_FALSE(parsed.Start) << c.typed;
      continue;
    }
    // Fatal on purpose: the lines below dereference the optional.
    ASSERT_TRUE(parsed.Start) << c.typed;
    EXPECT_EQ(parsed.Start->Sun, c.sun) << c.typed;
    // For a sun event the minutes carry no expectation, so the 0 in those rows is not compared.
    if (!c.sun) {
      EXPECT_EQ(parsed.Start->Minutes, c.minutes) << c.typed;
    }
  }
}

// The place boxes take what the start boxes take: full-width digits, signs and dot, a tab.
TEST(StartText, DegreesAreReadAsTypedWithAnInputMethod) {
  // The second argument of the call below is the limit either way, here that of a latitude: 85
  // passes and 91 does not. A full-width blank is trimmed like a tab, but a comma is no decimal
  // point.
  struct Case {
    const char* typed;
    std::optional<double> read;
  } cases[] = {
      {"４３．０６４２", 43.0642}, {"－３３．８６８８", -33.8688},
      {"ー0.1276", -0.1276},       {"＋８５", 85},
      {"\t35.5\t", 35.5},          {"　35.5　", 35.5},
      {"35,5", std::nullopt},      {"９１", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTypedDegrees(c.typed, 90), c.read) << c.typed;
}

}  // namespace
}  // namespace tapesto
