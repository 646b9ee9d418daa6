// An icon image: a handle of the window system, or none.
#pragma once

#include <functional>

#include "ui/ui_types.h"

namespace tapesto {

class IUiBackend;
class TIcon;

using IconChangeEvent = std::function<void(TIcon* sender)>;

class TIcon {
 public:
  TIcon() = default;
  ~TIcon();
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  // The image handle; null when the icon holds no image.
  IconHandle Handle() const { return handle_; }
  bool Empty() const { return handle_ == nullptr; }

  // Copies source's image into an image of this icon's own; a null or empty source empties it.
  void Assign(const TIcon* source);
  // Empties the icon.
  void Clear();
  // The small icon with that number from the program's resources.
  void LoadFromResource(int id);

  // Runs after every change of the image.
  IconChangeEvent OnChange;

 private:
  void SetImage(IconHandle handle, IUiBackend* ui);

  IconHandle handle_ = nullptr;
  IUiBackend* ui_ = nullptr;  // the backend that made the handle frees it
};

}  // namespace tapesto
