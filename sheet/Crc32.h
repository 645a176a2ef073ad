#pragma once

#include <cstdint>
#include <span>

namespace sheet {

// The CRC-32 of zlib, PNG and ZIP (reflected polynomial 0xEDB88320).
uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace sheet
