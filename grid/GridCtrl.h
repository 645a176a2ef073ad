#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grid/CellId.h"
#include "grid/GridNotify.h"
#include "grid/access/GridAccessTable.h"
#include "grid/cells/GridCellBase.h"
#include "grid/cells/GridDefaultCell.h"
#include "grid/exchange/GridDropTarget.h"
#include "grid/interact/EditSession.h"
#include "grid/interact/MouseMode.h"
#include "grid/interact/PointerController.h"
#include "grid/interact/TitleTip.h"
#include "grid/layout/GridLayout.h"
#include "grid/model/CellSelection.h"
#include "grid/model/CellStore.h"
#include "grid/model/RowJournal.h"
#include "grid/model/SelectionModel.h"
#include "grid/model/UndoHistory.h"
#include "platform/Platform.h"

namespace grid {

// Window identifier and style of a grid made by Create.
inline constexpr uint32_t kGridWindowId = 100;
inline constexpr uint32_t kGridWindowStyle =
    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_TABSTOP;

inline constexpr platform::COLORREF kGridLineColour = 0xC0C0C0;

// Which grid lines are drawn.
inline constexpr uint32_t GVL_NONE = 0;
inline constexpr uint32_t GVL_HORZ = 1;
inline constexpr uint32_t GVL_VERT = 2;
inline constexpr uint32_t GVL_BOTH = 3;

// Which rows column auto-sizing measures.
inline constexpr uint32_t GVS_HEADER = 1;
inline constexpr uint32_t GVS_DATA = 2;
inline constexpr uint32_t GVS_BOTH = 3;

// The auto-scroll timer of a drag selection.
inline constexpr platform::TimerId kAutoScrollTimerId = 513;
inline constexpr uint32_t kAutoScrollIntervalMs = 25;
// How near a heading border the pointer grabs it.
inline constexpr int32_t kResizeCaptureRange = 3;
// Width of the inverted line shown while a border is dragged.
inline constexpr int32_t kSizingLineWidth = 2;
// The grid's own auto-size style: what a double click on a column border
// measures, and what a style of 0 stands for.
inline constexpr uint32_t kAutoSizeStyle = GVS_BOTH;
// Command message the grid posts to its host after each click.
inline constexpr uint32_t kClickCommandCode = 0;
// Painting goes through an off-screen buffer.
inline constexpr bool kDoubleBuffer = true;
// The focus cell is framed, and the headings of its row and column are sunken.
inline constexpr bool kFrameFocusCell = true;
inline constexpr bool kTrackFocusCell = true;
// Title tips take the toolkit's tip colours.
inline constexpr platform::COLORREF kTitleTipTextColour = platform::kDefaultColor;
inline constexpr platform::COLORREF kTitleTipBackColour = platform::kDefaultColor;

// The editable grid control: a table of cells with fixed heading rows and
// columns, kept in step with a toolkit window when it has one. Without a
// window every storage operation works and the drawing ones do nothing.
class CGridCtrl : public platform::WindowSink,
                  private CellMaker,
                  private JournalTarget,
                  private RowTarget {
  public:
    CGridCtrl();
    ~CGridCtrl() override;
    CGridCtrl(const CGridCtrl&) = delete;
    CGridCtrl& operator=(const CGridCtrl&) = delete;

    // --- parts ----------------------------------------------------------
    // Scroll ranges, bars and sizes; the mouse's state. Checks ask them.
    const GridLayout& Layout() const { return layout_; }
    const PointerController& Pointer() const { return pointer_; }
    PointerController& Pointer() { return pointer_; }

    // --- window ---------------------------------------------------------
    bool Create(const platform::Rect& rect, platform::Window* parent, uint32_t id = kGridWindowId);
    platform::Window* GetGridWindow() const { return window_.get(); }
    bool HasLiveWindow() const { return window_ && window_->IsWindow(); }
    // A surface over the grid window outside painting; null without one.
    std::unique_ptr<platform::Surface> GetWindowSurface() const;
    // Invalidates a client rectangle (right and bottom excluded), with erase.
    void InvalidateClientRect(const platform::Rect& rect);
    void Refresh();
    void SetRedraw(bool allow) { allowDraw_ = allow; }

    // --- counts -----------------------------------------------------------
    int32_t GetRowCount() const { return store_.RowCount(); }
    int32_t GetColumnCount() const { return store_.ColumnCount(); }
    int32_t GetFixedRowCount() const { return store_.FixedRowCount(); }
    int32_t GetFixedColumnCount() const { return store_.FixedColumnCount(); }
    bool SetRowCount(int32_t count);
    bool SetColumnCount(int32_t count);
    bool SetFixedRowCount(int32_t count);
    bool SetFixedColumnCount(int32_t count);

    // --- cells -------------------------------------------------------------
    CGridCellBase* GetCell(int32_t row, int32_t column) const { return store_.Cell(row, column); }
    // Exchanges the cell at the position with the given one: on success the
    // grid owns the given cell and `cell` holds the one that was there.
    bool SetCell(int32_t row, int32_t column, std::unique_ptr<CGridCellBase>& cell);
    bool SetCellType(int32_t row, int32_t column, const platform::CRuntimeClass* cellClass);
    bool SetDefaultCellType(const platform::CRuntimeClass* cellClass);
    std::unique_ptr<CGridCellBase> CreateCell(int32_t row, int32_t column) override;
    void DestroyCell(int32_t row, int32_t column) override;
    bool RemoveAllCells();
    bool IsValid(int32_t row, int32_t column) const { return store_.IsValid(row, column); }
    bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CellRange& range) const;

    CGridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedColumn) const;
    void InitDefaultCells();

    // --- per-cell accessors -------------------------------------------------
    bool SetItemText(int32_t row, int32_t column, std::u16string_view text);
    std::u16string GetItemText(int32_t row, int32_t column) const;
    bool SetItemState(int32_t row, int32_t column, uint32_t state);
    uint32_t GetItemState(int32_t row, int32_t column) const;
    bool SetItemFont(int32_t row, int32_t column, const platform::LOGFONT* font);
    bool SetItemBkColour(int32_t row, int32_t column, platform::COLORREF colour);
    bool SetItemFgColour(int32_t row, int32_t column, platform::COLORREF colour);
    bool SetItemFormat(int32_t row, int32_t column, uint32_t format);
    void SetModified(int32_t row = -1, int32_t column = -1);
    // Counts the changes the user made to the content: committed edits,
    // pastes and clears, check toggles, resized columns and rows, and what
    // a host does in answer (the sheet's row rules). A document compares it
    // with the count at its last save to know whether it has unsaved work.
    uint64_t GetContentChanges() const { return contentChanges_; }
    // A change no open step records cannot be taken back, so the state last
    // saved is out of reach from then on.
    void NoteContentChanged();
    bool IsCellSelected(int32_t row, int32_t column) const;
    // The selected bit as drawn and as GetItemState reports it, whether or not
    // selection is enabled.
    bool HasSelectedBit(int32_t row, int32_t column) const;

    // --- dimensions ----------------------------------------------------------
    int32_t GetRowHeight(int32_t row) const { return layout_.AxisOf(Dimension::Rows).Size(row); }
    int32_t GetColumnWidth(int32_t column) const {
        return layout_.AxisOf(Dimension::Columns).Size(column);
    }
    bool SetRowHeight(int32_t row, int32_t height);
    bool SetColumnWidth(int32_t column, int32_t width);
    int32_t GetHeadingRowsHeight() const;
    int32_t GetHeadingColumnsWidth() const;
    int32_t GetTotalHeight() const;
    int32_t GetTotalWidth() const;
    bool FitColumnWidth(int32_t column, uint32_t autoSizeStyle = GVS_BOTH,
                        bool resetScrollBars = true);
    bool FitRowHeight(int32_t row, bool resetScrollBars = true);
    void FitAllColumns();

    // --- geometry and scrolling -------------------------------------------
    CCellID GetTopLeftDataCell();
    bool GetCellTopLeft(int32_t row, int32_t column, platform::Point& origin);
    bool GetCellRect(int32_t row, int32_t column, platform::Rect& rect);
    CCellID HitTestCell(platform::Point point, bool allowFixedCells = true);
    bool IsCellShown(int32_t row, int32_t column);
    CellRange GetVisibleDataRange(platform::Rect* rect = nullptr);
    CellRange GetVisibleRowHeadingRange();
    void ScrollCellIntoView(int32_t row, int32_t column);
    void UpdateScrollBars();
    int32_t GetScrollPosition(platform::ScrollBarKind bar, bool tracking = false) const;
    void SetScrollPosition(platform::ScrollBarKind bar, int32_t position);
    uint32_t GetWheelScrollLines() const { return wheelScrollLines_; }

    // --- painting ---------------------------------------------------------
    virtual void OnDraw(platform::Surface& surface);
    void PaintBackground(platform::Surface& surface);
    bool RepaintCell(int32_t row, int32_t column, platform::Surface* surface = nullptr);
    bool RepaintRow(int32_t row);
    bool InvalidateCell(int32_t row, int32_t column);

    // --- focus -----------------------------------------------------------------
    // Moves the focus cell, redrawing it and the headings of its row and column.
    CCellID SetFocusedCell(int32_t row, int32_t column);
    CCellID GetFocusedCell() const { return selection_.Focus(); }
    int32_t CountSelectedCells() const;
    // The cells the grid counts as selected, for checks that walk them.
    const CellSelection& GetSelectedCellMap() const { return selection_.Cells(); }

    // --- selection ---------------------------------------------------------------
    // Applies a range to the cells' selection bits, repainting only the cells
    // that changed: at once through one surface, or by invalidating them.
    void SelectCellRange(const CellRange& range, bool repaintNow = false, bool selectCells = true);
    void ClearSelection();
    void SelectAllNonFixed();
    void SelectColumnSpan(const CCellID& current);
    void SelectRowSpan(const CCellID& current, bool repaintNow, bool selectCells);
    void SelectCellBlock(const CCellID& current, bool repaintNow, bool selectCells);
    // Selects from the selection start cell to this one, in the shape the mouse mode says.
    void ExtendSelectionTo(const CCellID& current);
    CellRange GetSelectionBounds() const;
    virtual void OnEditSelectAll();
    bool IsSelectionEnabled() const { return enableSelection_; }
    CCellID GetSelectionStartCell() const { return selection_.Anchor(); }
    void SetSelectionStartCell(const CCellID& cell) { selection_.SetAnchor(cell); }
    // Selects a block for an assistive tool, as a click and Shift+click would:
    // the focus goes to its first cell and the host hears of the change. The
    // empty range clears. False when selection is off or the block lies outside.
    bool SelectFromReader(const CellRange& range);

    // --- commands ------------------------------------------------------------------
    bool OnCommand(uint32_t id, uint32_t code, platform::Window* source) override;
    int OnQueryCommandEnabled(uint32_t id) override;

    // --- clipboard -------------------------------------------------------------------
    // Empties the text of every selected cell, each as an edit.
    virtual void ClearSelectedText();
    // The selection's clipboard text in a new data source; null when nothing
    // is selected or memory runs out. The caller owns it.
    virtual std::unique_ptr<platform::DataSource> BuildClipboardData();
    // Pastes offered text with its top-left cell at (row, column) and selects
    // the pasted block; false, changing nothing, when the paste is refused.
    virtual bool ApplyClipboardText(int32_t row, int32_t column, const platform::DataObject& data);
    // One cell's text change, run as a completed edit: the editable setting,
    // read-only cells, the host's begin- and end-edit replies and the cell's
    // own check decide, and a refused change takes the old text back.
    void ReplaceCellText(int32_t row, int32_t column, std::u16string_view text);
    // A check cell's mark set by a paste, run as a completed edit as
    // ReplaceCellText runs a text: the editable setting, read-only cells and
    // the host's begin- and end-edit replies decide.
    void ReplaceCheckMark(int32_t row, int32_t column, bool checked);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    // The open text editor while it has selected text, which Copy and Cut
    // then take instead of the cells; null otherwise.
    platform::EditControl* EditorWithSelectedText() const;
    virtual void OnEditPaste();

    // --- drops: the grid is a drop target that accepts nothing ------------------------
    virtual uint32_t OnDragEnter(const platform::DataObject& data, uint32_t keyState,
                                 platform::Point point);
    virtual uint32_t OnDragOver(const platform::DataObject& data, uint32_t keyState,
                                platform::Point point);
    virtual void OnDragLeave();
    virtual bool OnDrop(const platform::DataObject& data, uint32_t effect, platform::Point point);

    // --- title tips ---------------------------------------------------------------------
    void EnableTitleTips(bool enable) { titleTips_ = enable; }
    CTitleTip& GetTitleTip() { return titleTip_; }
    // Releases the mouse if the tip holds it and hides the tip.
    void HideTitleTip();

    // --- editing ---------------------------------------------------------------------
    // Opens the cell's editor unless the cell may not be edited or the host refuses.
    virtual void BeginCellEdit(int32_t row, int32_t column, platform::Point point,
                               uint32_t character);
    bool CanEditCell(int32_t row, int32_t column) const;
    // Opens the editor of the cell at the position over the rectangle, after
    // ending any other open editor: that end can run the host's rules, which
    // may replace cells, so the cell is looked up only once it has run.
    // False when the cell may no longer be edited or opens no editor.
    bool OpenCellEditor(int32_t row, int32_t column, platform::Point point, uint32_t character);
    // Handles an editor's end-of-edit record: the text is committed, then the
    // key that ended the edit is followed. `result` is the notification's reply.
    virtual void OnEditorEnded(const platform::DisplayInfoRequest& record, intptr_t& result);
    // Takes the end-of-edit record from a child window with the editors'
    // identifier (the grid's own editors and lists, or a host's editor).
    intptr_t OnNotify(uint32_t id, const platform::NMHDR& header) override;
    // Editors hold this weakly: once it has expired the grid is gone and an
    // editor ends without reporting to it.
    std::weak_ptr<CGridCtrl*> LifeToken() const { return lifeToken_; }

    // --- notifications and edit commit ----------------------------------------
    intptr_t NotifyParent(int32_t row, int32_t column, int32_t code);
    // Tells the host how much of a paste at (row, column) did not fit.
    void TellPasteCutOff(int32_t row, int32_t column, int32_t rowsLeftOut, int32_t columnsLeftOut);
    virtual void OnCellEditEnded(int32_t row, int32_t column, std::u16string text);
    virtual bool AcceptEditText(int32_t row, int32_t column, std::u16string_view text);
    // Ends the focus cell's open in-place editor, if any.
    virtual void CloseActiveEditor();
    // The key that ended the editor whose text is being committed (0 when it
    // ended by losing the focus); none while no editor's end is committed.
    std::optional<uint32_t> GetEditEndKey() const { return editing_.EndKey(); }

    // Toggles a check cell as a click on its box does; false when the cell is
    // no check cell or may not be changed.
    bool ToggleCheck(int32_t row, int32_t column);
    // Space on a focused check cell toggles it as a click on its box would,
    // and tells the parent of the click; false when the character is not the
    // check cell's to take (it then starts an edit as any typed character).
    bool ToggleCheckByKey(uint32_t character);
    // Drops a list cell's list open, as F4 does; false for any other cell.
    bool DropListOpen(int32_t row, int32_t column);

    // --- undo ------------------------------------------------------------------
    // Changes are recorded into `history` (not owned; the document owns it)
    // while a step is open; null detaches.
    void SetUndoHistory(UndoHistory* history);
    UndoHistory* GetUndoHistory() const { return store_.History(); }
    // Record a cell, or a whole row, as it is before it is changed straight
    // on the cell object rather than through the grid.
    void JournalCell(int32_t row, int32_t column) { store_.JournalCell(row, column); }
    void JournalRow(int32_t row);
    // A step is opened and closed by UndoStep; each end notes where the user is.
    void BeginUndoStep(std::u16string name);
    void EndUndoStep();
    // Ends an open editor (committing it) first; false when there was nothing to take.
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    std::u16string GetUndoName() const;
    std::u16string GetRedoName() const;
    // Brings back the focus, anchor and selection a step noted, focus scrolled into view.
    void RestorePlace(const CCellID& focus, const CCellID& anchor, const CellSelection& selected);

    // --- whole rows ----------------------------------------------------------------
    // Right of the fixed columns (the row headings stay in place) cell objects
    // move with all they hold, and rows take their heights along. Each is
    // journaled into an open undo step and repaints only the rows it touches.
    // False, changing nothing, outside the scrollable rows.
    // Rotates rows [first, last) so that row `middle` comes first.
    bool RotateRows(int32_t first, int32_t middle, int32_t last);
    // Gives a row fresh cells, as a new row gets them, and a new row's height.
    bool RenewRow(int32_t row);
    // Puts copies of row `from`'s cells and its height over row `to`.
    bool CopyRow(int32_t from, int32_t to);

    // --- assistive tools ---------------------------------------------------------
    platform::AccessibleTable* GetAccessibleTable() override { return &accessTable_; }

    // --- settings ------------------------------------------------------------
    bool IsEditable() const { return editable_; }
    void SetEditable(bool editable) { editable_ = editable; }
    uint32_t GetGridLines() const { return gridLines_; }
    void SetGridLines(uint32_t lines) { gridLines_ = lines; }
    static constexpr bool GetTrackFocusCell() { return kTrackFocusCell; }
    static constexpr bool GetFrameFocusCell() { return kFrameFocusCell; }
    platform::COLORREF GetGridBkColor() const { return gridBackgroundColour_; }
    platform::COLORREF GetGridLineColor() const { return kGridLineColour; }

    // --- keyboard --------------------------------------------------------------------
    uint32_t OnGetDlgCode() override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnChar(uint32_t character, uint32_t repeat, uint32_t flags) override;
    uint32_t OnInputMethodChar(uint32_t character, uint32_t flags) override;

    // --- mouse ------------------------------------------------------------------------
    void OnLButtonDown(uint32_t flags, platform::Point point) override;
    void OnMouseMove(uint32_t flags, platform::Point point) override;
    void OnLButtonUp(uint32_t flags, platform::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::Point point) override;
    void OnRButtonUp(uint32_t flags, platform::Point point) override;
    void OnTimer(platform::TimerId id) override;
    void OnCaptureChanged(platform::Window* gaining) override;
    bool OnSetCursor(uint32_t hitTest) override;
    virtual void OnHeadingColumnPress(const CCellID& cell);
    virtual void OnHeadingRowPress(const CCellID& cell);
    // Dragging cells out of the grid is switched off: a drag never starts.
    virtual void OnBeginDrag() {}
    bool IsInColumnResizeArea(platform::Point point);
    bool IsInRowResizeArea(platform::Point point);

    // --- message handlers ------------------------------------------------------
    void OnPaint() override;
    bool OnEraseBkgnd(platform::Surface& surface) override;
    void OnSize(uint32_t type, int32_t width, int32_t height) override;
    void OnHScroll(uint32_t code, int32_t position) override;
    void OnVScroll(uint32_t code, int32_t position) override;
    bool OnMouseWheel(uint32_t flags, int16_t delta, platform::Point screen) override;
    void OnSetFont(const platform::FontObject* font, bool redraw) override;
    const platform::FontObject* OnGetFont() override;
    void OnSysColorChange() override;

    platform::COLORREF GetSysColor(platform::SystemColor index) const { return SysColor(index); }
    int32_t GetSystemMetric(platform::SystemMetric index) const { return SystemMetric(index); }

  protected:
    platform::Platform& GetPlatform() const { return platform_; }
    platform::COLORREF SysColor(platform::SystemColor index) const;
    int32_t SystemMetric(platform::SystemMetric index) const;

  private:
    // JournalTarget: what a change put back asks of the grid.
    void CellPutBack(int32_t row, int32_t column) override;
    int32_t PutSizeBack(Dimension d, int32_t index, int32_t size) override;
    // RowTarget: heights follow rotated rows; changed rows repaint.
    void RowsRotated(int32_t first, int32_t middle, int32_t last) override;
    void RowsPutBack(int32_t first, int32_t last) override;
    // Whether [first, last) lies within the scrollable rows.
    bool AreScrollableRows(int32_t first, int32_t last) const;
    // Exchanges a row's cells right of the fixed columns with `cells`, journaled.
    void ReplaceRowCells(int32_t row, std::vector<std::unique_ptr<CGridCellBase>> cells);
    void InvalidateRows(int32_t first, int32_t last);
    // Every row height and column width change passes here, to be journaled.
    bool ResizeAxis(Dimension d, int32_t index, int32_t size);
    // Fits a row or column to its cells in [firstAcross, lastAcross].
    bool FitLine(Dimension d, int32_t index, int32_t firstAcross, int32_t lastAcross,
                 bool resetScrollBars);
    // Undoes or redoes one step, with the editor ended first.
    bool Replay(bool undo);

    void ClearSelectionForRestructure();
    // Selects from the anchor to this cell in the given shape.
    void ExtendSelection(const CCellID& current, SelectionShape shape);
    // Rows and columns are counted, fixed and resized by one path each.
    bool SetCount(Dimension d, int32_t count);
    bool SetFixedCount(Dimension d, int32_t count);
    // Sends a scroll request to the handler of d's bar.
    void OnScroll(Dimension d, uint32_t code);
    void ReportOutOfMemory();
    void AddFixedState(int32_t row, int32_t column, uint32_t bits);
    void RemoveFixedState(int32_t row, int32_t column, uint32_t bits, bool resetColours);
    void ScrollPage(platform::ScrollBarKind bar, uint32_t code, int32_t thumb);
    platform::Rect NonFixedArea(platform::ScrollBarKind bar) const;
    // After a size change: brings scrolled-out rows or columns back while the
    // rest leaves empty room in the window; true when it scrolled.
    bool ScrollBackToFill(platform::ScrollBarKind bar);
    // Shows or hides a bar when that changes anything; returns whether it is needed.
    bool ShowBarWhen(Dimension d, bool needed);
    // Shows the title tip over a hovered cell whose text is clipped.
    void ShowTitleTipFor(const CCellID& cell);
    // The focus cell while it lies inside the grid.
    // Where a paste goes: the selection's first cell, else the focus cell;
    // invalid when there is neither.
    CCellID SelectionOrFocusCell() const;
    // Commits an ended edit, then follows the key that ended it.
    void EndEditorEdit(const EditEnd& end);
    // Whether a window is a live child of the grid's window (its owner, else its parent).
    bool IsChildWindow(const platform::Window* window) const;
    // Sends a notification record to the owner, or else the parent; 0 when
    // there is no window or no one to tell.
    intptr_t SendToHost(platform::NMHDR& header);
    // Tells the window's readers of a change; the one road for such events.
    void Announce(platform::AccessibilityEvent event, int32_t row = -1, int32_t column = -1);

    platform::Platform& platform_;
    std::unique_ptr<platform::Window> window_;
    CellStore store_{*this};
    GridLayout layout_{store_};
    SelectionModel selection_{store_};

    platform::COLORREF gridBackgroundColour_ = 0;
    platform::COLORREF cachedWindowText_ = 0;
    platform::COLORREF cachedWindow_ = 0;
    platform::COLORREF cachedButtonShadow_ = 0;

    uint32_t gridLines_ = GVL_BOTH;
    bool editable_ = true;
    bool enableSelection_ = true;
    bool titleTips_ = true;
    bool allowDraw_ = true;
    // Set while OnSize runs: the window moves it makes must not come back into it.
    bool inOnSize_ = false;

    uint32_t wheelScrollLines_ = 0;

    EditSession editing_;
    uint64_t contentChanges_ = 0;

    PointerController pointer_{*this, layout_, selection_};
    std::shared_ptr<CGridCtrl*> lifeToken_ = std::make_shared<CGridCtrl*>(this);
    CTitleTip titleTip_;
    CGridDropTarget dropTarget_;
    GridAccessTable accessTable_{*this};
};

}  // namespace grid
