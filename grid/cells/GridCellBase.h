#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "grid/cells/CellState.h"
#include "platform/Color.h"
#include "platform/FontObject.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"
#include "platform/Object.h"
#include "platform/Surface.h"
#include "platform/Window.h"

namespace grid {

class CGridCtrl;
class CGridDefaultCell;

// The interface of every cell: its state word, its attributes through virtual
// accessors, measuring, and the hooks the grid calls on mouse actions.
class CGridCellBase : public platform::CObject {
  public:
    static const platform::CRuntimeClass* RuntimeClass();
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }

    CGridCellBase() = default;
    CGridCellBase(const CGridCellBase&) = delete;
    CGridCellBase& operator=(const CGridCellBase&) = delete;

    virtual void SetText(std::u16string_view text) = 0;
    virtual void SetImage(int32_t image) = 0;
    virtual void SetData(intptr_t data) = 0;
    virtual void SetState(uint32_t state) { state_ = state; }
    virtual void SetFormat(uint32_t format) = 0;
    virtual void SetTextColor(platform::COLORREF colour) = 0;
    virtual void SetBackColor(platform::COLORREF colour) = 0;
    // Null frees the cell's own description.
    virtual void SetFont(const platform::LOGFONT* font) = 0;
    virtual void SetMargin(uint32_t margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetPosition(int32_t row, int32_t column) = 0;

    virtual std::u16string GetText() const = 0;
    virtual std::u16string GetTipText() const { return GetText(); }
    virtual int32_t GetImage() const = 0;
    virtual intptr_t GetData() const = 0;
    virtual uint32_t GetState() const { return state_; }
    virtual uint32_t GetFormat() const = 0;
    virtual platform::COLORREF GetTextColor() const = 0;
    virtual platform::COLORREF GetBackColor() const = 0;
    virtual const platform::LOGFONT* GetFont() const = 0;
    virtual const platform::FontObject* GetRealizedFont() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual platform::Window* GetEditorWindow() const = 0;
    virtual uint32_t GetMargin() const = 0;
    // Chosen by the cell's own fixed-row and fixed-column bits, not its position.
    virtual CGridDefaultCell* GetDefaultCell() const;
    virtual bool UsesDefaultFont() const = 0;
    virtual bool IsEditing() const = 0;

    virtual bool IsFocused() const { return (GetState() & StateFocused) != 0; }
    virtual bool IsFixed() const { return (GetState() & StateFixed) != 0; }
    virtual bool IsFixedColumn() const { return (GetState() & StateFixedColumn) != 0; }
    virtual bool IsFixedRow() const { return (GetState() & StateFixedRow) != 0; }
    virtual bool IsSelected() const { return (GetState() & StateSelected) != 0; }
    virtual bool IsReadOnly() const { return (GetState() & StateReadOnly) != 0; }
    virtual bool IsModified() const { return (GetState() & StateModified) != 0; }

    virtual void CopyFrom(const CGridCellBase& source);
    // A copy of the cell's own kind that keeps everything it holds as stored
    // (a default stays a default) and what its kind adds, but not an open
    // editor; for taking a change back. Null when the kind cannot be made.
    virtual std::unique_ptr<CGridCellBase> Clone() const;
    virtual void Reset() { state_ = 0; }

    // Draws the cell into its rectangle (right and bottom included).
    virtual bool Draw(platform::Surface* surface, int32_t row, int32_t column, platform::Rect rect,
                      bool eraseBackground);
    // The part of a cell rectangle that shows text; the grids here have no
    // image list, so the whole rectangle.
    virtual bool GetTextArea(platform::Rect& /*rect*/) const { return true; }
    virtual bool GetTipTextArea(platform::Rect& rect) const { return GetTextArea(rect); }
    // Empty text still measures; no text at all gives the default cell's size.
    virtual platform::Size GetTextExtent(std::optional<std::u16string_view> text,
                                         platform::Surface* surface) const;
    virtual platform::Size MeasureCell(platform::Surface* surface) const;

    // Opens an in-place editor over the rectangle; false when the cell cannot be edited.
    virtual bool Edit(int32_t /*row*/, int32_t /*column*/, const platform::Rect& /*rect*/,
                      platform::Point /*point*/, uint32_t /*id*/, uint32_t /*character*/) {
        return false;
    }
    virtual bool AcceptEditText(std::u16string_view /*text*/) { return true; }
    virtual void EndEdit() {}
    virtual void LeaveEditState() {}

    virtual void OnHover() {}
    virtual void OnClick(platform::Point /*pointInCell*/) {}
    virtual void OnPress(platform::Point /*pointInCell*/) {}
    virtual void OnRightClick(platform::Point /*pointInCell*/) {}
    virtual void OnDoubleClick(platform::Point /*pointInCell*/) {}
    // Shows the cursor the cell wants; true when it set one.
    virtual bool OnSetCursor();

  protected:
    // A bare cell of this cell's kind; null when the kind cannot be made.
    std::unique_ptr<CGridCellBase> MakeSameKind() const;
    // The colour Draw fills the cell's background with, given its erase flag;
    // none when the background painted behind the cell is to show.
    std::optional<platform::COLORREF> BackgroundFill(int32_t row, int32_t column,
                                                     bool eraseBackground) const;
    // A measured text's size with the cell's grid line and border added.
    platform::Size WithBorders(platform::Size size) const;

  private:
    uint32_t state_ = 0;
};

}  // namespace grid
