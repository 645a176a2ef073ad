// The fake platform's windows own their children as toolkit widgets do: a
// destroyed window's children go once the current event is over, and an
// in-place editor among them deletes itself then.

#include <gtest/gtest.h>

#include <memory>

#include "grid/GridCtrl.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostedGrid.h"

namespace {

constexpr platform::Rect kRect{0, 0, 300, 200};

struct HostedGrid : fake::FakeGridHost<> {
    HostedGrid() : GridHost(kRect, platform::WS_VISIBLE) {
        grid = std::make_unique<grid::CGridCtrl>();
        fake::LayOutGrid(*grid, host.get(), kRect, {.rows = 4, .columns = 4});
        grid->SetFocusedCell(1, 1);
        grid->OnChar(u'x', 1, 0);
    }

    std::unique_ptr<grid::CGridCtrl> grid;
};

TEST(FakeWindowOwnership, AnEditorOpenWhenItsGridGoesGoesAfterTheEvent) {
    HostedGrid g;
    ASSERT_EQ(g.platform.Edits().size(), 1u);
    g.grid.reset();
    // Still there for the rest of the event, as a widget deleted later is.
    EXPECT_EQ(g.platform.Edits().size(), 1u);
    EXPECT_EQ(g.platform.DeliverDeferredDeletes(), 1);
    EXPECT_TRUE(g.platform.Edits().empty());
}

TEST(FakeWindowOwnership, DestroyingAHostTakesItsGridWindowAndTheGridsEditor) {
    HostedGrid g;
    g.host->DestroyWindow();
    EXPECT_TRUE(g.grid->HasLiveWindow());
    g.platform.DeliverDeferredDeletes();
    EXPECT_FALSE(g.grid->HasLiveWindow());
    EXPECT_TRUE(g.platform.Edits().empty());
    EXPECT_FALSE(g.grid->GetCell(1, 1)->IsEditing());
}

TEST(FakeWindowOwnership, AnEditorThatEndedOnItsOwnIsNotDestroyedAgain) {
    HostedGrid g;
    g.platform.LastEdit()->DestroyWindow();
    ASSERT_TRUE(g.platform.Edits().empty());
    g.grid.reset();
    EXPECT_EQ(g.platform.DeliverDeferredDeletes(), 0);
}

}  // namespace
