#pragma once

#include <QKeyEvent>

namespace platform::qt {

// What the open drop-down list of an in-place list does with a key.
enum class OpenListKey {
    // The list's own handling: moves the highlight, types ahead, picks with Enter.
    Keep,
    // The list's own handling closes it without a pick: F4, Alt+Up, Alt+Down, Escape.
    Close,
    // Down (Up) in a list with nothing chosen chooses the first (last) item.
    ChooseEnd,
    // Home, End, Page Up and Page Down in a list with nothing chosen choose
    // the current item, and the list's own step goes on from there.
    ChooseCurrent,
    // The paste, undo and redo keys: the list closes without a pick and the
    // key goes on to the window that has the focus then (the grid).
    PasteBeside,
    // Tab, and Enter with nothing highlighted: the highlighted item (if any)
    // is taken, the list closes and the sink hears the key go up, as it hears
    // the keys that end the edit.
    LeaveOnRelease,
    // Ctrl with a navigation key: taken the same way, and the sink hears the
    // key go down, to move on from the cell.
    LeaveOnPress,
    // A letter: the highlight moves on to the next item that begins with it,
    // round to the top, or to the first such item when nothing is
    // highlighted, as a desktop list's type-ahead does.
    TypeAhead,
};

// Which keys the open list keeps, which close it and which it passes on to
// the grid. The view makes its first item current, unhighlighted, when it
// takes the focus: with nothing chosen, a plain step would skip that item.
class OpenListKeyPolicy {
  public:
    // `nothingChosen`: no item of the list is selected; `highlighted`: an
    // item shows highlighted.
    static OpenListKey Decide(const QKeyEvent& key, bool nothingChosen, bool highlighted);
    // Enter with nothing highlighted is kept from the list's own window,
    // which would pick its current item as the key is announced.
    static bool HoldsBackShortcut(const QKeyEvent& key, bool highlighted);
    static bool IsEnter(const QKeyEvent& key);
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z (and the desktop's own undo and redo keys).
    static bool IsUndoOrRedo(const QKeyEvent& key);
};

}  // namespace platform::qt
