#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bench {

// Makes the benchmark texts "r<row>c<column>", the row part written once per
// row, so that every contender pays the same small, shared cost for them.
class CellTextMaker {
  public:
    void StartRow(int64_t row) {
        units_[0] = u'r';
        prefixLength_ = 1 + WriteDecimal(&units_[1], static_cast<uint32_t>(row));
        units_[prefixLength_++] = u'c';
    }
    std::u16string_view ForColumn(int32_t column) {
        const std::size_t length =
            prefixLength_ + WriteDecimal(&units_[prefixLength_], static_cast<uint32_t>(column));
        return {units_.data(), length};
    }

  private:
    static constexpr uint32_t kDecimalBase = 10;
    // 'r', a row number, 'c', a column number: two 32-bit numbers at most.
    static constexpr std::size_t kMaxDecimalDigits = 10;
    static constexpr std::size_t kMaxTextUnits = 2 + 2 * kMaxDecimalDigits;

    static std::size_t WriteDecimal(char16_t* out, uint32_t value) {
        std::array<char16_t, kMaxDecimalDigits> reversed{};
        std::size_t count = 0;
        do {
            reversed[count++] = static_cast<char16_t>(u'0' + value % kDecimalBase);
            value /= kDecimalBase;
        } while (value != 0);
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = reversed[count - 1 - i];
        }
        return count;
    }

    std::array<char16_t, kMaxTextUnits> units_{};
    std::size_t prefixLength_ = 0;
};

}  // namespace bench
