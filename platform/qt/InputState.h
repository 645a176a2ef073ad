#pragma once

#include <Qt>

#include "platform/InputFlags.h"

namespace platform::qt {

// The modifier keys of the input event our widgets are delivering, so the
// core can ask for them while it handles the event.
class DeliveringInput {
  public:
    explicit DeliveringInput(Qt::KeyboardModifiers modifiers);
    ~DeliveringInput();
    DeliveringInput(const DeliveringInput&) = delete;
    DeliveringInput& operator=(const DeliveringInput&) = delete;

    // The modifiers held now: those of the event being delivered, else the desktop's.
    static KeyModifiers Current();

  private:
    Qt::KeyboardModifiers previous_;
    bool hadPrevious_;
};

}  // namespace platform::qt
