#include "app/program.h"

#include "core/errors.h"

namespace tapesto {

ProgramForms CreateProgramForms(Application& application, MainFormServices services) {
  application.SetTitle("tapesto");
  ProgramForms forms;
  forms.Form1 = application.CreateForm<TForm1>(services);
  // Made even when the start-up sequence asked to end: the quit request waits in the queue.
  forms.sgForm = application.CreateForm<TsgForm>();
  return forms;
}

void RunProgram(Application& application) {
  application.ShowMainForm = false;
  application.Run();
}

}  // namespace tapesto

namespace tapesto {

namespace {

// The most derived class first.
std::string ClassName(const std::exception& error) {
  const struct {
    const char* name;
    bool (*is)(const std::exception&);
  } classes[] = {
      {"EInvalidOperation", [](const std::exception& e) { return !!dynamic_cast<const EInvalidOperation*>(&e); }},
      {"EIniFileException", [](const std::exception& e) { return !!dynamic_cast<const EIniFileException*>(&e); }},
      {"ERegistryException", [](const std::exception& e) { return !!dynamic_cast<const ERegistryException*>(&e); }},
      {"EJPEG", [](const std::exception& e) { return !!dynamic_cast<const EJPEG*>(&e); }},
      {"EOutOfResources", [](const std::exception& e) { return !!dynamic_cast<const EOutOfResources*>(&e); }},
      {"EOutOfMemory", [](const std::exception& e) { return !!dynamic_cast<const EOutOfMemory*>(&e); }},
      {"EFOpenError", [](const std::exception& e) { return !!dynamic_cast<const EFOpenError*>(&e); }},
      {"EFCreateError", [](const std::exception& e) { return !!dynamic_cast<const EFCreateError*>(&e); }},
      {"EReadError", [](const std::exception& e) { return !!dynamic_cast<const EReadError*>(&e); }},
      {"EWriteError", [](const std::exception& e) { return !!dynamic_cast<const EWriteError*>(&e); }},
      {"EStreamError", [](const std::exception& e) { return !!dynamic_cast<const EStreamError*>(&e); }},
      {"Exception", [](const std::exception& e) { return !!dynamic_cast<const Exception*>(&e); }},
  };
  for (const auto& c : classes)
    if (c.is(error)) return c.name;
  return "std::exception";
}

}  // namespace

std::string FatalErrorText(const std::exception& error) {
  return "例外 " + ClassName(error) + " がモジュール tapesto.exe で発生しました。\n" +
         ErrorBoxText(error.what());
}

}  // namespace tapesto
