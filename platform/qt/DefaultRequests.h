#pragma once

namespace platform::qt {

// Whether a sink handler asked for the widget's own handling of the event
// it was given (by calling Default()); nested deliveries keep their own answer.
class DefaultRequests {
  public:
    void Request() {
        if (answer_ != nullptr) {
            *answer_ = true;
        }
    }
    // Runs one delivery; true when its handler asked. The answer lives with
    // the caller, so a widget that went during the call (`alive` says false)
    // is not touched after it.
    template <class Call, class Alive>
    bool Run(Call call, Alive alive) {
        bool requested = false;
        bool* const outer = answer_;
        answer_ = &requested;
        call();
        if (alive()) {
            answer_ = outer;
        }
        return requested;
    }

  private:
    bool* answer_ = nullptr;
};

}  // namespace platform::qt
