/*
 * Turns one Qt key event into the two forms the core expects: a virtual-key code for the key
 * itself and the characters it types. VirtualKeyOf maps ranges by offset and single keys by a
 * switch, while CharactersOf settles the named keys and Ctrl chords before it looks at the event's
 * text. The functions keep no state and can be called in any order.
 */
#include "platform/qt/KeyMapping.h"

#include "platform/VirtualKeys.h"

namespace platform::qt {

namespace {
constexpr uint32_t kFirstDigitKey = 0x30;
constexpr uint32_t kFirstLetterKey = 0x41;
constexpr uint32_t kFirstFunctionKey = 0x70;
constexpr int kFunctionKeyCount = 24;
constexpr uint32_t kControlCodeMask = 0x1F;
}  // namespace

uint32_t VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // Qt gives keypad digits the same key values, so a 7 from either place becomes 0x37.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return kFirstDigitKey + static_cast<uint32_t>(key - Qt::Key_0);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return kFirstLetterKey + static_cast<uint32_t>(key - Qt::Key_A);
    }
    // F1 to F24 become 0x70 to 0x87; Qt's higher function keys fall through to the switch and
    // yield 0.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeyCount) {
        return kFirstFunctionKey + static_cast<uint32_t>(key - Qt::Key_F1);
    }
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab, which is still the Tab key here.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Menu:
            return VK_APPS;
        // Only the keypad's plus has a code; the one on the main keys yields 0 and is known by its
        // character alone.
        case Qt::Key_Plus:
            return (event.modifiers() & Qt::KeypadModifier) != 0 ? VK_ADD : 0;
        default:
            return 0;
    }
}

std::vector<uint32_t> CharactersOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool control = (event.modifiers() & Qt::ControlModifier) != 0;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        return {VK_TAB};
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        return {VK_RETURN};
    }
    if (key == Qt::Key_Escape) {
        return {VK_ESCAPE};
    }
    if (key == Qt::Key_Backspace) {
        return {VK_BACK};
    }
    // Ctrl+C gives 0x43 & 0x1F = 3. Shift is not looked at, so Ctrl+Shift+C gives 3 too.
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z) {
        return {(kFirstLetterKey + static_cast<uint32_t>(key - Qt::Key_A)) & kControlCodeMask};
    }
    std::vector<uint32_t> characters;
    const QString text = event.text();
    // A character beyond the 16-bit range arrives as two surrogates and adds two entries.
    for (const QChar unit : text) {
        // Control characters other than those above are not typed text.
        if (unit.unicode() >= VK_SPACE && unit.unicode() != 0x7F) {
            characters.push_back(unit.unicode());
        }
    }
    return characters;
}

bool IsContextMenuKey(const QKeyEvent& event) {
    constexpr Qt::KeyboardModifiers kChordKeys =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // The mask drops the keypad flag but keeps the chord keys, so Ctrl+Shift+F10 does not count as
    // Shift+F10.
    return event.key() == Qt::Key_Menu ||
           (event.key() == Qt::Key_F10 && (event.modifiers() & kChordKeys) == Qt::ShiftModifier);
}

}  // namespace platform::qt
