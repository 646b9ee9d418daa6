/*
 * Keeps one image handle together with the backend that must free it. Replacements go through
 * SetImage, which frees the old handle, stores the new one and then runs OnChange.
 */
#include "ui/icon.h"

#include "base/errors.h"
#include "ui/application.h"

namespace tapesto {

namespace {

IUiBackend& Ui() { return Application::Running().Ui(); }

}  // namespace

TIcon::~TIcon() {
  if (handle_) ui_->FreeIcon(handle_);
}

void TIcon::SetImage(IconHandle handle, IUiBackend* ui) {
  if (handle_) ui_->FreeIcon(handle_);
  handle_ = handle;
  ui_ = handle ? ui : nullptr;
  if (OnChange) OnChange(this);
}

void TIcon::Assign(const TIcon* source) {
  if (source == this) return;
  if (!source || source->Empty()) {
    SetImage(nullptr, nullptr);
    return;
  }
  IUiBackend& ui = Ui();
  // The copy is made before SetImage frees anything, so a throw here leaves the old image in
  // place.
  SetImage(ui.CopyIcon(source->handle_), &ui);
}

void TIcon::Clear() { SetImage(nullptr, nullptr); }

void TIcon::LoadFromResource(int id) {
  IUiBackend& ui = Ui();
  SetImage(ui.LoadIconResource(id), &ui);
}

}  // namespace tapesto
