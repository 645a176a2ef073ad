/*
 * Computes a CRC-32 one byte at a time, using a 256-entry table worked out at compile time.
 */
#include "sheet/Crc32.h"

#include <array>

namespace sheet {

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;
constexpr std::size_t kTableSize = 256;
constexpr int kBitsPerByte = 8;

constexpr std::array<uint32_t, kTableSize> MakeTable() {
    std::array<uint32_t, kTableSize> table{};
    for (uint32_t n = 0; n < kTableSize; ++n) {
        uint32_t value = n;
        for (int bit = 0; bit < kBitsPerByte; ++bit) {
            // For n = 128, seven plain shifts reach 1 and the eighth step yields the polynomial
            // itself, so table[128] is 0xEDB88320.
            value = (value & 1u) != 0 ? kPolynomial ^ (value >> 1) : value >> 1;
        }
        table[n] = value;
    }
    return table;
}

constexpr std::array<uint32_t, kTableSize> kTable = MakeTable();

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t byte : bytes) {
        crc = kTable[(crc ^ byte) & 0xFFu] ^ (crc >> kBitsPerByte);
    }
    // Empty input gives 0, since the two inversions cancel.
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace sheet
