#pragma once

namespace platform {
class Window;
}

namespace platform::qt {

// Something that can hold the mouse capture and be told when it loses it.
class CaptureHolder {
  public:
    virtual void LoseCapture(Window* gaining) = 0;

  protected:
    ~CaptureHolder() = default;
};

// The one capture of the application. Qt does not say when another widget or
// a popup takes the mouse, so our windows hand it over through here.
void TakeCapture(CaptureHolder* holder, Window* window);
void DropCapture(CaptureHolder* holder);
// A popup takes the mouse: whoever held it loses it.
void TakeCaptureForPopup(Window* popup);

}  // namespace platform::qt
