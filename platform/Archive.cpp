#include "platform/Archive.h"

#include <cassert>

namespace platform {

namespace {
constexpr int kBitsPerByte = 8;
constexpr uint32_t kByteMask = 0xFF;
}  // namespace

CArchive& CArchive::operator<<(int32_t value) {
    assert(IsStoring());
    const auto bits = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < sizeof bits; ++i) {
        bytes_.push_back(static_cast<uint8_t>((bits >> (i * kBitsPerByte)) & kByteMask));
    }
    return *this;
}

CArchive& CArchive::operator>>(int32_t& value) {
    assert(IsLoading());
    if (bytes_.size() - position_ < sizeof(uint32_t)) {
        throw ArchiveEndOfFile();
    }
    uint32_t bits = 0;
    for (std::size_t i = 0; i < sizeof bits; ++i) {
        bits |= static_cast<uint32_t>(bytes_[position_ + i]) << (i * kBitsPerByte);
    }
    position_ += sizeof bits;
    value = static_cast<int32_t>(bits);
    return *this;
}

}  // namespace platform
