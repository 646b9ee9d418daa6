// Ten thousand slot ticks of the headless program, the clock walking through the days and
// the slots cycling through a bitmap, a JPEG, a missing file and a broken JPEG: the heap
// must not grow between the first and the last thousand ticks, nothing may leak, and
// every broken JPEG shows its error box while the timer goes on.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/program.h"
#include "tests/support/fake_program.h"
#include "tests/support/jpeg_fixture.h"
#include "ui/headless_ui.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The sanitizer runtime's count of live heap bytes; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tapesto {
namespace {

constexpr int kTicks = 10000;
constexpr int kWindow = 1000;

// Bytes of heap in use: the sanitizer's count (its quarantine held back) or malloc's.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The resident size in KiB, for the record.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

class LongRun : public ::testing::Test, public FakeProgram {
 protected:
  LongRun() : application(ui) { ui.clock = &clock; }

  void SetSlot(int slot, const std::string& path, int startMinutes) {
    const std::string file = process.dir + "tapesto.ini", section = "Bmp" + std::to_string(slot);
    profile.WriteString(file, section, "file", path);
    profile.WriteString(file, section, "STime", std::to_string(startMinutes));
  }

  HeadlessUi ui;
  Application application;
};

TEST_F(LongRun, TenThousandTicksKeepTheHeapFlatAndShowEveryBrokenJpeg) {
  const std::string bitmap = "C:\\img\\morning.bmp", jpeg = "C:\\img\\noon.jpg",
                    missing = "C:\\img\\gone.bmp", broken = "C:\\img\\broken.jpg";
  files.Add(bitmap);
  files.Add(jpeg, fixture::MakeJpeg(64, 48, fixture::MakeDetailedPixels(64, 48, 3), 3));
  auto cut = fixture::MakeJpeg(16, 16, fixture::MakeDetailedPixels(16, 16, 3), 3);
  cut.resize(100);  // ends inside its tables
  files.Add(broken, cut);
  // Six hours a slot; the clock moves 6 h 10 min a tick, so most ticks change the slot.
  SetSlot(1, bitmap, 0);
  SetSlot(2, jpeg, 360);
  SetSlot(3, missing, 720);
  SetSlot(4, broken, 1080);

  clock.Set(0, 5);
  CreateProgramForms(application, Services(), DialogServices());
  ASSERT_EQ(state.LastAppliedPath(), bitmap);
  ASSERT_TRUE(ui.errorBoxes.empty());

  size_t firstPeak = 0, lastPeak = 0;
  long firstRss = 0, lastRss = 0;
  int minutes = 5, brokenShown = 0, jpegsApplied = 0;
  for (int tick = 0; tick < kTicks; ++tick) {
    minutes = (minutes + 370) % 1440;
    const std::string before = state.LastAppliedPath();
    ui.Elapse(TForm1::kSlotInterval - 1);
    clock.Set(minutes / 60, minutes % 60);
    ui.Elapse(1);

    const std::string& now = state.LastAppliedPath();
    const bool changed = now != before;
    if (changed && now == broken) {
      ASSERT_EQ(ui.errorBoxes.size(), 1u) << "tick " << tick;
      EXPECT_EQ(ui.errorBoxes[0].Caption, "tapesto");
      ASSERT_EQ(ui.errorBoxes[0].Text.rfind("JPEG エラー #", 0), 0u) << ui.errorBoxes[0].Text;
      ++brokenShown;
    } else {
      ASSERT_TRUE(ui.errorBoxes.empty()) << "tick " << tick << ": " << ui.errorBoxes[0].Text;
    }
    if (changed && now == jpeg) {
      ASSERT_EQ(desktop.wallpaper, "C:\\tapesto\\tapesto.bmp") << "tick " << tick;
      ++jpegsApplied;
    }
    // The ten-minute timer and the alarm for the next start, none left behind.
    ASSERT_EQ(ui.ActiveTimers(), 1u) << "tick " << tick;
    ASSERT_EQ(ui.ActiveAlarms(), 1u) << "tick " << tick;
    // The fakes' own records would grow; the program keeps nothing of them.
    ui.errorBoxes.clear();
    log.clear();
    tray.requests.clear();  // the tip changes with the slot
    tray.log.clear();

    const size_t heap = HeapInUse();
    if (tick < kWindow) {
      firstPeak = std::max(firstPeak, heap);
      firstRss = std::max(firstRss, ResidentKiB());
    } else if (tick >= kTicks - kWindow) {
      lastPeak = std::max(lastPeak, heap);
      lastRss = std::max(lastRss, ResidentKiB());
    }
  }

  EXPECT_GT(brokenShown, kTicks / 8);
  EXPECT_GT(jpegsApplied, kTicks / 8);
  EXPECT_LE(lastPeak, firstPeak) << "heap in use grew";
  std::printf(
      "%d ticks: %d broken JPEGs shown, %d JPEGs applied; heap peak %zu then %zu bytes, "
      "resident peak %ld then %ld KiB\n",
      kTicks, brokenShown, jpegsApplied, firstPeak, lastPeak, firstRss, lastRss);
  RecordProperty("heap_first_thousand", static_cast<int>(firstPeak));
  RecordProperty("heap_last_thousand", static_cast<int>(lastPeak));
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks";
#endif
}

}  // namespace
}  // namespace tapesto
