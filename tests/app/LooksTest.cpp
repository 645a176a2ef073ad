#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "app/ColourContrast.h"
#include "app/Commands.h"
#include "app/Looks.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/qt/QtConvert.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using Looks = AppFixture;
namespace cmd = app::cmd;

const uint32_t kAllLooks[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219};

TEST_F(Looks, AFirstStartShowsOffice2007Blue) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Window().CurrentLook(), cmd::LookOffice2007Blue);
    EXPECT_TRUE(Checked(cmd::LookOffice2007Blue));
    EXPECT_EQ(QSettings().value(QStringLiteral("ApplicationLook")).toUInt(), 215u);
}

TEST_F(Looks, EachLookAppliesAtOnceWithOneRadioMarkAndIsWritten) {
    ASSERT_TRUE(Start());
    // The sheet of a document in a tab behind follows as well.
    sheet::CTabulaGrid* grid = Docs().ActiveDocument()->View().Grid();
    Docs().NewDocument();
    for (uint32_t look : kAllLooks) {
        SCOPED_TRACE(look);
        Window().Commands().Run(look);
        EXPECT_EQ(Window().CurrentLook(), look);
        for (uint32_t other : kAllLooks) {
            EXPECT_EQ(Checked(other), other == look) << other;
        }
        EXPECT_EQ(QSettings().value(QStringLiteral("ApplicationLook")).toUInt(), look);
        const app::Look& expected = app::LookFor(look);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), expected.window);
        EXPECT_EQ(QApplication::style()->name().toLower(),
                  QString::fromLatin1(expected.styleName).toLower());
        // The sheet follows: its cells, its headings.
        EXPECT_EQ(grid->GetDefaultCell(false, false)->GetBackColor(),
                  platform::qt::FromQColor(expected.base));
        EXPECT_EQ(grid->GetDefaultCell(true, false)->GetBackColor(),
                  platform::qt::FromQColor(expected.button));
        EXPECT_EQ(grid->GetDefaultCell(false, true)->GetTextColor(),
                  platform::qt::FromQColor(expected.text));
    }
}

TEST_F(Looks, EveryLookIsDistinct) {
    for (uint32_t a : kAllLooks) {
        for (uint32_t b : kAllLooks) {
            if (a < b) {
                EXPECT_NE(app::StyleSheetOf(app::LookFor(a)) + app::LookFor(a).window.name(),
                          app::StyleSheetOf(app::LookFor(b)) + app::LookFor(b).window.name())
                    << a << " " << b;
            }
        }
    }
}

TEST_F(Looks, TheBlackLookKeepsTextReadable) {
    const app::Look& black = app::LookFor(cmd::LookOffice2007Black);
    auto contrast = [](const QColor& a, const QColor& b) {
        return std::abs(a.lightness() - b.lightness());
    };
    constexpr int kReadable = 100;
    EXPECT_LT(black.window.lightness(), 128);
    EXPECT_GE(contrast(black.window, black.windowText), kReadable);
    EXPECT_GE(contrast(black.base, black.text), kReadable);
    EXPECT_GE(contrast(black.button, black.buttonText), kReadable);
    EXPECT_GE(contrast(black.tabRow, black.tabRowText), kReadable);
    EXPECT_GE(contrast(black.panelTop, black.panelText), kReadable);
    EXPECT_GE(contrast(black.statusBar, black.statusText), kReadable);
    EXPECT_GE(contrast(black.captionBar, black.captionText), kReadable);
    EXPECT_GE(contrast(black.highlight, black.highlightedText), kReadable);
}

TEST_F(Looks, ContrastFollowsTheWcagFormula) {
    struct Case {
        const char* a;
        const char* b;
        double ratio;
    } const cases[] = {
        {"#000000", "#FFFFFF", 21.0}, {"#FFFFFF", "#000000", 21.0}, {"#777777", "#777777", 1.0},
        {"#767676", "#FFFFFF", 4.54}, {"#949494", "#FFFFFF", 3.03}, {"#0000FF", "#FFFFFF", 8.59},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(
            app::ContrastRatio(QColor(QString::fromLatin1(c.a)), QColor(QString::fromLatin1(c.b))),
            c.ratio, 0.01)
            << c.a << " on " << c.b;
    }
}

// What the style is given to draw a scroll bar as it stands.
QStyleOptionSlider OptionOf(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal) {
        option.state |= QStyle::State_Horizontal;
    }
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return option;
}

// The sheet's scroll bars as drawn: the thumb's colour against the track's
// beside it, in the middle of each.
TEST_F(Looks, EveryLookDrawsTheScrollBarThumbWellApartFromItsTrack) {
    ASSERT_TRUE(Start());
    const QList<QScrollBar*> bars =
        Docs().ActiveDocument()->SheetWidget()->findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    for (uint32_t look : kAllLooks) {
        Window().Commands().Run(look);
        Settle();
        for (QScrollBar* bar : bars) {
            SCOPED_TRACE(testing::Message()
                         << look << (bar->orientation() == Qt::Horizontal ? " across" : " down"));
            ASSERT_TRUE(bar->isVisible());
            const QImage image = bar->grab().toImage();
            const QStyleOptionSlider option = OptionOf(*bar);
            auto centre = [&](QStyle::SubControl part) {
                return bar->style()
                    ->subControlRect(QStyle::CC_ScrollBar, &option, part, bar)
                    .center();
            };
            const QRect after = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                             QStyle::SC_ScrollBarAddPage, bar);
            const QColor thumb = image.pixelColor(centre(QStyle::SC_ScrollBarSlider));
            const QColor track = image.pixelColor(
                after.isEmpty() ? centre(QStyle::SC_ScrollBarSubPage) : after.center());
            EXPECT_GE(app::ContrastRatio(thumb, track), app::kControlContrast)
                << thumb.name().toStdString() << " on " << track.name().toStdString();
        }
    }
}

TEST_F(Looks, TheChosenLookSurvivesARestart) {
    ASSERT_TRUE(Start());
    Window().Commands().Run(cmd::LookWindows7);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Window().CurrentLook(), cmd::LookWindows7);
    EXPECT_TRUE(Checked(cmd::LookWindows7));
    EXPECT_TRUE(app::LookFor(cmd::LookWindows7).flat);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              app::LookFor(cmd::LookWindows7).window);
}

TEST_F(Looks, OutOfRangeValuesFallBackToTheDefault) {
    for (uint32_t value : {0u, 204u, 211u, 214u, 220u, 99999u}) {
        EXPECT_FALSE(app::IsKnownLook(value)) << value;
        EXPECT_EQ(app::LookFor(value).id, app::kDefaultLook) << value;
    }
}

// A command's tip stands in the status bar alone: the pane it covers stays
// hidden while the status bar lays itself out again for the new look.
TEST_F(Looks, ATipShownAsTheLookChangesKeepsThePaneItCoversHidden) {
    ASSERT_TRUE(Start());
    QStatusBar* bar = Window().statusBar();
    QLabel* pane = Window().StatusPane(0);
    ASSERT_NE(pane, nullptr);
    for (uint32_t look : kAllLooks) {
        SCOPED_TRACE(look);
        Window().Commands().Run(look);
        // The mouse rests on a ribbon button before the new look has settled.
        bar->showMessage(QStringLiteral("Manage the open windows"));
        Settle();
        Settle();
        EXPECT_FALSE(pane->isVisible());
        bar->clearMessage();
        Settle();
        EXPECT_TRUE(pane->isVisible());
    }
}

}  // namespace
}  // namespace apptest
