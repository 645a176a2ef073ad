#pragma once

#include <array>
#include <string_view>

namespace sheet {

// Headings of the context columns 4 to 11; an empty view leaves a heading blank.
using ContextHeadingTexts = std::array<std::u16string_view, 8>;

// The headings for a row with this category, type and variant.
ContextHeadingTexts ContextHeadingsFor(std::u16string_view category, std::u16string_view type,
                                       std::u16string_view variant);

}  // namespace sheet
