/*
 * Hosts the document's sheet in a child window and passes commands, menu picks, size changes and
 * grid notifications between the two. The first update takes the grid out of the document, creates
 * its window, lays out fresh lines, puts any saved content over them and only then attaches the
 * undo history. From then on the view owns the grid, while the document keeps reaching it through
 * its life token. The handlers test for a grid first, since a view may have none.
 */
#include "sheet/TabulaView.h"

#include <algorithm>

#include "grid/GridNotify.h"
#include "platform/TextConversion.h"
#include "sheet/FreshLine.h"
#include "sheet/PasteCutOffMessage.h"
#include "sheet/RowRules.h"
#include "sheet/SheetContent.h"
#include "sheet/SheetLayout.h"

namespace sheet {

namespace {
constexpr uint32_t kViewStyle = platform::WS_CHILD | platform::WS_VISIBLE;
}  // namespace

CTabulaView::~CTabulaView() {
    // The sheet's window is a child of the view's, so it goes first.
    grid_.reset();
    if (window_) {
        window_->DestroyWindow();
    }
}

bool CTabulaView::Create(platform::Window* parent, const platform::Rect& rect, uint32_t id) {
    window_ = platform::CurrentPlatform().CreateChildWindow(*this, parent, rect, kViewStyle, id);
    return window_ != nullptr;
}

// Runs its work once: a later call finds the grid in place and leaves the user's sheet alone. The
// document gives its grid away a single time, so a view that asks after another has taken it gets
// null and stays without a sheet.
void CTabulaView::OnInitialUpdate() {
    if (grid_) {
        return;
    }
    grid_ = document_.TakeSheetGrid();
    if (!grid_) {
        return;
    }
    const platform::Rect client = window_ ? window_->GetClientRect() : platform::Rect{};
    grid_->Create(client, window_.get());
    LayOutSheet();
    // A sheet read from the file replaces the fresh layout, cell for cell.
    if (const std::optional<SheetContent> saved = document_.TakeSavedSheet()) {
        ApplySheet(*saved, *grid_);
    }
    // Laying out is not the user's to take back: recording starts here.
    grid_->SetUndoHistory(&document_.History());
}

void CTabulaView::LayOutSheet() {
    CTabulaGrid& grid = *grid_;
    const int32_t rows = document_.SheetRowCount();
    const int32_t columns = document_.SheetColumnCount();
    grid.SetRowCount(rows);
    grid.SetColumnCount(columns);
    grid.SetFixedColumnCount(1);
    grid.SetFixedRowCount(1);

    // Copies the grid's own font and changes just the weight, so headings and line numbers keep
    // its face and size. Without a grid font the description stays zeroed apart from the weight.
    platform::LOGFONT bold{};
    if (const platform::FontObject* font = grid.OnGetFont()) {
        bold = font->Description();
    }
    bold.lfWeight = kHeadingFontWeight;

    const std::vector<std::u16string> categories = CategoryNames();
    for (int32_t row = 1; row < rows; ++row) {
        grid.SetItemText(row, kLineNumberColumn, platform::ToDecimal(row));
        grid.SetItemFont(row, kLineNumberColumn, &bold);
        LayOutFreshLine(grid, row, categories);
    }
    for (int32_t column = 1; column < columns; ++column) {
        grid.SetItemFont(kHeadingRow, column, &bold);
    }
    // Columns 4 to 11 get no text here; their headings depend on the selected line and are written
    // by SetContextHeadings when the selection changes.
    grid.SetItemText(kHeadingRow, kLineNumberColumn, kLineNumberHeading);
    grid.SetItemText(kHeadingRow, kEnableColumn, kEnableHeading);
    grid.SetItemText(kHeadingRow, kLabelColumn, kLabelHeading);
    grid.SetItemText(kHeadingRow, kCategoryColumn, kCategoryHeading);
    grid.SetItemText(kHeadingRow, kCommentColumn, kCommentHeading);

    const std::pair<int32_t, int32_t> widths[] = {{kLineNumberColumn, kLineNumberWidth},
                                                  {kEnableColumn, kEnableWidth},
                                                  {kCommentColumn, kCommentWidth}};
    for (const auto& [column, width] : widths) {
        if (grid.GetColumnCount() > column) {
            grid.SetColumnWidth(column, width);
        }
    }
}

// Returns true only if the grid took the command. Toolbar or menu commands and context menu picks
// both end here, so they act alike.
bool CTabulaView::OnCmdMsg(uint32_t id) {
    if (grid_ && grid_->HasLiveWindow() && grid_->OnCommand(id, 0, nullptr)) {
        return true;
    }
    return false;
}

bool CTabulaView::OnCommand(uint32_t id, uint32_t /*code*/, platform::Window* /*source*/) {
    return OnCmdMsg(id);
}

// Without a live grid the answer is -1, meaning nobody handles the command. The context menu
// enables an entry on exactly 1, so -1 greys it just as 0 does.
int CTabulaView::OnQueryCommandEnabled(uint32_t id) {
    if (grid_ && grid_->HasLiveWindow()) {
        return grid_->OnQueryCommandEnabled(id);
    }
    return -1;
}

void CTabulaView::OnContextMenu(platform::Window* /*source*/, platform::Point screen) {
    if (screen == platform::kContextMenuFromKeyboard) {
        screen = KeyboardMenuPoint();
    }
    const std::pair<uint32_t, std::u16string_view> entries[] = {
        {ID_EDIT_CUT, u"Cu&t\tCtrl+X"},
        {ID_EDIT_COPY, u"&Copy\tCtrl+C"},
        {ID_EDIT_PASTE, u"&Paste\tCtrl+V"},
    };
    std::vector<platform::MenuItem> items;
    for (const auto& [command, text] : entries) {
        // A command nobody handles shows greyed.
        items.push_back(
            {command, std::u16string(text), OnQueryCommandEnabled(command) == 1, false});
    }
    const uint32_t chosen =
        platform::CurrentPlatform().TrackPopupMenu(items, screen, window_.get());
    // Zero means the menu was closed without a pick, so no command is sent.
    if (chosen != 0) {
        OnCmdMsg(chosen);
    }
}

// Falls back in steps: no live grid gives the view's top left corner, and no valid, visible
// current cell gives the sheet's. The result is in screen coordinates, as the menu expects.
platform::Point CTabulaView::KeyboardMenuPoint() {
    if (!grid_ || !grid_->HasLiveWindow()) {
        return window_ ? window_->ClientToScreen({0, 0}) : platform::Point{};
    }
    platform::Window& sheet = *grid_->GetGridWindow();
    const grid::CCellID focus = grid_->GetFocusedCell();
    platform::Rect cell;
    if (!grid_->IsValid(focus) || !grid_->IsCellShown(focus.row, focus.col) ||
        !grid_->GetCellRect(focus.row, focus.col, cell)) {
        return sheet.ClientToScreen({0, 0});
    }
    // Just below the cell, so the menu leaves it in sight; a cell cut off by
    // the window's bottom edge gets the menu at that edge.
    const platform::Rect client = sheet.GetClientRect();
    // In a client area 400 high, a cell ending at 120 puts the menu at 121, while one ending at
    // 410 puts it at 399, still inside the window.
    return sheet.ClientToScreen({cell.left, std::min(cell.bottom + 1, client.bottom - 1)});
}

// The click arrives in client coordinates but OnContextMenu takes screen ones, so the point is
// converted first.
void CTabulaView::OnRButtonUp(uint32_t /*flags*/, platform::Point point) {
    if (window_) {
        OnContextMenu(window_.get(), window_->ClientToScreen(point));
    }
}

void CTabulaView::OnSize(uint32_t type, int32_t width, int32_t height) {
    platform::WindowSink::OnSize(type, width, height);
    // A size message can arrive before the first update has created the grid's window; there is
    // nothing to move then, and OnInitialUpdate creates the grid at the client size of that
    // moment.
    if (grid_ && grid_->HasLiveWindow() && window_) {
        const platform::Rect client = window_->GetClientRect();
        grid_->GetGridWindow()->MoveWindow(client, true);
    }
}

// The sender is checked before either cast because the larger structures may be read only when the
// grid sent the header. The explicit null test keeps a header without a sender from matching a
// grid that has no window.
intptr_t CTabulaView::OnNotify(uint32_t id, const platform::NMHDR& header) {
    // Only the sheet's own window sends grid notifications; anything else is
    // not read as one.
    const bool fromSheet =
        grid_ && header.hwndFrom != nullptr && header.hwndFrom == grid_->GetGridWindow();
    if (fromSheet && header.code == grid::NotifySelChanged) {
        const auto& notification = reinterpret_cast<const platform::GridNotification&>(header);
        // The grid remembers this row, so later edits, pastes and clears in it can refresh the
        // headings without another selection change.
        grid_->SetContextHeadings(notification.row);
    }
    // With no tell_ callback set, the cut-off paste goes unreported; the message is not even
    // built.
    if (fromSheet && header.code == grid::NotifyPasteCutOff && tell_) {
        const auto& cutOff = reinterpret_cast<const grid::PasteCutOff&>(header);
        tell_(PasteCutOffMessage(cutOff.rowsLeftOut, cutOff.columnsLeftOut));
    }
    return platform::WindowSink::OnNotify(id, header);
}

}  // namespace sheet
