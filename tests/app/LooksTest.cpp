/*
 * Takes the program through its looks and checks what has to follow: the stored setting, the menu
 * marks, the palette, the style and the sheet's cells. Contrast is measured in two ways, from the
 * colours a look declares and from the pixels of grabbed widgets, because a declared colour need
 * not be the one drawn. The pixel tests switch the look, let the layout settle and only then grab.
 * TextSamples collects the pictures, TextIn finds the text and background colour in each, and
 * ContrastRatio judges the pair. Tests that use the window call Start first; those that only read
 * a look's colours run without it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/ColourContrast.h"
#include "app/Commands.h"
#include "app/FocusRingStyle.h"
#include "app/Looks.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/qt/QtConvert.h"
#include "sheet/TabulaGrid.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using Looks = AppFixture;
namespace cmd = app::cmd;

// The loops below cover just these ids, so a new look must be added here to be tested. The gap
// from 211 to 214 is real: those values are not looks.
const uint32_t kAllLooks[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219};

TEST_F(Looks, AFirstStartShowsOffice2007Blue) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Window().CurrentLook(), cmd::LookOffice2007Blue);
    EXPECT_TRUE(Checked(cmd::LookOffice2007Blue));
    // The default is written at the first start, although the user has chosen nothing yet.
    EXPECT_EQ(QSettings().value(QStringLiteral("ApplicationLook")).toUInt(), 215u);
}

TEST_F(Looks, EachLookAppliesAtOnceWithOneRadioMarkAndIsWritten) {
    ASSERT_TRUE(Start());
    // The sheet of a document in a tab behind follows as well.
    sheet::CTabulaGrid* grid = Docs().ActiveDocument()->View().Grid();
    // The grid was fetched before this, so it now belongs to the document behind and no longer to
    // the active one.
    Docs().NewDocument();
    for (uint32_t look : kAllLooks) {
        SCOPED_TRACE(look);
        Window().Commands().Run(look);
        EXPECT_EQ(Window().CurrentLook(), look);
        // Goes through all the marks, so an old one that stayed on fails as surely as a new one
        // that is missing.
        for (uint32_t other : kAllLooks) {
            EXPECT_EQ(Checked(other), other == look) << other;
        }
        EXPECT_EQ(QSettings().value(QStringLiteral("ApplicationLook")).toUInt(), look);
        const app::Look& expected = app::LookFor(look);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), expected.window);
        // The application's style has to be the one that draws the focus ring, with the look's own
        // style as its base; a plain style set directly would give null here.
        const auto* style = dynamic_cast<const app::FocusRingStyle*>(QApplication::style());
        ASSERT_NE(style, nullptr);
        // Compared in lower case, so a difference in the spelling of a style's name does not
        // count.
        EXPECT_EQ(style->BaseName().toLower(), QString::fromLatin1(expected.styleName).toLower());
        EXPECT_EQ(style->RingColour(), expected.focusRing);
        // The sheet follows: its cells, its headings.
        EXPECT_EQ(grid->GetDefaultCell(false, false)->GetBackColor(),
                  platform::qt::FromQColor(expected.base));
        // Headings take the look's button colour as their ground, while ordinary cells take its
        // base colour.
        EXPECT_EQ(grid->GetDefaultCell(true, false)->GetBackColor(),
                  platform::qt::FromQColor(expected.button));
        EXPECT_EQ(grid->GetDefaultCell(false, true)->GetTextColor(),
                  platform::qt::FromQColor(expected.text));
    }
}

TEST_F(Looks, EveryLookIsDistinct) {
    for (uint32_t a : kAllLooks) {
        for (uint32_t b : kAllLooks) {
            // Takes each pair once and never a look with itself: 11 looks give 55 pairs.
            if (a < b) {
                // The window colour is added to the style sheet, so two looks sharing one sheet
                // still count as distinct when their windows differ.
                EXPECT_NE(app::StyleSheetOf(app::LookFor(a)) + app::LookFor(a).window.name(),
                          app::StyleSheetOf(app::LookFor(b)) + app::LookFor(b).window.name())
                    << a << " " << b;
            }
        }
    }
}

TEST_F(Looks, TheBlackLookKeepsTextReadable) {
    const app::Look& black = app::LookFor(cmd::LookOffice2007Black);
    // A rough measure on Qt's lightness scale of 0 to 255, independent of the WCAG ratio used in
    // the other tests. It takes no account of hue.
    auto contrast = [](const QColor& a, const QColor& b) {
        return std::abs(a.lightness() - b.lightness());
    };
    // Lightness 40 against 200 differs by 160 and passes; 80 against 150 differs by 70 and fails.
    constexpr int kReadable = 100;
    // Makes sure that the look is dark at all: its window lies in the lower half of the scale.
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

// Every text of every look on what it is drawn on, from the look's colours.
// Greyed (disabled) texts are left out, as WCAG leaves them out.
TEST_F(Looks, EveryTextOfEveryLookStandsOutFromItsBackground) {
    // Holds pointers to members of Look and not colours, so one table serves every look.
    struct Pair {
        const char* where;
        QColor app::Look::*text;
        QColor app::Look::*background;
    };
    using L = app::Look;
    // Where a panel's colour runs from top to bottom, its text is listed against both ends, since
    // it may stand out from one and not from the other.
    const Pair pairs[] = {
        {"dialog text and the menu bar", &L::windowText, &L::window},
        {"button", &L::buttonText, &L::button},
        {"field and sheet cell", &L::text, &L::base},
        {"menu item", &L::buttonText, &L::base},
        {"sheet heading", &L::text, &L::button},
        {"selection, chosen menu item", &L::highlightedText, &L::highlight},
        {"tooltip and key tip", &L::toolTipText, &L::toolTipBase},
        {"ribbon tab row", &L::tabRowText, &L::tabRow},
        {"chosen ribbon tab", &L::panelText, &L::tabSelected},
        {"ribbon label, top of the panel", &L::panelText, &L::panelTop},
        {"ribbon label, bottom of the panel", &L::panelText, &L::panelBottom},
        {"panel title, top of the panel", &L::panelTitle, &L::panelTop},
        {"panel title, bottom of the panel", &L::panelTitle, &L::panelBottom},
        {"ribbon label under the mouse", &L::hoverText, &L::hover},
        {"ribbon label pressed", &L::hoverText, &L::pressed},
        {"application button", &L::appButtonText, &L::appButton},
        {"application button under the mouse", &L::appButtonText, &L::appButtonHover},
        {"status bar", &L::statusText, &L::statusBar},
        {"caption bar", &L::captionText, &L::captionBar},
    };
    for (uint32_t id : kAllLooks) {
        const app::Look& look = app::LookFor(id);
        for (const Pair& pair : pairs) {
            // The member pointer is read from the pair first and then applied to the look, so no
            // brackets are needed.
            const QColor& text = look.*pair.text;
            const QColor& background = look.*pair.background;
            EXPECT_GE(app::ContrastRatio(text, background), app::kTextContrast)
                << id << " " << pair.where << ": " << text.name().toStdString() << " on "
                << background.name().toStdString();
        }
    }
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
        // The expected ratios are rounded to two decimals, so the comparison allows 0.01.
        EXPECT_NEAR(
            app::ContrastRatio(QColor(QString::fromLatin1(c.a)), QColor(QString::fromLatin1(c.b))),
            c.ratio, 0.01)
            << c.a << " on " << c.b;
    }
}

// What the style is given to draw a scroll bar as it stands.
QStyleOptionSlider OptionOf(const QScrollBar& bar) {
    // QScrollBar's own function for filling this option is protected, so the fields are copied by
    // hand. The style works out the thumb's place from them; a wrong range or position would put
    // the sampled points elsewhere than the drawn parts.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    // Styles read the direction from this flag as well as from the orientation, so both must
    // agree.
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
    // The bars are fetched once and used for all the looks, so a look change has to keep the same
    // widgets.
    const QList<QScrollBar*> bars =
        Docs().ActiveDocument()->SheetWidget()->findChildren<QScrollBar*>();
    // One bar across and one down; with fewer the loop would pass without having measured both.
    ASSERT_EQ(bars.size(), 2);
    for (uint32_t look : kAllLooks) {
        Window().Commands().Run(look);
        Settle();
        for (QScrollBar* bar : bars) {
            SCOPED_TRACE(testing::Message()
                         << look << (bar->orientation() == Qt::Horizontal ? " across" : " down"));
            ASSERT_TRUE(bar->isVisible());
            const QImage image = bar->grab().toImage();
            // Built anew for each look and bar, because the sizes of the parts depend on the style
            // now in force.
            const QStyleOptionSlider option = OptionOf(*bar);
            auto centre = [&](QStyle::SubControl part) {
                return bar->style()
                    ->subControlRect(QStyle::CC_ScrollBar, &option, part, bar)
                    .center();
            };
            // The part of the track after the thumb. It is empty when the thumb stands at the end,
            // and the part before the thumb is then sampled instead.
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

// What an area of a picture shows: its most common colour taken as the
// background, and the pixel that stands out most from it as the text.
struct DrawnText {
    QColor text;
    QColor background;
};

// Counts every colour in the area, takes the most frequent as the background, then looks for the
// colour with the highest contrast to it. This needs an area where the background covers more
// pixels than any other single colour, and where no icon or frame stands out more than the text.
DrawnText TextIn(const QImage& image, const QRect& area) {
    // Cut to the picture, since reading a pixel outside it is not valid.
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    DrawnText drawn;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            drawn.background = QColor::fromRgb(it.key());
        }
    }
    // Starts from the background itself, with a ratio of 1, so an area without text gives 1 and
    // fails the caller's check instead of passing unseen.
    drawn.text = drawn.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor colour = QColor::fromRgb(it.key());
        // The edges of letters are blended with the background, so the colour furthest from it
        // comes closest to the text's real one.
        if (app::ContrastRatio(colour, drawn.background) >
            app::ContrastRatio(drawn.text, drawn.background)) {
            drawn.text = colour;
        }
    }
    return drawn;
}

constexpr QSize kWideWindow(1280, 800);
constexpr int kLayoutRounds = 3;

// A sheet cell with a text in it, selected, and one below it unselected.
constexpr int kSelectedRow = 2;
// The test that takes the samples writes a text in this column at kSelectedRow and in the row
// below, and TextSamples reads both places.
constexpr int kTextColumn = 2;

// A piece of the window with text on it, as Qt draws it.
struct Sample {
    std::string where;
    QImage image;
};

// Where each kind of text shows, as the user sees the window: menus, ribbon,
// document tabs, sheet, status bar and caption bar. The areas leave out the
// icons, boxes and arrows beside the text.
std::vector<Sample> TextSamples(app::MainWindow& window) {
    std::vector<Sample> samples;
    // Through the window, so that parts drawn transparent show what lies below.
    const auto add = [&samples](const std::string& where, QWidget* widget, const QRect& area) {
        // Records the failure and goes on, so one missing part does not keep the others from being
        // measured.
        if (widget == nullptr || !widget->isVisible()) {
            ADD_FAILURE() << where << " is not shown";
            return;
        }
        QWidget* top = widget->window();
        // The area comes in the widget's own coordinates and is moved into the window's: (3, 3) in
        // a button at (100, 20) becomes (103, 23), with the size unchanged.
        const QRect inTop(widget->mapTo(top, area.topLeft()), area.size());
        samples.push_back({where, top->grab(inTop).toImage()});
    };
    // kInset trims frames, kArrowRoom leaves out a menu arrow at the right, and kGap is the space
    // between an icon or box and its text.
    constexpr int kInset = 3;
    constexpr int kArrowRoom = 18;
    constexpr int kGap = 6;

    QMenuBar* bar = window.menuBar();
    add("menu bar", bar, bar->actionGeometry(bar->actions().constFirst()));
    QMenu* file = bar->actions().constFirst()->menu();
    // popup returns at once, where exec would wait for the user. The events are then processed so
    // that the menu is laid out and shown before it is grabbed.
    file->popup(bar->mapToGlobal(QPoint(0, bar->height())));
    QApplication::processEvents();
    for (QAction* item : file->actions()) {
        // Takes the first enabled item without an icon, as an icon's pixels could be mistaken for
        // the text; one item stands for the rest.
        if (!item->isSeparator() && item->isEnabled() && item->icon().isNull()) {
            add("menu item " + item->text().toStdString(), file, file->actionGeometry(item));
            break;
        }
    }
    file->hide();

    auto* appButton = window.findChild<QToolButton*>(QStringLiteral("RibbonAppButton"));
    add("application button", appButton,
        appButton->rect().adjusted(kInset, kInset, -kArrowRoom, -kInset));
    for (auto* button :
         window.findChild<QWidget*>(QStringLiteral("RibbonTabRow"))->findChildren<QToolButton*>()) {
        // A button may carry a text that it does not draw; with only its icon showing there is
        // nothing to measure.
        const bool iconOnly =
            button->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull();
        if (button != appButton && !button->text().isEmpty() && !iconOnly && button->isVisible()) {
            // A button with a menu loses 18 pixels at the right for its arrow, others only the 3
            // of the frame.
            add("ribbon tab row " + button->text().toStdString(), button,
                button->rect().adjusted(
                    kInset, kInset, button->menu() != nullptr ? -kArrowRoom : -kInset, -kInset));
        }
    }
    for (auto* title : window.findChildren<QLabel*>(QStringLiteral("RibbonPanelTitle"))) {
        add("panel title " + title->text().toStdString(), title, title->rect());
    }
    for (QWidget* panel : window.findChildren<QWidget*>(QStringLiteral("RibbonPanel"))) {
        for (auto* button : panel->findChildren<QToolButton*>()) {
            // A panel's collapsed-form button stays hidden while the panel has room.
            if (!button->isEnabled() || button->text().isEmpty() || button->isHidden()) {
                continue;
            }
            // The icon is cut away on the side where it stands. With the text under a 32 pixel
            // icon the top 38 rows go; with the text beside it, the left 38 columns.
            const QSize icon = button->iconSize();
            const QRect area =
                button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon
                    ? button->rect().adjusted(kInset, icon.height() + kGap, -kArrowRoom, -kInset)
                    : button->rect().adjusted(icon.width() + kGap, kInset, -kInset, -kInset);
            add("ribbon button " + button->text().toStdString(), button, area);
        }
        for (auto* box : panel->findChildren<QCheckBox*>()) {
            // The width is asked of the style in force, because the size of the box can change
            // with the look.
            const int indicator =
                box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);
            add("ribbon check box " + box->text().toStdString(), box,
                box->rect().adjusted(indicator + kGap, 0, 0, 0));
        }
    }

    app::DocumentTabBar* tabs = window.findChild<app::DocumentTabBar*>();
    const QWidget* close = tabs->tabButton(0, QTabBar::RightSide);
    // The right edge is moved to stop 3 pixels short of the close button: with the tab's right at
    // 119 and the button's left at 100 the shift is 100 - 119 - 3 = -22, which gives 97. Without a
    // button only the frame is trimmed.
    add("document tab", tabs,
        tabs->tabRect(0).adjusted(kGap, kInset,
                                  close != nullptr
                                      ? close->geometry().left() - tabs->tabRect(0).right() - kInset
                                      : -kInset,
                                  -kInset));

    sheet::CTabulaGrid* grid = window.Docs().ActiveDocument()->View().Grid();
    QWidget* sheet = window.Docs().ActiveDocument()->SheetWidget();
    // Row 0 and column 0 are the headings; the other two cells are the selected one and the
    // unselected one below it. The caller must have filled and selected them, or they show no
    // text.
    const struct {
        const char* where;
        int row;
        int column;
    } cells[] = {{"sheet heading", 0, kTextColumn},
                 {"sheet row heading", kSelectedRow, 0},
                 {"selected sheet cell", kSelectedRow, kTextColumn},
                 {"sheet cell", kSelectedRow + 1, kTextColumn}};
    for (const auto& cell : cells) {
        platform::Rect rect;
        // The rectangle is then drawn in by one pixel on each side, to keep the lines between the
        // cells out of the sample.
        EXPECT_TRUE(grid->GetCellRect(cell.row, cell.column, rect));
        add(cell.where, sheet,
            QRect(QPoint(rect.left + 1, rect.top + 1), QPoint(rect.right - 1, rect.bottom - 1)));
    }

    add("status bar", window.StatusPane(0), window.StatusPane(0)->rect());
    auto* caption = window.findChild<QWidget*>(QStringLiteral("CaptionBar"));
    for (auto* label : caption->findChildren<QLabel*>()) {
        // An empty label has only its background to show and would fail as unreadable.
        if (!label->text().isEmpty()) {
            add("caption bar text", label, label->rect());
        }
    }
    auto* captionClose = caption->findChild<QToolButton*>(QStringLiteral("CaptionClose"));
    add("caption bar close button", captionClose, captionClose->rect());
    auto* options = caption->findChild<QWidget*>(QStringLiteral("CaptionOptions"));
    add("caption bar options button", options,
        options->rect().adjusted(kInset, kInset, -kInset, -kInset));
    return samples;
}

// The pairs that Qt draws from the style sheet and the palette, measured in
// the pixels: a colour the look declares but Qt does not use shows here.
TEST_F(Looks, EveryLookDrawsItsTextsReadably) {
    ASSERT_TRUE(Start());
    // Wide enough for every ribbon panel to show its labels.
    Window().resize(kWideWindow);
    sheet::CTabulaGrid* grid = Docs().ActiveDocument()->View().Grid();
    // Both cells need a text before sampling, since an empty one would measure a ratio of 1.
    grid->SetItemText(kSelectedRow, kTextColumn, u"Start");
    grid->SetItemText(kSelectedRow + 1, kTextColumn, u"Stop");
    grid->SetFocusedCell(kSelectedRow, kTextColumn);
    // First and last cell of the range are the same, so only this cell is selected and the one
    // below stays plain.
    grid->SelectCellRange({kSelectedRow, kTextColumn, kSelectedRow, kTextColumn});
    for (uint32_t look : kAllLooks) {
        Window().Commands().Run(look);
        // The ribbon lays itself out again over a few rounds after a look change.
        for (int round = 0; round < kLayoutRounds; ++round) {
            Settle();
        }
        // The samples are collected afresh for every look, because places and sizes shift with
        // fonts, frames and ribbon layout.
        for (const Sample& sample : TextSamples(Window())) {
            // The pictures are already cut to the text's area, so the whole of each is searched.
            const DrawnText drawn = TextIn(sample.image, sample.image.rect());
            EXPECT_GE(app::ContrastRatio(drawn.text, drawn.background), app::kTextContrast)
                << look << " " << sample.where << ": " << drawn.text.name().toStdString() << " on "
                << drawn.background.name().toStdString();
        }
    }
}

TEST_F(Looks, TheChosenLookSurvivesARestart) {
    ASSERT_TRUE(Start());
    Window().Commands().Run(cmd::LookWindows7);
    // Starts a second time with the settings the first run left; nothing chooses a look in
    // between, so it can only come from there.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Window().CurrentLook(), cmd::LookWindows7);
    EXPECT_TRUE(Checked(cmd::LookWindows7));
    EXPECT_TRUE(app::LookFor(cmd::LookWindows7).flat);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              app::LookFor(cmd::LookWindows7).window);
}

TEST_F(Looks, OutOfRangeValuesFallBackToTheDefault) {
    // The values lie just outside the known ids: below 205, at both ends of the gap between 210
    // and 215, and above 219, with 0 and a far larger one as extremes.
    for (uint32_t value : {0u, 204u, 211u, 214u, 220u, 99999u}) {
        EXPECT_FALSE(app::IsKnownLook(value)) << value;
        // LookFor gives a usable look for any number, so a damaged setting cannot leave the
        // program without one.
        EXPECT_EQ(app::LookFor(value).id, app::kDefaultLook) << value;
    }
}

// A command's tip stands in the status bar alone: the pane it covers stays
// hidden while the status bar lays itself out again for the new look.
TEST_F(Looks, ATipShownAsTheLookChangesKeepsThePaneItCoversHidden) {
    ASSERT_TRUE(Start());
    QStatusBar* bar = Window().statusBar();
    // The pane is fetched once, so it has to stay the same widget through every look change.
    QLabel* pane = Window().StatusPane(0);
    ASSERT_NE(pane, nullptr);
    for (uint32_t look : kAllLooks) {
        SCOPED_TRACE(look);
        Window().Commands().Run(look);
        // The mouse rests on a ribbon button before the new look has settled.
        bar->showMessage(QStringLiteral("Manage the open windows"));
        // Settles twice, so that layout work put off by the first round has also run before the
        // pane is checked.
        Settle();
        Settle();
        EXPECT_FALSE(pane->isVisible());
        // With the message gone the pane must come back, which shows it was only covered; it also
        // gives the next look a clean start.
        bar->clearMessage();
        Settle();
        EXPECT_TRUE(pane->isVisible());
    }
}

}  // namespace
}  // namespace apptest
