// The edited values of the sample settings file: slot 3 without an image.
#pragma once

#include "core/settings.h"

namespace tapesto {

inline EditedSettings SampleEdit() {
  EditedSettings e;
  e.Slots[0] = {"D:\\pictures\\dawn.jpg", false, true};
  e.Slots[1] = {"D:\\pictures\\sky.bmp", true, false};
  e.Slots[2] = {"", false, false};
  e.Slots[3] = {"D:\\pictures\\stars.jpg", false, true};
  e.Companion = {"C:\\tools\\clock.exe", "-start"};
  return e;
}

}  // namespace tapesto
