/*
 * Holds the modifiers of the event being delivered in shared globals, set while a DeliveringInput
 * lives and read by Current.
 */
#include "platform/qt/InputState.h"

#include <QGuiApplication>

namespace platform::qt {

namespace {
// Mirrors the keyboard while one of our widgets delivers an input event.
bool g_delivering = false;
Qt::KeyboardModifiers g_modifiers;
}  // namespace

DeliveringInput::DeliveringInput(Qt::KeyboardModifiers modifiers)
    : previous_(g_modifiers), hadPrevious_(g_delivering) {
    g_delivering = true;
    g_modifiers = modifiers;
}

// Putting the saved pair back lets an outer delivery resume with its own modifiers, so nested
// objects must end in reverse order.
DeliveringInput::~DeliveringInput() {
    g_delivering = hadPrevious_;
    g_modifiers = previous_;
}

KeyModifiers DeliveringInput::Current() {
    const Qt::KeyboardModifiers modifiers =
        g_delivering ? g_modifiers : QGuiApplication::keyboardModifiers();
    return {(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0,
            (modifiers & Qt::AltModifier) != 0};
}

}  // namespace platform::qt
