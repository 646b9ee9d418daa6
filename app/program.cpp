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

template <typename E>
bool Is(const std::exception& error) {
  return dynamic_cast<const E*>(&error) != nullptr;
}

// The most derived class first.
std::string ClassName(const std::exception& error) {
  const struct {
    const char* name;
    bool (*is)(const std::exception&);
  } classes[] = {
      {"EInvalidOperation", Is<EInvalidOperation>},
      {"EIniFileException", Is<EIniFileException>},
      {"ERegistryException", Is<ERegistryException>},
      {"EJPEG", Is<EJPEG>},
      {"EOutOfResources", Is<EOutOfResources>},
      {"EOutOfMemory", Is<EOutOfMemory>},
      {"EFOpenError", Is<EFOpenError>},
      {"EFCreateError", Is<EFCreateError>},
      {"EReadError", Is<EReadError>},
      {"EWriteError", Is<EWriteError>},
      {"EStreamError", Is<EStreamError>},
      {"Exception", Is<Exception>},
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
