// The settings dialog, made hidden at start.
#pragma once

#include "platform/controls.h"

namespace tapesto {

class TsgForm : public Form {
 public:
  explicit TsgForm(Component* owner);
};

}  // namespace tapesto
