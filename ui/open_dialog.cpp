/*
 * Copies the component's settings into a parameter block, hands it to the running application's
 * backend, and copies the file name and filter index back only after a confirmed run.
 */
#include "ui/open_dialog.h"

#include "base/errors.h"
#include "ui/application.h"

namespace tapesto {

OpenDialogParams OpenDialog::Params() const {
  OpenDialogParams params;
  params.FileName = FileName;
  params.Filter = Filter;
  params.FilterIndex = FilterIndex;
  params.HideReadOnly = HideReadOnly;
  params.FileMustExist = FileMustExist;
  params.EnableSizing = EnableSizing;
  return params;
}

bool OpenDialog::Execute() {
  OpenDialogParams params = Params();
  if (!Application::Running().Ui().RunOpenDialog(params)) return false;
  FileName = params.FileName;
  FilterIndex = params.FilterIndex;
  return true;
}

OpenDialogParams OpenPictureDialog::Params() const {
  // Execute calls Params virtually, so this one added flag is enough to bring up the preview.
  OpenDialogParams params = OpenDialog::Params();
  params.PicturePreview = true;
  return params;
}

}  // namespace tapesto
