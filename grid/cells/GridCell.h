#pragma once

#include <memory>

#include "grid/cells/CellText.h"
#include "grid/cells/GridCellBase.h"

namespace grid {

// An ordinary text cell: stores every attribute, each falling back to its
// default cell where it holds the "default" marker.
class CGridCell : public CGridCellBase {
  public:
    static const platform::CRuntimeClass* RuntimeClass();
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }

    CGridCell();
    ~CGridCell() override;

    void SetText(std::u16string_view text) override { text_.Assign(text); }
    void SetImage(int32_t image) override;
    void SetData(intptr_t data) override;
    void SetFormat(uint32_t format) override { format_ = format; }
    void SetTextColor(platform::COLORREF colour) override;
    void SetBackColor(platform::COLORREF colour) override;
    void SetFont(const platform::LOGFONT* font) override;
    void SetMargin(uint32_t margin) override;
    void SetGrid(CGridCtrl* grid) override { grid_ = grid; }
    void SetPosition(int32_t /*row*/, int32_t /*column*/) override {}

    std::u16string GetText() const override { return std::u16string(text_.View()); }
    int32_t GetImage() const override { return extras_ ? extras_->image : kNoImage; }
    intptr_t GetData() const override { return extras_ ? extras_->data : 0; }
    uint32_t GetFormat() const override;
    platform::COLORREF GetTextColor() const override {
        return extras_ ? extras_->textColour : platform::kDefaultColor;
    }
    platform::COLORREF GetBackColor() const override {
        return extras_ ? extras_->backColour : platform::kDefaultColor;
    }
    const platform::LOGFONT* GetFont() const override;
    const platform::FontObject* GetRealizedFont() const override;
    CGridCtrl* GetGrid() const override { return grid_; }
    platform::Window* GetEditorWindow() const override {
        return extras_ ? extras_->editor : nullptr;
    }
    uint32_t GetMargin() const override;
    bool UsesDefaultFont() const override { return !extras_ || !extras_->font; }
    bool IsEditing() const override { return extras_ && extras_->editing; }

    void Reset() override;
    std::unique_ptr<CGridCellBase> Clone() const override;
    platform::Size MeasureCell(platform::Surface* surface) const override;
    // Opens the text editor, or hands the character to the one already open.
    bool Edit(int32_t row, int32_t column, const platform::Rect& rect, platform::Point point,
              uint32_t id, uint32_t character) override;
    void EndEdit() override;
    void LeaveEditState() override;

    // The text without a copy, for callers that only look.
    std::u16string_view TextView() const { return text_.View(); }
    // The format as set, kDefaultFormat included, for saving it unchanged.
    uint32_t StoredFormat() const { return format_; }
    // The margin as set, kDefaultMargin included.
    uint32_t StoredMargin() const { return extras_ ? extras_->margin : kDefaultMargin; }

  protected:
    // Gives a fresh cell of this cell's kind the attributes as stored; a kind
    // that adds attributes copies its own after these.
    virtual void CloneInto(CGridCell& copy) const;
    void SetEditState(bool editing, platform::Window* editor);

  private:
    // Attributes most cells of a large grid never set, kept apart so an
    // ordinary cell stays small; allocated the first time one of them leaves
    // its initial value.
    struct Extras {
        intptr_t data = 0;
        int32_t image = kNoImage;
        platform::COLORREF textColour = platform::kDefaultColor;
        platform::COLORREF backColour = platform::kDefaultColor;
        uint32_t margin = kDefaultMargin;
        bool editing = false;
        platform::Window* editor = nullptr;  // not owned: the editor deletes itself
        std::unique_ptr<platform::LOGFONT> font;
    };
    Extras& MutableExtras();

    uint32_t format_ = kDefaultFormat;
    CellText text_;
    CGridCtrl* grid_ = nullptr;  // not owned: the grid owns the cell
    std::unique_ptr<Extras> extras_;
};

}  // namespace grid
