/*
 * Ties the component tree to the user-interface backend, which runs the loop and takes the quit
 * request. Each new form passes through FormCreated, which settles the main form before the
 * creation event. Errors that leave a dispatched handler end in HandleCurrentException and its
 * error box.
 */
#include "ui/application.h"

#include "base/errors.h"
#include "ui/controls.h"

namespace tapesto {

namespace {
Application* current = nullptr;
}  // namespace

Application::Application(IUiBackend& ui) : Component(nullptr), ui_(ui) {
  current = this;
  ui_.Attach(this);
}

Application::~Application() {
  // Owned forms go while the backend is still attached and current still set, since their
  // destructors free windows through Application::Current.
  DestroyComponents();
  ui_.Attach(nullptr);
  if (current == this) current = nullptr;
}

Application* Application::Current() { return current; }

Application& Application::Running() {
  if (!current) throw EInvalidOperation("no application");
  return *current;
}

void Application::FormCreated(Form* form) {
  // Known before the creation event runs: commands served meanwhile (inside its error box)
  // must find the main form, or closing it would only hide it.
  if (!mainForm_) {
    // An error thrown here leaves mainForm_ null, so the next form made can still become the main
    // one.
    form->HandleNeeded();
    mainForm_ = form;
  }
  form->AfterConstruction();
}

void Application::Run() {
  if (ShowMainForm && mainForm_) mainForm_->Show();
  ui_.RunLoop();
  terminated_ = true;
}

void Application::Terminate() { ui_.PostQuit(); }

void Application::ProcessMessages() {
  if (!ui_.ProcessMessages()) terminated_ = true;
}

void Application::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    HandleCurrentException();
  }
}

void Application::HandleCurrentException() noexcept {
  std::string message;
  try {
    // Rethrown to learn the type of the error in flight; outside a catch block this would end the
    // process.
    throw;
  } catch (const Exception& error) {
    message = error.Message();
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
  }
  try {
    ui_.ShowErrorBox(VisibleForm(), title_, ErrorBoxText(message));
  } catch (...) {
    // Nothing is left to show it with.
  }
}

WindowHandle Application::VisibleForm() const {
  const std::vector<Component*>& forms = Components();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (auto* form = dynamic_cast<Form*>(*it); form && form->Visible() && form->HandleAllocated())
      return form->Handle();
  return nullptr;
}

void Application::Notification(Component* component, Operation operation) {
  Component::Notification(component, operation);
  if (operation == Operation::opRemove && component == mainForm_) mainForm_ = nullptr;
}

}  // namespace tapesto
