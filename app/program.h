// The program once the single-instance test has passed: the application runs its forms.
#pragma once

#include <exception>
#include <string>

#include "app/main_form.h"
#include "app/setting.h"
#include "ui/application.h"

namespace tapesto {

struct ProgramForms {
  TForm1* Form1 = nullptr;
  TsgForm* sgForm = nullptr;
};

// Sets the title, makes the main window (whose creation runs the start-up sequence) and
// the hidden settings dialog, and runs the message loop with the main window hidden until
// the quit request. An error that escapes making the windows goes to the caller.
// The forms stay alive, owned by the application, until it is destroyed.
ProgramForms CreateProgramForms(Application& application, MainFormServices services,
                                SettingServices settingServices);
void RunProgram(Application& application);

}  // namespace tapesto

namespace tapesto {

// The text of the system-style box for an error that escaped making the windows:
// the error's class and its message.
std::string FatalErrorText(const std::exception& error);

}  // namespace tapesto
