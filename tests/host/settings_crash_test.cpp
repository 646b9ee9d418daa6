// Saves killed with SIGKILL at random moments: the settings file must always hold what
// some prefix of the writes made of it, never a torn or empty file.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/system.h"
#include "tests/fakes/fake_process.h"
#include "tests/fakes/fake_profile.h"
#include "tests/support/file_text.h"
#include "tests/support/sample_settings.h"

namespace tapesto {
namespace {

constexpr int kKills = 1000;

// Hand-edited, so that the saves also have lines to keep and keys to add.
const char kOld[] =
    "; mine\r\n[Bmp1]\r\nfile=C:\\old\\dawn.bmp\r\nSTime=300\r\n[Bmp3]\r\nTile=7\r\n"
    "[Other]\r\nkey=kept\r\n";

EditedSettings Other() {
  EditedSettings e;
  for (int i = 0; i < 4; ++i)
    e.Slots[i] = {"C:\\新しい\\" + std::to_string(i) + ".jpg",
                  i % 2 == 0 ? Position::Tile : Position::Fit};
  e.Companion = {"C:\\tools\\other.exe", "-x"};
  return e;
}

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// What the child does until it is killed: save one set, then the other, for ever.
[[noreturn]] void SaveForever(const std::string& dir, int ready) {
  SystemProfileFile profile;
  FakeProcess process(dir + "/");
  SettingsStore store(profile, process);
  const char go = 1;
  if (write(ready, &go, 1) != 1) _exit(2);
  for (;;) {
    store.SaveSettings(SampleEdit());
    store.SaveSettings(Other());
  }
}

TEST(SettingsCrash, AKilledSaveLeavesTheFileAsSomeWriteLeftIt) {
  // A killed process leaves what it wrote in the page cache; the flushes to disk only
  // matter when the power fails. So the folder may be in memory, where a thousand
  // rounds take seconds rather than minutes of flushes.
  char pattern[] = "/dev/shm/tapesto-crash-XXXXXX";
  char fallback[] = "/tmp/tapesto-crash-XXXXXX";
  char* made = mkdtemp(pattern);
  if (made == nullptr) made = mkdtemp(fallback);
  ASSERT_NE(made, nullptr);
  const std::string dir = made, file = dir + "/tapesto.ini";

  // Every text the file may hold: the old one and the one after each write of the
  // saves, in memory by the same rules. From the third save on the texts repeat.
  std::map<std::string, int> states;  // text -> number of writes that make it
  {
    FakeProfile memory;
    FakeProcess process(dir + "/");
    memory.files[file] = kOld;
    states[kOld] = 0;
    SettingsStore store(memory, process);
    for (int i = 0; i < 4; ++i) store.SaveSettings(i % 2 ? Other() : SampleEdit());
    std::string text = kOld;
    for (size_t i = 0; i < memory.writes.size(); ++i) {
      const auto& w = memory.writes[i];
      text = IniSetValue(text, w.section, w.key, w.value);
      states.emplace(text, static_cast<int>(i + 1));
    }
    ASSERT_EQ(memory.writes.size(), 72u);
    ASSERT_EQ(text, memory.files[file]);
  }

  // The kills are spread over two saves' time, as measured here.
  double saveTime = 0;
  {
    SystemProfileFile profile;
    FakeProcess process(dir + "/");
    SettingsStore store(profile, process);
    const double start = Seconds();
    for (int i = 0; i < 3; ++i) store.SaveSettings(i % 2 ? Other() : SampleEdit());
    saveTime = (Seconds() - start) / 3;
  }
  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> delay(0, std::max(1L, static_cast<long>(saveTime * 2e6)));

  std::map<int, int> seen;  // writes done -> kills that found the file so
  int stray = 0;
  for (int kill_ = 0; kill_ < kKills; ++kill_) {
    WriteFile(file, kOld);
    int pipe_[2];
    ASSERT_EQ(pipe(pipe_), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_[0]);
      SaveForever(dir, pipe_[1]);
    }
    close(pipe_[1]);
    // The child is killed whatever happens here, so that none outlives a failure.
    char go = 0;
    const bool started = read(pipe_[0], &go, 1) == 1;
    close(pipe_[0]);
    const long wait = delay(random);
    const timespec pause{wait / 1000000, (wait % 1000000) * 1000};
    if (started) nanosleep(&pause, nullptr);  // the random moment, not a wait for anything
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the child did not start";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

    const std::string text = ReadFile(file);
    const auto found = states.find(text);
    ASSERT_NE(found, states.end()) << "kill " << kill_ << " after " << wait << " us left:\n"
                                   << text;
    ++seen[found->second];

    // A killed writer leaves its temporary file behind; clear it for the next round.
    for (int attempt = 0;; ++attempt) {
      const std::string temp =
          file + ".tmp" + std::to_string(child) + "-" + std::to_string(attempt);
      if (unlink(temp.c_str()) != 0) break;
      ++stray;
    }
  }

  // Many kills must land inside a save, or the test proves little.
  int inside = 0;
  for (const auto& [writes, count] : seen)
    if (writes % 14 != 0) inside += count;
  EXPECT_GE(inside, kKills / 10) << "kills inside a save";
  RecordProperty("kills_inside_a_save", inside);
  RecordProperty("states_seen", static_cast<int>(seen.size()));
  RecordProperty("temporary_files_left", stray);
  std::printf("%d kills: %d inside a save, %zu of %zu states seen, %d temporary files left\n",
              kKills, inside, seen.size(), states.size(), stray);

  unlink(file.c_str());
  rmdir(dir.c_str());
}

}  // namespace
}  // namespace tapesto
