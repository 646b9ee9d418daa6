/*
 * Makes the two forms, links them and then runs the message loop, so CreateProgramForms has to
 * come before RunProgram.
 */
#include "app/program.h"

#include "base/errors.h"

namespace tapesto {

ProgramForms CreateProgramForms(Application& application, MainFormServices services,
                                SettingServices settingServices) {
  application.SetTitle("tapesto");
  ProgramForms forms;
  forms.Form1 = application.CreateForm<TForm1>(services);
  // Made even when the start-up sequence asked to end: the quit request waits in the queue.
  forms.sgForm = application.CreateForm<TsgForm>(settingServices);
  // Form1 was built before the dialog existed, so it gets the pointer only now.
  forms.Form1->SetSettingsDialog(forms.sgForm);
  return forms;
}

void RunProgram(Application& application) {
  application.ShowMainForm = false;
  application.Run();
}

std::string FatalErrorText(const std::exception& error) {
  // An error of another type, such as std::bad_alloc, is named "std::exception" and keeps its
  // what() text.
  const auto* own = dynamic_cast<const Exception*>(&error);
  const std::string className = own ? own->ClassName() : "std::exception";
  const std::string message = own ? own->Message() : error.what();
  return "例外 " + className + " がモジュール tapesto.exe で発生しました。\n" +
         ErrorBoxText(message);
}

}  // namespace tapesto
