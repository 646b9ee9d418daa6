// Mouse buttons, shift states and the mouse events that components raise.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "ui/components.h"

namespace tapesto {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Flag n is bit n of a TShiftState.
enum class TShiftFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of shift flags.
struct TShiftState {
  uint8_t Bits = 0;

  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftFlag> flags) {
    for (TShiftFlag flag : flags) Bits |= static_cast<uint8_t>(1u << static_cast<unsigned>(flag));
  }
  constexpr bool Contains(TShiftFlag flag) const {
    return Bits & (1u << static_cast<unsigned>(flag));
  }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;
};

using TMouseEvent = std::function<void(Component* sender, TMouseButton button, TShiftState shift,
                                       int32_t x, int32_t y)>;
using TMouseMoveEvent =
    std::function<void(Component* sender, TShiftState shift, int32_t x, int32_t y)>;
using TButtonDblClick = std::function<void(Component* sender, TMouseButton button)>;

}  // namespace tapesto
