/*
 * Sorts a key pressed in an open drop-down list into one of the OpenListKey actions, without
 * acting on it. Decide runs its tests in a fixed order and the first match wins, so moving a test
 * changes the answer for keys that fit more than one. The caller supplies the list's state, since
 * nothing is stored here.
 */
#include "platform/qt/OpenListKeyPolicy.h"

#include <QKeySequence>
#include <algorithm>
#include <iterator>
#include <optional>

namespace platform::qt {

namespace {

// Home and End are left out, so with Ctrl they end up as Keep instead of leaving the cell.
constexpr int kNavigationKeys[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left,
                                   Qt::Key_Up,     Qt::Key_Right,    Qt::Key_Down};

bool IsNavigationKey(int key) {
    return std::find(std::begin(kNavigationKeys), std::end(kNavigationKeys), key) !=
           std::end(kNavigationKeys);
}

std::optional<OpenListKey> InUnchosenList(int key) {
    switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Up:
            return OpenListKey::ChooseEnd;
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return OpenListKey::ChooseCurrent;
        default:
            return std::nullopt;
    }
}

bool ClosesTheList(int key, bool alt) {
    return key == Qt::Key_F4 || key == Qt::Key_Escape ||
           (alt && (key == Qt::Key_Up || key == Qt::Key_Down));
}

// A key whose text a list searches its items for.
bool TypesAhead(const QKeyEvent& key) {
    // Digits and punctuation count as well as letters; a space does not, and neither does Enter,
    // whose text is a control character.
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

}  // namespace

bool OpenListKeyPolicy::IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

OpenListKey OpenListKeyPolicy::Decide(const QKeyEvent& key, bool nothingChosen, bool highlighted) {
    const bool control = (key.modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (key.modifiers() & Qt::AltModifier) != 0;
    // With Ctrl or Alt held this step is skipped, so Alt+Down still closes a list in which nothing
    // is chosen.
    if (!control && !alt && nothingChosen) {
        if (const std::optional<OpenListKey> step = InUnchosenList(key.key())) {
            return *step;
        }
    }
    if (!control && !alt && TypesAhead(key)) {
        return OpenListKey::TypeAhead;
    }
    if (key.matches(QKeySequence::Paste) || IsUndoOrRedo(key)) {
        return OpenListKey::PasteBeside;
    }
    // This comes before the closing test, so Ctrl+Alt+Down leaves the cell although Alt+Down alone
    // would close the list.
    if (control && IsNavigationKey(key.key())) {
        return OpenListKey::LeaveOnPress;
    }
    // Enter in a list with nothing highlighted confirms nothing; the list's
    // own handling would take its unhighlighted first item.
    if (key.key() == Qt::Key_Tab || (IsEnter(key) && !highlighted)) {
        return OpenListKey::LeaveOnRelease;
    }
    return ClosesTheList(key.key(), alt) ? OpenListKey::Close : OpenListKey::Keep;
}

bool OpenListKeyPolicy::IsUndoOrRedo(const QKeyEvent& key) {
    // Masking out the other flags, such as the keypad's, lets the exact comparisons below succeed;
    // Ctrl+Alt+Z still matches neither.
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool control = modifiers == Qt::ControlModifier;
    const bool controlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           (control && (key.key() == Qt::Key_Z || key.key() == Qt::Key_Y)) ||
           (controlShift && key.key() == Qt::Key_Z);
}

// This must stay in step with the Enter case in Decide, which turns the same key into
// LeaveOnRelease once its press arrives.
bool OpenListKeyPolicy::HoldsBackShortcut(const QKeyEvent& key, bool highlighted) {
    return IsEnter(key) && !highlighted;
}

}  // namespace platform::qt
