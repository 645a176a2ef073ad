// A bar that shows its kept picture must look exactly like a plain QScrollBar
// in the same state, and must draw afresh whenever that state changes.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <functional>
#include <vector>

#include "platform/qt/CachedScrollBar.h"

namespace {

using platform::qt::CachedScrollBar;

constexpr int kLength = 300;
constexpr int kThickness = 16;

// Gives both bars the same state. With a page of 100 and a value of 250 in 0 to 1000, the handle
// lies clear of both ends, so a new value, range or page shows in the picture.
void Configure(QScrollBar& bar, Qt::Orientation orientation) {
    bar.resize(orientation == Qt::Vertical ? QSize(kThickness, kLength)
                                           : QSize(kLength, kThickness));
    bar.setRange(0, 1000);
    bar.setPageStep(100);
    bar.setValue(250);
}

// Grabbing makes the widget paint at once. Both pictures are brought to one format so that
// comparing them compares pixels.
QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Takes the base class, so that the very same change is made to the plain bar and the cached one.
struct Change {
    const char* name;
    std::function<void(QScrollBar&)> apply;
};

TEST(CachedScrollBarTest, ShowsWhatAPlainBarShowsBeforeAndAfterEachChange) {
    const std::vector<Change> changes{
        {"value", [](QScrollBar& bar) { bar.setValue(600); }},
        {"range", [](QScrollBar& bar) { bar.setRange(0, 5000); }},
        {"page", [](QScrollBar& bar) { bar.setPageStep(400); }},
        {"length", [](QScrollBar& bar) { bar.resize(bar.width() + 20, bar.height() + 20); }},
        {"disabled", [](QScrollBar& bar) { bar.setEnabled(false); }},
    };
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            QScrollBar plain(orientation);
            CachedScrollBar cached(orientation, nullptr);
            Configure(plain, orientation);
            Configure(cached, orientation);

            // The first paint has no picture to reuse. LastPaintReused tells of the latest paint
            // only, so it is read right after each grab of the cached bar.
            const QImage first = Picture(cached);
            EXPECT_FALSE(cached.LastPaintReused());
            EXPECT_EQ(first, Picture(plain));
            EXPECT_EQ(Picture(cached), first);
            EXPECT_TRUE(cached.LastPaintReused());

            change.apply(plain);
            change.apply(cached);
            const QImage changed = Picture(cached);
            EXPECT_FALSE(cached.LastPaintReused());
            EXPECT_EQ(changed, Picture(plain));
            // Without a visible difference, a stale picture would also match the plain bar and the
            // check above would prove nothing.
            EXPECT_NE(changed, first);
        }
    }
}

}  // namespace
