// The Win32 backend for tests: real windows, the error box recorded instead of shown.
#pragma once

#include <string>
#include <vector>

#include "ui/win32/ui_win32.h"

namespace tapesto {

class RecordingWin32Ui : public Win32Ui {
 public:
  using Win32Ui::Win32Ui;
  void ShowErrorBox(WindowHandle, const std::string& caption, const std::string& text) override {
    boxes.push_back(caption + "|" + text);
  }
  std::vector<std::string> boxes;
};

}  // namespace tapesto
