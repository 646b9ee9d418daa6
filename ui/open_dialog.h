// The open-file dialog as a component: its settings stay between runs.
#pragma once

#include <string>

#include "ui/components.h"
#include "ui/dialogs.h"

namespace tapesto {

class OpenDialog : public Component {
 public:
  explicit OpenDialog(Component* owner) : Component(owner) {}

  std::string FileName;  // opened on; the confirmed file's full path after Execute
  std::string Filter;    // "text|patterns|text|patterns..."
  int FilterIndex = 1;
  bool HideReadOnly = false;
  bool FileMustExist = false;
  bool EnableSizing = false;

  // Runs the dialog; true when the user confirmed a file. FileName and FilterIndex are
  // updated only then.
  bool Execute();

 protected:
  virtual OpenDialogParams Params() const;
};

// The open-file dialog with a pane that previews the selected picture.
class OpenPictureDialog : public OpenDialog {
 public:
  using OpenDialog::OpenDialog;

 protected:
  OpenDialogParams Params() const override;
};

}  // namespace tapesto
