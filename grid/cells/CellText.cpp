#include "grid/cells/CellText.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace grid {

CellText& CellText::operator=(const CellText& other) {
    if (this != &other) {
        Assign(other.View());
    }
    return *this;
}

char16_t* CellText::HeapData() const {
    char16_t* data = nullptr;
    std::memcpy(&data, units_, sizeof data);
    return data;
}

void CellText::Release() {
    if (OnHeap()) {
        delete[] HeapData();
    }
    sizeAndFlag_ = 0;
}

std::u16string_view CellText::View() const {
    if (OnHeap()) {
        return {HeapData(), Size()};
    }
    return {units_, Size()};
}

void CellText::Assign(std::u16string_view text) {
    if (text.size() > kSizeMask) {
        throw std::length_error("cell text too long");
    }
    // The source may live in this object's own heap block: copy first, free after.
    if (text.size() <= kInlineUnits) {
        char16_t units[kInlineUnits];
        // std::copy, not memcpy: an empty view may have a null data pointer.
        std::copy(text.begin(), text.end(), units);
        Release();
        std::memcpy(units_, units, text.size() * sizeof(char16_t));
        sizeAndFlag_ = static_cast<uint32_t>(text.size());
        return;
    }
    auto* block = new char16_t[text.size()];
    std::memcpy(block, text.data(), text.size() * sizeof(char16_t));
    Release();
    std::memcpy(units_, &block, sizeof block);
    sizeAndFlag_ = static_cast<uint32_t>(text.size()) | kHeapFlag;
}

}  // namespace grid
