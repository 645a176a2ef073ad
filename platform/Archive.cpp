/*
 * Integers are split into single bytes, lowest first, and rebuilt by shifting, so the stored form
 * does not depend on the machine's own byte order. Storing only appends, while each extraction
 * goes through ReadBytes, the one place that moves the read position.
 */
#include "platform/Archive.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
constexpr int kBitsPerByte = 8;
constexpr uint32_t kByteMask = 0xFF;
}  // namespace

CArchive& CArchive::operator<<(int32_t value) {
    return *this << static_cast<uint32_t>(value);
}

CArchive& CArchive::operator<<(uint32_t value) {
    assert(IsStoring());
    // 0x01020304 is appended as 04 03 02 01.
    for (std::size_t i = 0; i < sizeof value; ++i) {
        bytes_.push_back(static_cast<uint8_t>((value >> (i * kBitsPerByte)) & kByteMask));
    }
    return *this;
}

CArchive& CArchive::operator<<(uint8_t value) {
    assert(IsStoring());
    bytes_.push_back(value);
    return *this;
}

void CArchive::WriteBytes(std::span<const uint8_t> bytes) {
    assert(IsStoring());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

CArchive& CArchive::operator>>(int32_t& value) {
    uint32_t bits = 0;
    *this >> bits;
    value = static_cast<int32_t>(bits);
    return *this;
}

CArchive& CArchive::operator>>(uint32_t& value) {
    const std::span<const uint8_t> bytes = ReadBytes(sizeof value);
    uint32_t bits = 0;
    for (std::size_t i = 0; i < sizeof bits; ++i) {
        bits |= static_cast<uint32_t>(bytes[i]) << (i * kBitsPerByte);
    }
    value = bits;
    return *this;
}

CArchive& CArchive::operator>>(uint8_t& value) {
    value = ReadBytes(1)[0];
    return *this;
}

std::span<const uint8_t> CArchive::ReadBytes(std::size_t count) {
    assert(IsLoading());
    // Checked before the position moves, and the operators assign only after this returns, so a
    // failed read leaves both the archive and the caller's variable as they were.
    if (Remaining() < count) {
        throw ArchiveEndOfFile();
    }
    const std::span<const uint8_t> bytes(bytes_.data() + position_, count);
    position_ += count;
    return bytes;
}

std::span<const uint8_t> CArchive::PeekBytes(std::size_t count) const {
    assert(IsLoading());
    // Close to the end the view is shorter than asked for, down to empty, so callers must check
    // its size.
    return {bytes_.data() + position_, std::min(count, Remaining())};
}

}  // namespace platform
