// The application object: title, forms, message loop, quit request and the error box.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "ui/components.h"
#include "ui/ui_backend.h"

namespace tapesto {

class Form;

class Application : public Component {
 public:
  explicit Application(IUiBackend& ui);
  ~Application() override;

  // The one application of the running program (the last one made).
  static Application* Current();
  // The same, for code that cannot work without one: EInvalidOperation when there is none.
  static Application& Running();

  IUiBackend& Ui() const { return ui_; }

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  // Makes a form owned by the application; the first form made becomes the main form.
  // The form's creation event has run (or shown its error) when this returns; an error
  // that escapes the form's construction goes to the caller.
  template <typename T, typename... Args>
  T* CreateForm(Args&&... args) {
    T* form = new T(this, std::forward<Args>(args)...);
    FormCreated(form);
    return form;
  }

  Form* MainForm() const { return mainForm_; }
  // Whether Run shows the main form.
  bool ShowMainForm = true;

  // Runs the message loop until the quit request is taken.
  void Run();
  // Posts the quit request.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Dispatches the messages waiting now.
  void ProcessMessages();

  // Runs an event handler; an error that leaves it is shown in the error box.
  void Dispatch(const std::function<void()>& handler) noexcept;
  // Shows the error being handled (inside a catch block) in the error box, owned by a
  // visible form: that form takes no clicks while the box is open.
  void HandleCurrentException() noexcept;

  void Notification(Component* component, Operation operation) override;

 private:
  void FormCreated(Form* form);
  // The window of a visible form, the last made first; null when every form is hidden.
  WindowHandle VisibleForm() const;

  IUiBackend& ui_;
  std::string title_;
  Form* mainForm_ = nullptr;
  bool terminated_ = false;
};

}  // namespace tapesto
