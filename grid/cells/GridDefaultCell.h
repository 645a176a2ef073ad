#pragma once

#include "grid/cells/GridCell.h"

namespace grid {

// The template a grid keeps per kind of position (ordinary, fixed row, fixed
// column, corner): default attributes, default sizes and a realised font.
class CGridDefaultCell : public CGridCell {
  public:
    static const platform::CRuntimeClass* RuntimeClass();
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }

    CGridDefaultCell();
    ~CGridDefaultCell() override;

    // Default cells keep their state and data as constructed.
    void SetData(intptr_t /*data*/) override {}
    void SetState(uint32_t /*state*/) override {}
    uint32_t GetState() const override { return CGridCell::GetState() | StateReadOnly; }

    // Realises the font and measures margin, width and height with it.
    void SetFont(const platform::LOGFONT* font) override;
    const platform::LOGFONT* GetFont() const override;
    const platform::FontObject* GetRealizedFont() const override;

    virtual uint32_t GetStyle() const { return style_; }
    virtual void SetStyle(uint32_t style) { style_ = style; }
    virtual int32_t GetWidth() const { return width_; }
    virtual int32_t GetHeight() const { return height_; }
    virtual void SetWidth(int32_t width) { width_ = width; }
    virtual void SetHeight(int32_t height) { height_ = height; }

  private:
    int32_t width_;
    int32_t height_;
    platform::FontObject fontObject_;
    uint32_t style_ = 0;
};

}  // namespace grid
