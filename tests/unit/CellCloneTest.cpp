// A cell's clone keeps everything the cell holds, as stored, and its kind.

#include <gtest/gtest.h>

#include <memory>

#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/TextFormat.h"

namespace {

using grid::CGridCell;
using grid::CGridCellBase;
using grid::CGridCellCheck;
using grid::CGridCellCombo;

constexpr platform::COLORREF kBack = 0x00FDF3A7;
constexpr platform::COLORREF kFore = 0x00102030;
constexpr int32_t kHeavy = 800;
constexpr uint32_t kMargin = 7;
constexpr intptr_t kData = 42;

// Gives text, state, format, colours, margin, data and font values that a new cell does not have,
// so a clone that lost one of them would differ from its original. The text is longer than ten
// units, the most a CellText keeps inline, so cloning also covers a text on the heap.
void Fill(CGridCell& cell) {
    cell.SetText(u"a text longer than the inline room");
    cell.SetState(grid::StateModified | grid::StateReadOnly);
    cell.SetFormat(platform::DT_RIGHT);
    cell.SetBackColor(kBack);
    cell.SetTextColor(kFore);
    cell.SetMargin(kMargin);
    cell.SetData(kData);
    platform::LOGFONT font{};
    font.lfWeight = kHeavy;
    cell.SetFont(&font);
}

void ExpectSameAttributes(const CGridCellBase& copy, const CGridCellBase& original) {
    EXPECT_EQ(copy.GetRuntimeClass(), original.GetRuntimeClass());
    EXPECT_EQ(copy.GetText(), original.GetText());
    EXPECT_EQ(copy.GetState(), original.GetState());
    EXPECT_EQ(copy.GetFormat(), original.GetFormat());
    EXPECT_EQ(copy.GetBackColor(), original.GetBackColor());
    EXPECT_EQ(copy.GetTextColor(), original.GetTextColor());
    EXPECT_EQ(copy.GetMargin(), original.GetMargin());
    EXPECT_EQ(copy.GetData(), original.GetData());
    // Fatal, because the next line reads through GetFont(), which is null for a cell that has
    // neither a font of its own nor a grid. It leaves only this helper; the caller's loop goes on
    // with the next kind.
    ASSERT_FALSE(copy.UsesDefaultFont());
    EXPECT_EQ(copy.GetFont()->lfWeight, kHeavy);
    // Its own font, not a borrowed one.
    EXPECT_NE(copy.GetFont(), original.GetFont());
}

TEST(CellClone, KeepsEveryAttributeOfEachKind) {
    CGridCell text;
    Fill(text);
    CGridCellCheck check;
    Fill(check);
    check.SetCheck(true);
    CGridCellCombo list;
    Fill(list);
    list.SetChoiceList({u"Wait", u"If"});
    list.SetListStyle(platform::CBS_DROPDOWN);

    for (const CGridCell* original :
         {static_cast<const CGridCell*>(&text), static_cast<const CGridCell*>(&check),
          static_cast<const CGridCell*>(&list)}) {
        SCOPED_TRACE(original->GetRuntimeClass()->className);
        // Called through a CGridCell pointer, so the kind of the copy has to come from the object
        // itself.
        const std::unique_ptr<CGridCellBase> copy = original->Clone();
        ASSERT_NE(copy, nullptr);
        ExpectSameAttributes(*copy, *original);
    }
    // Casting to a reference throws on a wrong kind, which fails the test. The temporary clone
    // lives until the end of the statement, after GetCheck() has been read.
    EXPECT_TRUE(dynamic_cast<CGridCellCheck&>(*check.Clone()).GetCheck());
    const std::unique_ptr<CGridCellBase> listCopy = list.Clone();
    const auto& copiedList = dynamic_cast<const CGridCellCombo&>(*listCopy);
    EXPECT_EQ(copiedList.GetChoiceList(), list.GetChoiceList());
    EXPECT_EQ(copiedList.GetListStyle(), platform::CBS_DROPDOWN);
}

// A default stays a default, so the copy follows its default cell as the original did.
TEST(CellClone, KeepsDefaultMarkersAsStored) {
    CGridCell cell;
    const std::unique_ptr<CGridCellBase> copy = cell.Clone();
    const auto& plain = dynamic_cast<const CGridCell&>(*copy);
    // Compared as stored: without a grid GetFormat() gives 0 for both cells and would hide a lost
    // marker.
    EXPECT_EQ(plain.StoredFormat(), cell.StoredFormat());
    EXPECT_TRUE(plain.UsesDefaultFont());
    EXPECT_EQ(plain.GetBackColor(), platform::kDefaultColor);
}

}  // namespace
