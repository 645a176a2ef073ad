#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/Color.h"

namespace sheet {

// What choosing a category does to its row.
struct CategoryRule {
    std::u16string_view name;
    platform::COLORREF colour;
    // The types column 4 offers; none makes it a plain text cell.
    std::vector<std::u16string_view> types;
    // "Variables" puts "0" into the first two value columns.
    bool seedsVariableValues;
};

// The row colour of a text that names no category.
inline constexpr platform::COLORREF kUncategorisedColour = 0x00FFFFFF;
// The columns a "Variables" row starts with "0" in.
inline constexpr int kVariableValueColumns[] = {6, 9};
inline constexpr std::u16string_view kVariableSeed = u"0";

// The six categories, in list order.
std::span<const CategoryRule> CategoryRules();
const CategoryRule* FindCategoryRule(std::u16string_view text);
std::vector<std::u16string> CategoryNames();

// The variants column 5 offers for a type of a category; null when the pair
// leaves column 5 a plain cell.
const std::vector<std::u16string_view>* FindTypeVariants(std::u16string_view category,
                                                         std::u16string_view type);
// Whether type edits in rows of this category lay out column 5.
bool CategoryHasTypeRules(std::u16string_view category);

std::vector<std::u16string> ToStrings(const std::vector<std::u16string_view>& views);

}  // namespace sheet
