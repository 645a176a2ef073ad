#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

inline constexpr int kFaceNameLength = 32;

inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;

// The 92-byte font description, copied whole wherever a font is passed around.
struct LOGFONT {
    int32_t lfHeight = 0;  // negative: character height in pixels; positive: cell height
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;  // tenths of a degree
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[kFaceNameLength] = {};

    std::u16string FaceName() const {
        std::size_t length = 0;
        while (length < kFaceNameLength && lfFaceName[length] != u'\0') {
            ++length;
        }
        return std::u16string(lfFaceName, length);
    }
    // Truncates to 31 code units so the terminator always fits.
    void SetFaceName(const std::u16string& face) {
        std::memset(lfFaceName, 0, sizeof lfFaceName);
        const std::size_t length = std::min<std::size_t>(face.size(), kFaceNameLength - 1);
        std::memcpy(lfFaceName, face.data(), length * sizeof(char16_t));
    }
    friend bool operator==(const LOGFONT& a, const LOGFONT& b) {
        return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0;
    }
};

static_assert(sizeof(LOGFONT) == 92, "the font description is the 92-byte record");

}  // namespace platform
