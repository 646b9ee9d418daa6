// The settings dialog on its own, with the program's real adapters, for the end-to-end tests
// until the tray shows it: shown at start, shown again when its hidden main window
// (caption "dialog host") receives WM_USER + 1, ended by WM_CLOSE to that window.
#include <windows.h>

#include <memory>

#include "app/picture_preview.h"
#include "app/setting.h"
#include "platform/system.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/startup_win32.h"
#include "platform/win32/theme_win32.h"
#include "ui/application.h"
#include "ui/win32/ui_win32.h"

using namespace tapesto;

namespace {

class Host : public Form {
 public:
  Host(Component* owner, TsgForm*& dialog) : Form(owner), dialog_(dialog) {
    SetCaption("dialog host");
  }
  bool HandleMessage(Message& message) override {
    if (message.Msg != kWmUser + 1) return Form::HandleMessage(message);
    if (dialog_) dialog_->Show();
    return true;
  }

 private:
  TsgForm*& dialog_;
};

}  // namespace

int main() {
  // As the program starts: the file dialog and the shell's launches run under the same.
  RestrictDllSearch();
  ComApartment com;
  SystemProcess process;
  SystemProfileFile profile;
  SystemFiles files;
  SystemClock clock;
  Win32Desktop desktop;
  Win32Shell shell;
  // GDI+, loaded on the first picture that is not a JPEG.
  SystemPictureCodec codec;
  SettingsStore settings(profile, process);
  settings.LoadSettings();

  Win32Ui ui;
  ui.SetPictureDecoder([&files, &codec, &desktop](const std::string& path, PreviewSize box,
                                                  PreviewPicture& picture) {
    return DecodePicturePreview(files, codec, desktop.Display().Background, path, box, picture);
  });
  auto application = std::make_unique<Application>(ui);
  application->SetTitle("tapesto");
  TsgForm* dialog = nullptr;
  application->CreateForm<Host>(dialog)->HandleNeeded();
  // The ダークモード boxes as the prefix's Windows offers them.
  const bool darkMode = Win32Theme().Read().AppsUseLightTheme.has_value();
  dialog = application->CreateForm<TsgForm>(
      SettingServices{settings, desktop, shell, files, clock, darkMode});
  dialog->Show();
  application->ShowMainForm = false;
  application->Run();
  return 0;
}
