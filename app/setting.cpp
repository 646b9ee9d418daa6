#include "app/setting.h"

namespace tapesto {

TsgForm::TsgForm(Component* owner) : Form(owner) { Name = "sgForm"; }

}  // namespace tapesto
