#include "platform/qt/Capture.h"

namespace platform::qt {

namespace {
// The holder of the mouse capture, as the desktop's single capture would be.
CaptureHolder* g_holder = nullptr;
}  // namespace

void TakeCapture(CaptureHolder* holder, Window* window) {
    CaptureHolder* previous = g_holder;
    g_holder = holder;
    if (previous != nullptr && previous != holder) {
        previous->LoseCapture(window);
    }
}

void DropCapture(CaptureHolder* holder) {
    if (g_holder == holder) {
        g_holder = nullptr;
    }
}

void TakeCaptureForPopup(Window* popup) {
    CaptureHolder* previous = g_holder;
    g_holder = nullptr;
    if (previous != nullptr) {
        previous->LoseCapture(popup);
    }
}

}  // namespace platform::qt
