#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "grid/GridCtrl.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "tests/support/FakePlatform.h"

namespace fake {

// What a test's grid holds: its counts, and the size every row and column
// gets (0 leaves the grid's own).
struct GridShape {
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t fixedRows = 1;
    int32_t fixedColumns = 1;
    int32_t rowHeight = 0;
    int32_t columnWidth = 0;
};

// Creates the grid's window in `parent` over `rect` and gives it the shape,
// failing the test where the grid refuses; on any platform, fake or Qt.
inline void LayOutGrid(grid::CGridCtrl& grid, platform::Window* parent, const platform::Rect& rect,
                       const GridShape& shape, uint32_t id = grid::kGridWindowId) {
    EXPECT_TRUE(grid.Create(rect, parent, id));
    EXPECT_TRUE(grid.SetRowCount(shape.rows));
    EXPECT_TRUE(grid.SetColumnCount(shape.columns));
    EXPECT_TRUE(grid.SetFixedRowCount(shape.fixedRows));
    EXPECT_TRUE(grid.SetFixedColumnCount(shape.fixedColumns));
    if (shape.rowHeight > 0) {
        for (int32_t row = 0; row < shape.rows; ++row) {
            grid.SetRowHeight(row, shape.rowHeight);
        }
    }
    if (shape.columnWidth > 0) {
        for (int32_t column = 0; column < shape.columns; ++column) {
            grid.SetColumnWidth(column, shape.columnWidth);
        }
    }
}

// A host window for a grid on a platform, with the host's sink. A test's
// fixture derives from it and declares its grid (and anything the grid
// records into) after it, so that the grid goes before its host.
template <class Platform, class Sink = platform::WindowSink>
struct GridHost {
    static constexpr platform::Rect kHostRect{0, 0, 800, 600};
    static constexpr uint32_t kHostId = 1;

    explicit GridHost(const platform::Rect& hostRect = kHostRect, uint32_t style = 0)
        : host(platform.CreateChildWindow(sink, nullptr, hostRect, style, kHostId)) {}
    GridHost(const GridHost&) = delete;
    GridHost& operator=(const GridHost&) = delete;

    Platform platform;
    Sink sink;
    std::unique_ptr<platform::Window> host;
};

// A host's sink that records the codes of the notifications it gets and
// answers each with the reply a test set for its code, else 0.
class ReplyingSink : public platform::WindowSink {
  public:
    intptr_t OnNotify(uint32_t /*id*/, const platform::NMHDR& header) override {
        codes.push_back(header.code);
        const auto reply = replies.find(header.code);
        return reply != replies.end() ? reply->second : 0;
    }
    bool Sent(int32_t code) const {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    std::vector<int32_t> codes;
    std::map<int32_t, intptr_t> replies;
};

template <class Sink = platform::WindowSink>
using FakeGridHost = GridHost<FakePlatform, Sink>;

}  // namespace fake
