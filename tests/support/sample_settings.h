// The edited values of the sample settings file: slot 3 without an image.
#pragma once

#include "core/settings.h"

namespace tapesto {

inline EditedSettings SampleEdit() {
  EditedSettings e;
  e.Slots[0] = {"D:\\pictures\\dawn.jpg", Position::Stretch};
  e.Slots[1] = {"D:\\pictures\\sky.bmp", Position::Tile};
  e.Slots[2] = {"", Position::Center};
  e.Slots[3] = {"D:\\pictures\\stars.jpg", Position::Fill};
  e.Companion = {"C:\\tools\\clock.exe", "-start"};
  return e;
}

}  // namespace tapesto
