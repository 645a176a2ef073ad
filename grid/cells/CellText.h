#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace grid {

// A cell's text in 24 bytes: up to ten UTF-16 code units stay inside the
// object, longer texts go to one exact-size heap block. Most cells of a sheet
// hold short texts, and a grid holds millions of cells, so this keeps a cell
// to one small allocation.
class CellText {
  public:
    CellText() = default;
    explicit CellText(std::u16string_view text) { Assign(text); }
    CellText(const CellText& other) { Assign(other.View()); }
    CellText& operator=(const CellText& other);
    ~CellText() { Release(); }

    void Assign(std::u16string_view text);
    void Clear() { Assign({}); }
    std::u16string_view View() const;
    std::size_t Size() const { return sizeAndFlag_ & kSizeMask; }
    bool Empty() const { return Size() == 0; }

  private:
    static constexpr std::size_t kInlineUnits = 10;
    static constexpr uint32_t kHeapFlag = 0x80000000u;
    static constexpr uint32_t kSizeMask = 0x7FFFFFFFu;

    bool OnHeap() const { return (sizeAndFlag_ & kHeapFlag) != 0; }
    char16_t* HeapData() const;
    void Release();

    // Inline: the code units. On the heap: the block's address.
    alignas(4) char16_t units_[kInlineUnits] = {};
    uint32_t sizeAndFlag_ = 0;
};

static_assert(sizeof(CellText) == 24);

}  // namespace grid
