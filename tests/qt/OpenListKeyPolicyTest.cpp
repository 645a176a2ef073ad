/*
 * Checks which action an open list takes for a key press, and when it claims Enter ahead of
 * shortcuts. The first test runs a table of key events, each with two facts about the list,
 * through Decide and compares the action it returns. The second gives HoldsBackShortcut events of
 * the ShortcutOverride kind instead. Both functions get the list's state as arguments, so no
 * widget has to be built.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/qt/OpenListKeyPolicy.h"

namespace {

using platform::qt::OpenListKey;
using platform::qt::OpenListKeyPolicy;

TEST(OpenListKeyPolicy, KeepsClosesOrPassesEachKey) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Separate from highlighted, not its opposite: the Enter row sets both to false.
        bool nothingChosen;
        bool highlighted;
        OpenListKey expected;
        // Last and defaulted, so that rows can leave it out.
        QString text = {};
    };
    // Some rows fix which rule wins. Alt+Down closes the list but Ctrl+Alt+Down expects
    // LeaveOnPress, so Ctrl goes before Alt. Space and Alt with a letter carry text yet expect
    // Keep, so text alone does not make a key type ahead.
    const Case cases[] = {
        {"Down steps within a chosen list", Qt::Key_Down, Qt::NoModifier, false, true,
         OpenListKey::Keep},
        {"Down into a list with nothing chosen", Qt::Key_Down, Qt::NoModifier, true, false,
         OpenListKey::ChooseEnd},
        {"Shift+Up into a list with nothing chosen", Qt::Key_Up, Qt::ShiftModifier, true, false,
         OpenListKey::ChooseEnd},
        {"Page Down into a list with nothing chosen", Qt::Key_PageDown, Qt::NoModifier, true, false,
         OpenListKey::ChooseCurrent},
        {"F4", Qt::Key_F4, Qt::NoModifier, false, true, OpenListKey::Close},
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier, true, false, OpenListKey::Close},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, false, true, OpenListKey::Close},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, true, OpenListKey::Close},
        {"Return on a highlighted item picks it", Qt::Key_Return, Qt::NoModifier, false, true,
         OpenListKey::Keep},
        {"Return with nothing highlighted", Qt::Key_Return, Qt::NoModifier, true, false,
         OpenListKey::LeaveOnRelease},
        {"Enter with nothing highlighted", Qt::Key_Enter, Qt::KeypadModifier, false, false,
         OpenListKey::LeaveOnRelease},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false, true, OpenListKey::LeaveOnRelease},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, true, false, OpenListKey::LeaveOnPress},
        {"Ctrl+Alt+Down", Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, false, true,
         OpenListKey::LeaveOnPress},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, false, true, OpenListKey::PasteBeside},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, true, false, OpenListKey::PasteBeside},
        {"a letter types ahead", Qt::Key_B, Qt::NoModifier, false, true, OpenListKey::TypeAhead,
         QStringLiteral("b")},
        {"a letter in a list with nothing chosen", Qt::Key_B, Qt::NoModifier, true, false,
         OpenListKey::TypeAhead, QStringLiteral("b")},
        {"a capital", Qt::Key_B, Qt::ShiftModifier, false, true, OpenListKey::TypeAhead,
         QStringLiteral("B")},
        {"a sign", Qt::Key_NumberSign, Qt::ShiftModifier, false, true, OpenListKey::TypeAhead,
         QStringLiteral("#")},
        {"space", Qt::Key_Space, Qt::NoModifier, false, true, OpenListKey::Keep,
         QStringLiteral(" ")},
        {"Alt with a letter", Qt::Key_B, Qt::AltModifier, false, true, OpenListKey::Keep,
         QStringLiteral("b")},
    };
    for (const Case& c : cases) {
        // QKeyEvent does not work out the text from the key and modifiers, so a typing row has to
        // supply it.
        const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(OpenListKeyPolicy::Decide(key, c.nothingChosen, c.highlighted), c.expected)
            << c.name;
    }
}

TEST(OpenListKeyPolicy, HoldsBackEnterOnlyWithNothingHighlighted) {
    // Qt sends ShortcutOverride before it matches shortcuts; accepting it makes the key arrive as
    // an ordinary press.
    const QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
    const QKeyEvent tab(QEvent::ShortcutOverride, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(OpenListKeyPolicy::HoldsBackShortcut(enter, false));
    EXPECT_FALSE(OpenListKeyPolicy::HoldsBackShortcut(enter, true));
    // Nothing is highlighted here either, so the key itself must decide.
    EXPECT_FALSE(OpenListKeyPolicy::HoldsBackShortcut(tab, false));
}

}  // namespace
