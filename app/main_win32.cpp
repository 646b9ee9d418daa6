// The program's entry on Windows: builds the real adapters and hands them in.
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/picture_preview.h"
#include "app/program.h"
#include "core/jpeg.h"
#include "core/settings.h"
#include "core/theme.h"
#include "core/wallpaper.h"
#include "platform/system.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/mutex_win32.h"
#include "platform/win32/run_key_win32.h"
#include "platform/win32/startup_win32.h"
#include "platform/win32/theme_win32.h"
#include "platform/win32/tray_win32.h"
#include "ui/win32/ui_win32.h"

using namespace tapesto;

int main() {
  // Before any DLL is loaded on demand.
  RestrictDllSearch();
  // Another copy runs: end at once, touching nothing else.
  Win32NamedMutex mutex;
  if (!mutex.CreateFirst("EX_Mutex")) return 0;
  // Before the first launch through the shell, which the start-up sequence may make.
  ComApartment com;

  SystemProcess process;
  SystemProfileFile profile;
  SystemFiles files;
  Win32DesktopKey desktopKey;
  Win32Desktop desktop;
  Win32Shell shell;
  SystemClock clock;
  Win32TrayShell tray;
  Win32RunKey runKey;
  Win32Theme themeKey;
  // GDI+, loaded on the first picture that is not a JPEG.
  SystemPictureCodec codec;

  SettingsStore settings(profile, process);
  // The screen's depth is read once, before any window is made.
  JpegConverter jpeg(files, desktop.ColorDepth());
  WallpaperChanger wallpaper(files, desktopKey, desktop, shell, jpeg, codec, settings);
  ThemeChanger theme(themeKey, settings);
  ProgramState state(settings);

  Win32Ui ui;
  ui.SetPictureDecoder([&files, &codec, &desktop](const std::string& path, PreviewSize box,
                                                  PreviewPicture& picture) {
    return DecodePicturePreview(files, codec, desktop.Display().Background, path, box, picture);
  });
  auto application = std::make_unique<Application>(ui);
  try {
    CreateProgramForms(
        *application,
        {state, clock, wallpaper, process, tray, desktop, shell, files, runKey, theme},
        {settings, desktop, shell, files, clock, theme.Available()});
  } catch (const std::exception& error) {
    ui.ShowErrorBox(nullptr, "アプリケーション エラー", FatalErrorText(error));
    return 1;
  }
  RunProgram(*application);
  mutex.Release();
  application.reset();
  return 0;
}

// libstdc++'s default terminate handler writes the exception's demangled type to stderr,
// which a GUI program does not have, and links the demangler for it. Every error reaches
// the error box before terminate could be called; this one only ends the process.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
