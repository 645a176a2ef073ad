/*
 * Converts text between UTF-16 and UTF-8 and writes integers as UTF-16 decimals. Both directions
 * work alike: a run of ASCII is copied through a small stack buffer, then one non-ASCII character
 * is decoded to a code point, checked and re-encoded by a helper, and the loop returns to the
 * ASCII run. Malformed input never stops a conversion; U+FFFD takes its place. The appending
 * functions leave what the output already holds untouched, and the returning ones wrap them around
 * an empty string.
 */
#include "platform/TextConversion.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr uint8_t kFirstNonAscii = 0x80;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Expects a valid code point; callers replace surrogates first. The lead byte takes the top bits
// and each later byte six more: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // The 20 bits left after subtracting 0x10000 split into two halves of ten. For U+1F600 the
        // offset is 0xF600, giving 0xD800 + 0x3D and 0xDC00 + 0x200, the pair D83D DE00.
        const char32_t offset = cp - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Runs of ASCII, the common case, go through a small buffer in one append each.
        constexpr std::size_t kChunk = 64;
        char chunk[kChunk];
        std::size_t count = 0;
        while (i < size && text[i] < 0x80) {
            chunk[count++] = static_cast<char>(text[i++]);
            // Flushing as soon as the buffer fills keeps the next write inside it.
            if (count == kChunk) {
                out.append(chunk, count);
                count = 0;
            }
        }
        out.append(chunk, count);
        if (i == size) {
            break;
        }
        const char16_t unit = text[i];
        char32_t cp = unit;
        if (IsHighSurrogate(unit)) {
            if (i + 1 < size && IsLowSurrogate(text[i + 1])) {
                cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                     (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                // Steps over the low half; the increment at the loop's end covers the high one. An
                // unpaired high surrogate advances by one unit, so the unit after it is still read
                // on its own.
                ++i;
            } else {
                cp = kReplacement;
            }
        } else if (IsLowSurrogate(unit)) {
            cp = kReplacement;
        }
        AppendCodePoint(out, cp);
        ++i;
    }
}

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string out;
    // Enough for any input: one to three bytes yield one unit, four yield at most two.
    out.reserve(bytes.size());
    AppendFromUtf8(out, bytes);
    return out;
}

void AppendFromUtf8(std::u16string& out, std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Most text is ASCII: a run of it goes in through a small buffer,
        // without the sequence checks.
        constexpr std::size_t kChunk = 64;
        char16_t chunk[kChunk];
        std::size_t count = 0;
        while (i < bytes.size() && static_cast<uint8_t>(bytes[i]) < kFirstNonAscii) {
            chunk[count++] = static_cast<char16_t>(bytes[i++]);
            if (count == kChunk) {
                out.append(chunk, count);
                count = 0;
            }
        }
        out.append(chunk, count);
        if (i == bytes.size()) {
            break;
        }
        const auto lead = static_cast<uint8_t>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            // The smallest value that needs this length. It exposes overlong forms: C0 80 decodes
            // to 0, below 0x80, and is rejected.
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        bool valid = true;
        // Counts the lead and the continuation bytes accepted so far. In E2 82 41 it stops at 2,
        // so one U+FFFD replaces E2 82 and 41 is then read as "A".
        int consumed = 1;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= bytes.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<uint8_t>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
            ++consumed;
        }
        // A complete sequence can still be invalid: ED A0 80 decodes to the surrogate D800 and
        // becomes a single U+FFFD for its three bytes.
        if (!valid || cp < minimum || cp > kMaxCodePoint || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf16(out, kReplacement);
            i += static_cast<std::size_t>(consumed);
            continue;
        }
        AppendUtf16(out, cp);
        i += static_cast<std::size_t>(consumed);
    }
}

std::u16string ToDecimal(long long value) {
    const std::string digits = std::to_string(value);
    // Digits and the minus sign are ASCII, so widening each char gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace platform
