#!/usr/bin/env python3
"""Reads a running Tabula through the accessibility bus, as a screen reader does.

Finds the sheet's table, reads its headings, types into a cell and reads it
back, follows the focus down a row and toggles an enable mark by its action.
Exits 0 when all of it holds, 1 with one line per failure otherwise.
"""
import subprocess
import sys
import time

import pyatspi

WAIT_SECONDS = 20
HEADINGS = {0: "Line#", 1: "En", 2: "Label", 3: "Category", 12: "Comment"}
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def find_table(node, depth=0):
    """Depth-first, never into a table's cells."""
    if node is None or depth > 40:
        return None
    if node.getRole() == pyatspi.ROLE_TABLE:
        return node
    for child in node:
        found = find_table(child, depth + 1)
        if found is not None:
            return found
    return None


def wait_for_table():
    deadline = time.time() + WAIT_SECONDS
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower().startswith("tabula"):
                table = find_table(app)
                if table is not None:
                    return table
        time.sleep(0.5)
    return None


def has(cell, state):
    return cell.getState().contains(state)


def centre(cell):
    box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)
    time.sleep(0.5)


def main():
    table_object = wait_for_table()
    if table_object is None:
        print("FAIL: no table on the accessibility bus", file=sys.stderr)
        return 1
    table = table_object.queryTable()
    check((table.nRows, table.nColumns) == (90, 13),
          "table is %d x %d, not 90 x 13" % (table.nRows, table.nColumns))
    for column, text in HEADINGS.items():
        header = table.getColumnHeader(column)
        name = header.name if header is not None else None
        check(name == text, "heading of column %d reads %r, not %r" % (column, name, text))

    # Without a window manager nobody activates the window; a reader's user
    # would have it active.
    xdotool("search", "--onlyvisible", "--name", "Tabula", "windowfocus", "--sync")

    # Type a label into row 3 and read it back.
    x, y = centre(table.getAccessibleAt(3, 2))
    xdotool("mousemove", str(x), str(y), "click", "1")
    xdotool("type", "--delay", "50", "LOOP")
    xdotool("key", "Return")
    name = table.getAccessibleAt(3, 2).name
    check(name == "LOOP", "typed label reads back as %r" % name)

    # The focus follows the arrow keys. (A click on the focus cell would
    # open its editor, so this clicks another.)
    x, y = centre(table.getAccessibleAt(7, 2))
    xdotool("mousemove", str(x), str(y), "click", "1")
    check(has(table.getAccessibleAt(7, 2), pyatspi.STATE_FOCUSED), "clicked cell is not focused")
    xdotool("key", "Down")
    check(has(table.getAccessibleAt(8, 2), pyatspi.STATE_FOCUSED),
          "focus did not move to the cell below after Down")
    check(not has(table.getAccessibleAt(7, 2), pyatspi.STATE_FOCUSED),
          "the cell left behind still says it is focused")

    # An enable mark toggles through its action.
    mark = table.getAccessibleAt(6, 1)
    check(mark.getRole() == pyatspi.ROLE_CHECK_BOX, "enable mark is not a check box")
    check(has(mark, pyatspi.STATE_CHECKED), "enable mark does not start checked")
    mark.queryAction().doAction(0)
    time.sleep(0.5)
    check(not has(table.getAccessibleAt(6, 1), pyatspi.STATE_CHECKED),
          "enable mark still checked after its toggle action")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
