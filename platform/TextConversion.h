#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The same, appended to what `out` holds.
void AppendUtf8(std::string& out, std::u16string_view text);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view bytes);
// The same, appended to what `out` holds. A sequence ends at any byte below
// 0x80, so text split at such bytes decodes piece by piece as it does whole.
void AppendFromUtf8(std::u16string& out, std::string_view bytes);
// Decimal text of an integer, as UTF-16.
std::u16string ToDecimal(long long value);

}  // namespace platform
