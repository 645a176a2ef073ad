#pragma once

#include <cstdint>
#include <string_view>

namespace sheet {

// The statement sheet's shape and its fixed columns.
inline constexpr int32_t kSheetColumnCount = 13;
inline constexpr int32_t kSheetRowCount = 90;

inline constexpr int32_t kLineNumberColumn = 0;
inline constexpr int32_t kEnableColumn = 1;
inline constexpr int32_t kLabelColumn = 2;
inline constexpr int32_t kCategoryColumn = 3;
inline constexpr int32_t kTypeColumn = 4;
inline constexpr int32_t kVariantColumn = 5;
inline constexpr int32_t kFirstParameterColumn = 5;
inline constexpr int32_t kCommentColumn = 12;
inline constexpr int32_t kHeadingRow = 0;

inline constexpr int32_t kLineNumberWidth = 40;
inline constexpr int32_t kEnableWidth = 23;
inline constexpr int32_t kCommentWidth = 500;
// Line numbers and headings are drawn this heavy.
inline constexpr int32_t kHeadingFontWeight = 800;
// The drop-down list style of the category cells.
inline constexpr uint32_t kCategoryListStyle = 3;

inline constexpr std::u16string_view kLineNumberHeading = u"Line#";
inline constexpr std::u16string_view kEnableHeading = u"En";
inline constexpr std::u16string_view kLabelHeading = u"Label";
inline constexpr std::u16string_view kCategoryHeading = u"Category";
inline constexpr std::u16string_view kCommentHeading = u"Comment";

}  // namespace sheet
