// The program's services over recording fakes: settings, clock, wallpaper changer.
#pragma once

#include "app/main_form.h"
#include "app/program_state.h"
#include "app/setting.h"
#include "core/jpeg.h"
#include "core/settings.h"
#include "core/theme.h"
#include "core/wallpaper.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_files.h"
#include "tests/fakes/fake_picture_codec.h"
#include "tests/fakes/fake_process.h"
#include "tests/fakes/fake_profile.h"
#include "tests/fakes/fake_run_key.h"
#include "tests/fakes/fake_theme.h"
#include "tests/fakes/fake_tray_shell.h"

namespace tapesto {

// Members are constructed in the order they stand and destroyed in reverse, so each comes after
// those its initializer names: log before the fakes that take it, files before jpeg, and settings,
// jpeg and codec before wallpaper. Moving one up would hand over an object not yet constructed.
struct FakeProgram {
  // The settings file is the profile's: the files see it too.
  FakeProgram() { files.alsoExisting = &profile.files; }

  FakeClock clock{12, 0};
  FakeProcess process{"C:\\tapesto\\"};
  FakeProfile profile;
  // Shared by files, key, desktop, shell, codec and themeKey.
  CallLog log;
  FakeFiles files{log};
  FakeDesktopKey key{log};
  FakeDesktop desktop{log};
  FakeShell shell{log};
  SettingsStore settings{profile, process};
  JpegConverter jpeg{files, 32};
  FakePictureCodec codec{log};
  WallpaperChanger wallpaper{files, key, desktop, shell, jpeg, codec, settings};
  ProgramState state{settings};
  FakeTrayShell tray;
  FakeRunKey runKey;
  FakeTheme themeKey{log};
  ThemeChanger theme{themeKey, settings};

  MainFormServices Services() {
    return {state, clock, wallpaper, process, tray, desktop, shell, files, runKey, theme};
  }
  // The dialog gets the same settings store that state, wallpaper and theme were built on.
  SettingServices DialogServices() { return {settings, desktop, shell, files, clock}; }
};

}  // namespace tapesto
