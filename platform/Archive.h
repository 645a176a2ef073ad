#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Reading past the end of what was stored.
class ArchiveEndOfFile : public std::runtime_error {
  public:
    ArchiveEndOfFile() : std::runtime_error("unexpected end of archive") {}
};

// A byte archive over memory: loading reads from given bytes, storing appends
// to a buffer the caller writes out. Integers are little-endian.
class CArchive {
  public:
    static CArchive ForLoading(std::vector<uint8_t> bytes) {
        return CArchive(true, std::move(bytes));
    }
    static CArchive ForStoring() { return CArchive(false, {}); }

    bool IsLoading() const { return loading_; }
    bool IsStoring() const { return !loading_; }

    CArchive& operator<<(int32_t value);
    CArchive& operator<<(uint32_t value);
    CArchive& operator<<(uint8_t value);
    void WriteBytes(std::span<const uint8_t> bytes);

    // Each throws ArchiveEndOfFile, consuming nothing, when too few bytes are left.
    CArchive& operator>>(int32_t& value);
    CArchive& operator>>(uint32_t& value);
    CArchive& operator>>(uint8_t& value);
    // A view into the archive's own bytes, valid while the archive lives.
    std::span<const uint8_t> ReadBytes(std::size_t count);
    // Up to `count` of the next bytes, without consuming them.
    std::span<const uint8_t> PeekBytes(std::size_t count) const;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return loading_ ? bytes_.size() - position_ : 0; }

  private:
    CArchive(bool loading, std::vector<uint8_t> bytes)
        : loading_(loading), bytes_(std::move(bytes)) {}

    bool loading_;
    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace platform
