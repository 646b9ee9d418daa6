// The system's open-file dialog, with a pane that previews the selected picture.
#pragma once

#include "ui/dialogs.h"

namespace tapesto {

// Runs the dialog owned by the active window; true when the user confirmed a file.
// decoder reads the pictures that the system cannot (JPEGs); it may be empty.
bool RunOpenFileDialog(OpenDialogParams& params, const PictureDecoder& decoder);

}  // namespace tapesto
