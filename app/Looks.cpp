/*
 * Builds the table of colour schemes and turns a chosen one into what Qt draws with. Each builder
 * starts from Classic and sets its own colours; Finished then raises the contrast of texts,
 * selection, focus ring and scroll bar, and AllLooks keeps the results for the life of the
 * program. LookFor hands out a finished entry. From it UseApplicationLook sets style, ring colour
 * and palette, UseSheetColours sets the selection frame and palette, and StyleSheetOf returns
 * style sheet text for the bars, tabs and ribbon, which the caller has to apply.
 */
#include "app/Looks.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "app/ColourContrast.h"
#include "app/Commands.h"
#include "app/FocusRingStyle.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPlatform.h"
#include "sheet/RowRules.h"

namespace app {

namespace {

// Takes text such as "#316AC5"; text that QColor cannot parse gives an invalid colour, with no
// error.
QColor C(const char* name) {
    return QColor(QString::fromLatin1(name));
}

// The common ground of all looks: black text on white fields, with one face colour for window,
// button and status bar. It leaves the tab row, selected tab, panel fills and border, hover,
// pressed and application button colours to the caller, so a new builder has to set each of them.
// Frame and focus ring start as the highlight, which suits a dark highlight; a look with a pale
// one should give both a darker colour.
Look Classic(uint32_t id, const char* style, const char* face, const char* highlight,
             const char* highlightText) {
    Look look;
    look.id = id;
    look.styleName = style;
    look.window = C(face);
    look.windowText = C("#000000");
    look.base = C("#FFFFFF");
    look.alternateBase = C(face);
    look.text = C("#000000");
    look.button = C(face);
    look.buttonText = C("#000000");
    look.highlight = C(highlight);
    look.highlightedText = C(highlightText);
    look.highlightFrame = look.highlight;
    look.focusRing = look.highlight;
    look.light = C("#FFFFFF");
    look.mid = C("#A0A0A0");
    look.dark = C("#808080");
    look.shadow = C("#404040");
    look.toolTipBase = C("#FFFFE1");
    look.toolTipText = C("#000000");
    look.captionBar = C("#FFFFE1");
    look.captionText = C("#000000");
    look.statusBar = C(face);
    look.statusText = C("#000000");
    look.panelText = C("#000000");
    look.panelTitle = C("#404040");
    look.tabRowText = C("#000000");
    look.appButtonText = C("#FFFFFF");
    look.hoverText = C("#000000");
    return look;
}

// The one look that asks for the "Windows" style; the others are drawn by Fusion. With flat set,
// StyleSheetOf fills the panels with panelTop alone, so both panel colours are kept equal.
Look Windows2000() {
    Look look = Classic(cmd::LookWindows2000, "Windows", "#D4D0C8", "#0A246A", "#FFFFFF");
    look.tabRow = C("#D4D0C8");
    look.tabSelected = C("#D4D0C8");
    look.panelTop = look.panelBottom = C("#D4D0C8");
    look.panelBorder = C("#808080");
    look.hover = C("#E4E2DC");
    look.pressed = C("#B8B4AC");
    look.appButton = C("#0A246A");
    look.flat = true;
    return look;
}

Look OfficeXP() {
    Look look = Classic(cmd::LookOfficeXP, "Fusion", "#EEEDE5", "#C1D2EE", "#000000");
    // Office XP frames its light highlight in its dark blue.
    look.highlightFrame = C("#316AC5");
    // Set separately from the frame, because Classic would leave the ring in the pale highlight
    // colour and WithVisibleFocus would then have to darken it a long way.
    look.focusRing = C("#316AC5");
    look.tabRow = C("#DBD8D1");
    look.tabSelected = C("#F7F6F1");
    look.panelTop = look.panelBottom = C("#F7F6F1");
    look.panelBorder = C("#A7A6AA");
    look.hover = C("#C1D2EE");
    look.pressed = C("#98B5E2");
    look.appButton = C("#316AC5");
    look.flat = true;
    return look;
}

// The highlight is a strong blue, so the frame and ring taken from it by Classic are kept. The tab
// row's white text applies to unselected tabs only: the selected tab is pale and takes panelText
// in the style sheet.
Look WindowsXP() {
    Look look = Classic(cmd::LookWindowsXP, "Fusion", "#ECE9D8", "#316AC5", "#FFFFFF");
    look.tabRow = C("#245EDC");
    look.tabRowText = C("#FFFFFF");
    look.tabSelected = C("#F5F4EA");
    look.panelTop = C("#FCFCF9");
    look.panelBottom = C("#E3E0CE");
    look.panelBorder = C("#ACA899");
    look.panelTitle = C("#555555");
    look.hover = C("#FFF0C8");
    look.pressed = C("#F8C878");
    look.appButton = C("#3C9A3C");
    look.statusBar = C("#ECE9D8");
    return look;
}

// The highlight is a pale cream, so frame and ring get navy instead of Classic's copy of it. Hover
// uses the same cream as the highlight, and the status bar is set apart from the window face.
Look Office2003() {
    Look look = Classic(cmd::LookOffice2003, "Fusion", "#E3EFFF", "#FFEEC2", "#000000");
    look.highlightFrame = C("#000080");
    look.focusRing = C("#000080");
    look.button = C("#D6E6FB");
    look.tabRow = C("#9EBEF5");
    look.tabSelected = C("#E3EFFF");
    look.panelTop = C("#E3EFFF");
    look.panelBottom = C("#B5D0F7");
    look.panelBorder = C("#6F9DD9");
    look.panelTitle = C("#15428B");
    look.hover = C("#FFEEC2");
    look.pressed = C("#FE9E4E");
    look.appButton = C("#3B6EC4");
    look.statusBar = C("#A6C4EE");
    look.captionBar = C("#FFF7DC");
    return look;
}

Look VS2005() {
    Look look = Classic(cmd::LookVS2005, "Fusion", "#EEEDE5", "#C1D2EE", "#000000");
    look.highlightFrame = C("#316AC5");
    look.focusRing = C("#316AC5");
    look.tabRow = C("#D6D3C6");
    look.tabSelected = C("#FCFCFE");
    look.panelTop = C("#FCFCFE");
    look.panelBottom = C("#E4E2D5");
    look.panelBorder = C("#C5C2B8");
    look.panelTitle = C("#716F64");
    look.hover = C("#C1D2EE");
    look.pressed = C("#98B5E2");
    look.appButton = C("#4B6EAF");
    return look;
}

// Tab row and status bar share one fill and white text. They are separate members and are mended
// as separate pairs, so a change to one does not carry over to the other.
Look VS2008() {
    Look look = Classic(cmd::LookVS2008, "Fusion", "#E9ECF3", "#C1D2EE", "#000000");
    look.highlightFrame = C("#316AC5");
    look.focusRing = C("#316AC5");
    look.button = C("#DDE2EC");
    look.tabRow = C("#8E9DB8");
    look.tabRowText = C("#FFFFFF");
    look.tabSelected = C("#F0F2F8");
    look.panelTop = C("#FAFBFD");
    look.panelBottom = C("#D9DFEB");
    look.panelBorder = C("#9AA6BF");
    look.panelTitle = C("#3E4A63");
    look.hover = C("#FFE7A2");
    look.pressed = C("#FFC86B");
    look.appButton = C("#3D5A8C");
    look.statusBar = C("#8E9DB8");
    look.statusText = C("#FFFFFF");
    return look;
}

// Shared by the Office 2007 looks, with some arguments used more than once. The top panel colour
// also fills the selected tab, so the tab runs into its page, and the tab row colour also fills
// the status bar. The title colour also serves the focus ring and the tab and status texts, and
// its darker form the panel text: for "#15428B" the HSV value drops from 139 to about 93.
Look Office2007(uint32_t id, const char* window, const char* button, const char* tabRow,
                const char* panelTop, const char* panelBottom, const char* border,
                const char* title) {
    Look look = Classic(id, "Fusion", window, "#FFD35C", "#000000");
    // The amber edge of Office 2007's pressed buttons, darkened below where needed.
    look.highlightFrame = C("#C28A30");
    look.button = C(button);
    look.tabRow = C(tabRow);
    look.tabSelected = C(panelTop);
    look.panelTop = C(panelTop);
    look.panelBottom = C(panelBottom);
    look.panelBorder = C(border);
    look.panelTitle = C(title);
    look.panelText = C(title).darker(150);
    look.focusRing = C(title);
    look.tabRowText = C(title);
    look.hover = C("#FFE79C");
    look.pressed = C("#FFBD69");
    look.appButton = C("#2A64B8");
    look.statusBar = C(tabRow);
    look.statusText = C(title);
    look.captionBar = C("#FFF7DC");
    return look;
}

// The one look with a dark window. Buttons and fields stay light, so their black text from Classic
// is kept, while texts on window, panels and bars turn white.
Look Office2007Black() {
    Look look = Office2007(cmd::LookOffice2007Black, "#535353", "#D5D5D5", "#2B2B2B", "#4F4F4F",
                           "#3A3A3A", "#1E1E1E", "#FFFFFF");
    look.windowText = C("#FFFFFF");
    look.panelText = C("#FFFFFF");
    look.tabRowText = C("#FFFFFF");
    look.light = C("#8A8A8A");
    look.mid = C("#3A3A3A");
    look.dark = C("#262626");
    look.shadow = C("#101010");
    look.appButton = C("#D07A1E");
    // Replaces the white title colour that Office2007 put here: the ring lies on light buttons and
    // white fields, where white would vanish.
    look.focusRing = C("#15428B");
    look.statusBar = C("#2B2B2B");
    look.statusText = C("#FFFFFF");
    look.captionBar = C("#3A3A3A");
    look.captionText = C("#FFFFFF");
    return look;
}

// Panels are flat, so both panel colours are equal. Panel and tab texts get a dark blue in place
// of Classic's black.
Look Windows7() {
    Look look = Classic(cmd::LookWindows7, "Fusion", "#F0F0F0", "#3399FF", "#FFFFFF");
    look.tabRow = C("#FFFFFF");
    look.tabSelected = C("#F5F6F7");
    look.panelTop = look.panelBottom = C("#F5F6F7");
    look.panelBorder = C("#DADBDC");
    look.panelTitle = C("#5C6D84");
    look.panelText = C("#1E395B");
    look.tabRowText = C("#1E395B");
    look.hover = C("#E1EFFB");
    look.pressed = C("#C2DCF3");
    look.appButton = C("#1F5BA8");
    look.statusBar = C("#F0F0F0");
    look.captionBar = C("#FFFFE1");
    look.flat = true;
    return look;
}

// Halfway between two colours: greyed text that stays visible on either background.
QColor Blend(const QColor& a, const QColor& b) {
    // Channels are averaged as integers, rounding down: "#F0F0F0" and white give (240 + 255) / 2 =
    // 247, or "#F7F7F7". Opacity is not carried over.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// The thumb's contrast with its track, with room above the least a control
// needs for the track's shading and the thumb's rounded edge.
constexpr double kThumbContrast = kControlContrast + 0.5;
// Each step moves a colour this much (percent) away from the track.
constexpr int kThumbStep = 108;
// Enough steps to reach black or white from any colour.
constexpr int kMostThumbSteps = 64;

// Scales the colour's HSV value by 1.08 up or down. Being a product, it cannot lighten pure black,
// so a dark look needs a thumb colour to start from that is above black.
QColor AwayFrom(const QColor& colour, bool lighten) {
    return lighten ? colour.lighter(kThumbStep) : colour.darker(kThumbStep);
}

// A scroll bar whose thumb reads as the thumb: the track light in a light
// look, the thumb a shade of the look's borders moved away from the track
// until the two stand well apart, and further still under the mouse.
Look WithScrollBar(Look look) {
    // The window's lightness decides the direction for everything below. In a dark look the window
    // itself is darkened a step, from 83 to about 77 for "#535353", because blending with the
    // white base would give a light track.
    constexpr int kLightness = 128;
    const bool dark = look.window.lightness() < kLightness;
    look.scrollTrack = dark ? look.window.darker(kThumbStep) : Blend(look.window, look.base);
    QColor thumb = dark ? look.light : look.panelBorder;
    // The contrast is tested before each step, so a thumb that already stands out keeps its
    // colour. The step limit ends the loop even if the contrast is not reached.
    for (int step = 0;
         step < kMostThumbSteps && ContrastRatio(thumb, look.scrollTrack) < kThumbContrast;
         ++step) {
        thumb = AwayFrom(thumb, dark);
    }
    look.scrollThumb = thumb;
    // Hover and pressed lie one and two steps beyond the resting thumb in the same direction, so
    // they move further from the track and never back towards it.
    look.scrollThumbHover = AwayFrom(thumb, dark);
    look.scrollThumbPressed = AwayFrom(look.scrollThumbHover, dark);
    return look;
}

// Each step moves every channel this share (1/n) of the way to black or white.
constexpr int kShadeDivisor = 50;
// Enough steps to reach black or white from any colour.
constexpr int kMostShadeSteps = 512;

// Moves by a fiftieth of the remaining gap, but by at least 1, since integer division would
// otherwise stop short of the target. Towards 0, a channel of 200 goes to 196 and one of 30 goes
// to 29. The step is never larger than the gap, so the target is reached exactly and not passed,
// in at most 255 steps.
int ChannelToward(int channel, int target) {
    const int gap = target - channel;
    if (gap == 0) {
        return channel;
    }
    const int step = gap / kShadeDivisor;
    return channel + (step != 0 ? step : (gap > 0 ? 1 : -1));
}

// The colour moved away from the other, a small step at a time, until the two
// stand `ratio` apart; none when it reaches black or white first.
std::optional<QColor> MovedApart(QColor colour, const QColor& other, double ratio) {
    // The direction is chosen once, from the start: a colour no brighter than the other heads for
    // black, any other for white. Two equally bright colours thus still get a direction, and a
    // colour does not cross the other's brightness on its way.
    constexpr int kBlack = 0;
    constexpr int kWhite = 255;
    const int target = RelativeLuminance(colour) <= RelativeLuminance(other) ? kBlack : kWhite;
    for (int step = 0; step < kMostShadeSteps; ++step) {
        // Testing before moving returns a colour that is already far enough apart unchanged, and
        // gives pure black or white its own test before the search ends.
        if (ContrastRatio(colour, other) >= ratio) {
            return colour;
        }
        const QColor next(ChannelToward(colour.red(), target),
                          ChannelToward(colour.green(), target),
                          ChannelToward(colour.blue(), target));
        // No channel moved, so the colour is at black or white and more steps would change
        // nothing.
        if (next == colour) {
            break;
        }
        colour = next;
    }
    return std::nullopt;
}

// What a mended pair aims at: a little above the least, because a thin
// letter's edges blend into the fill and its strongest pixel falls short of
// the text colour.
constexpr double kMendedTextContrast = kTextContrast + 0.2;

// Text that reads on its fill: the text moves away from the fill as little
// as it must; text already at black or white leaves the fill to move instead.
void MakeReadable(QColor& text, QColor& fill) {
    // A pair that passes the plain limit is left alone; only a failing pair is pushed on to the
    // higher mended one. Both arguments are changed in place.
    if (ContrastRatio(text, fill) >= kTextContrast) {
        return;
    }
    // White text on a fill that is too light cannot get any lighter, so the second branch darkens
    // the fill. If neither colour can reach the ratio alone, both stay as they were.
    if (const std::optional<QColor> moved = MovedApart(text, fill, kMendedTextContrast)) {
        text = *moved;
    } else if (const std::optional<QColor> movedFill =
                   MovedApart(fill, text, kMendedTextContrast)) {
        fill = *movedFill;
    }
}

// Lighter under the mouse, unless that would make its text hard to read.
constexpr int kHoverLighter = 120;

// Every text of the look readable on what it is drawn on: the palette's pairs
// (dialogs, menus, the sheet with its headings and selection) and the
// ribbon's, tabs' and bars'. Fills moved here move for all their texts.
Look WithReadableText(Look look) {
    // Names two members of Look rather than two colours, so that one table serves any look and
    // MakeReadable can write the result back into it.
    struct Pair {
        QColor Look::*text;
        QColor Look::*fill;
    };
    // Members recur where one text lies on several fills, as panelText does on the selected tab
    // and both ends of the panel gradient. A new text and fill combination in the palette or style
    // sheet needs its pair here.
    static constexpr Pair kPairs[] = {
        {&Look::windowText, &Look::window},
        {&Look::buttonText, &Look::button},
        {&Look::text, &Look::base},
        {&Look::buttonText, &Look::base},
        {&Look::text, &Look::button},
        {&Look::highlightedText, &Look::highlight},
        {&Look::toolTipText, &Look::toolTipBase},
        {&Look::tabRowText, &Look::tabRow},
        {&Look::panelText, &Look::tabSelected},
        {&Look::panelText, &Look::panelTop},
        {&Look::panelText, &Look::panelBottom},
        {&Look::panelTitle, &Look::panelTop},
        {&Look::panelTitle, &Look::panelBottom},
        {&Look::hoverText, &Look::hover},
        {&Look::hoverText, &Look::pressed},
        {&Look::appButtonText, &Look::appButton},
        {&Look::statusText, &Look::statusBar},
        {&Look::captionText, &Look::captionBar},
    };
    // The pairs work on the same look in table order, each starting from what the earlier ones
    // left, so moving an entry can change the resulting colours.
    for (const Pair& pair : kPairs) {
        MakeReadable(look.*pair.text, look.*pair.fill);
    }
    // Has to follow the loop, because the loop may still move the button's fill or its text. When
    // the lighter shade would cost too much contrast, the hover goes darker by the same factor.
    const QColor lighter = look.appButton.lighter(kHoverLighter);
    look.appButtonHover = ContrastRatio(look.appButtonText, lighter) >= kTextContrast
                              ? lighter
                              : look.appButton.darker(kHoverLighter);
    return look;
}

// The selection stands out from every row colour around it: by its fill
// where the fill is dark enough, else by its frame, darkened until it does.
Look WithSelectionStandingOut(Look look) {
    // Taken once as copies; this stays correct because nothing below changes the base colour.
    const std::vector<QColor> rows = SheetRowColours(look);
    // The smallest ratio over all rows, since the selection may lie next to any of them. One
    // failing row is enough to fail the colour.
    const auto leastContrast = [&rows](const QColor& colour) {
        double least = std::numeric_limits<double>::max();
        for (const QColor& row : rows) {
            least = std::min(least, ContrastRatio(colour, row));
        }
        return least;
    };
    // A fill that stands out by itself is its own frame, which overwrites whatever frame the
    // builder chose. A builder's highlightFrame therefore counts only for pale highlights.
    if (leastContrast(look.highlight) >= kControlContrast) {
        look.highlightFrame = look.highlight;
        return look;
    }
    constexpr int kBlack = 0;
    QColor frame = look.highlightFrame;
    // The frame only ever moves towards black, at least 1 per channel that is not there yet, so
    // the loop ends at the contrast or at black.
    for (int step = 0; step < kMostShadeSteps && leastContrast(frame) < kControlContrast; ++step) {
        frame = QColor(ChannelToward(frame.red(), kBlack), ChannelToward(frame.green(), kBlack),
                       ChannelToward(frame.blue(), kBlack));
    }
    look.highlightFrame = frame;
    return look;
}

// The focus ring stands out from the faces of buttons and fields it lies on,
// with room for the style's shading of a face around the palette's colour.
constexpr double kRingContrast = kControlContrast + 0.5;

// Measures the ring against both button and base and goes by the worse of the two. It only
// darkens, which fits looks whose buttons and fields are light, the dark-windowed one included.
Look WithVisibleFocus(Look look) {
    // Captures the look by reference, so each round measures the current colours.
    const auto leastContrast = [&look](const QColor& colour) {
        return std::min(ContrastRatio(colour, look.button), ContrastRatio(colour, look.base));
    };
    constexpr int kBlack = 0;
    for (int step = 0; step < kMostShadeSteps && leastContrast(look.focusRing) < kRingContrast;
         ++step) {
        look.focusRing = QColor(ChannelToward(look.focusRing.red(), kBlack),
                                ChannelToward(look.focusRing.green(), kBlack),
                                ChannelToward(look.focusRing.blue(), kBlack));
    }
    return look;
}

// Runs from the inside out: texts, selection, focus ring, scroll bar. Texts come first because
// mending them may move fills that the later steps measure against: highlight and base for the
// selection, button and base for the ring, window and base for the scroll track. In another order
// a frame or ring could be fitted to a colour that changes afterwards.
Look Finished(Look look) {
    return WithScrollBar(
        WithVisibleFocus(WithSelectionStandingOut(WithReadableText(std::move(look)))));
}

// Built on the first call and kept until the program ends, so references into it stay valid and
// the contrast work is done once. The size is fixed at 11: a new look must raise it, since too
// many entries do not compile, while too few would leave a look that no builder filled.
const std::array<Look, 11>& AllLooks() {
    static const std::array<Look, 11> looks = {
        Finished(Windows2000()),
        Finished(OfficeXP()),
        Finished(WindowsXP()),
        Finished(Office2003()),
        Finished(VS2005()),
        Finished(VS2008()),
        Finished(Office2007(cmd::LookOffice2007Blue, "#DBE7F6", "#D6E4F5", "#BFDBFF", "#E8F1FC",
                            "#C7DCF5", "#8DB2E3", "#15428B")),
        Finished(Office2007Black()),
        Finished(Office2007(cmd::LookOffice2007Silver, "#E4E7EB", "#DCE0E6", "#D0D4DD", "#F4F5F7",
                            "#DDE1E7", "#A5ACB5", "#4C535C")),
        Finished(Office2007(cmd::LookOffice2007Aqua, "#DCE6EE", "#D3DFE9", "#C7D7E5", "#EEF3F8",
                            "#CEDCE8", "#95AABF", "#2C4A65")),
        Finished(Windows7()),
    };
    return looks;
}

// Gives "#rrggbb" without opacity, a form that style sheets accept.
QString Css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

// Track and thumb in the look's colours. The arrow buttons keep the base
// style's drawing (their arrows have no image of ours) at the places given here.
QString ScrollBarSheet(const Look& look) {
    // Used for the bar's thickness, the length of the arrow buttons and the margins at both ends.
    // The buttons are placed in those margins, so the three must stay equal or the buttons would
    // overlap the track or leave a gap.
    constexpr int kExtent = 17;
    // Filled in two rounds: the first call replaces %1 to %4 with colours, and the second the
    // lowest marker left, %5, wherever it occurs. The minimum handle length keeps the thumb easy
    // to grab on long sheets.
    return QStringLiteral(
               "QScrollBar { background: %1; border: none; }"
               "QScrollBar:horizontal { height: %5px; margin: 0px %5px; }"
               "QScrollBar:vertical { width: %5px; margin: %5px 0px; }"
               "QScrollBar::handle { background: %2; border-radius: 3px; }"
               "QScrollBar::handle:hover { background: %3; }"
               "QScrollBar::handle:pressed { background: %4; }"
               "QScrollBar::handle:horizontal { min-width: 24px; margin: 3px 0px; }"
               "QScrollBar::handle:vertical { min-height: 24px; margin: 0px 3px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { subcontrol-origin: margin; }"
               "QScrollBar::add-line:horizontal { width: %5px; subcontrol-position: right; }"
               "QScrollBar::sub-line:horizontal { width: %5px; subcontrol-position: left; }"
               "QScrollBar::add-line:vertical { height: %5px; subcontrol-position: bottom; }"
               "QScrollBar::sub-line:vertical { height: %5px; subcontrol-position: top; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(Css(look.scrollTrack), Css(look.scrollThumb), Css(look.scrollThumbHover),
             Css(look.scrollThumbPressed))
        .arg(kExtent);
}

}  // namespace

// Lets a caller tell a real id from one for which LookFor would quietly give the default.
bool IsKnownLook(uint32_t id) {
    for (const Look& look : AllLooks()) {
        if (look.id == id) {
            return true;
        }
    }
    return false;
}

// The reference points into the table built by AllLooks, so it may be kept. An unknown id gives
// the default look.
const Look& LookFor(uint32_t id) {
    for (const Look& look : AllLooks()) {
        if (look.id == id) {
            return look;
        }
    }
    // The default id has to be in the table, because this call searches it in the same way and
    // would otherwise not end.
    return LookFor(kDefaultLook);
}

QPalette PaletteOf(const Look& look) {
    QPalette palette;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, look.window},
        {QPalette::WindowText, look.windowText},
        {QPalette::Base, look.base},
        {QPalette::AlternateBase, look.alternateBase},
        {QPalette::Text, look.text},
        {QPalette::Button, look.button},
        {QPalette::ButtonText, look.buttonText},
        {QPalette::Highlight, look.highlight},
        {QPalette::HighlightedText, look.highlightedText},
        {QPalette::Light, look.light},
        {QPalette::Midlight, look.light},
        {QPalette::Mid, look.mid},
        {QPalette::Dark, look.dark},
        {QPalette::Shadow, look.shadow},
        {QPalette::ToolTipBase, look.toolTipBase},
        {QPalette::ToolTipText, look.toolTipText},
        {QPalette::PlaceholderText, look.mid},
        {QPalette::BrightText, look.highlightedText},
    };
    // Setting a role without naming a group sets it for active, inactive and disabled widgets
    // alike, so the disabled colours must come after this loop or be overwritten by it.
    for (const auto& [role, colour] : roles) {
        palette.setColor(role, colour);
    }
    // Greyed texts stay readable on either kind of background.
    const QColor greyed = look.windowText.lightness() > 128 ? look.windowText.darker(170)
                                                            : look.windowText.lighter(400);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    // Only text on the window itself changes in a dark look, because buttons and fields are still
    // light there and the mid grey suits them. White window text is darkened by 1.7, from 255 to
    // 150.
    if (look.window.lightness() < 128) {
        palette.setColor(QPalette::Disabled, QPalette::WindowText, greyed);
    }
    return palette;
}

// Lists the colours a row can have: the plain base, the uncategorised colour and one for each
// category rule. WithSelectionStandingOut fits the selection frame to this list, so a new rule's
// colour is taken into account there without further changes.
std::vector<QColor> SheetRowColours(const Look& look) {
    std::vector<QColor> colours = {look.base, platform::qt::ToQColor(sheet::kUncategorisedColour)};
    for (const sheet::CategoryRule& rule : sheet::CategoryRules()) {
        colours.push_back(platform::qt::ToQColor(rule.colour));
    }
    return colours;
}

// Sets the application's palette as UseApplicationLook does, but leaves style and ring colour
// alone.
void UseSheetColours(const Look& look, platform::qt::QtPlatform& platform) {
    // The frame first: the sheets redraw when the palette changes.
    platform.SetSelectionFrame(look.highlightFrame);
    QApplication::setPalette(PaletteOf(look));
}

// Builds text only and applies nothing. Object names such as #Ribbon and #CaptionBar tie the rules
// to widgets, so renaming one of those widgets silently drops its colours.
QString StyleSheetOf(const Look& look) {
    // Either one colour or a gradient from top to bottom. Its own markers are filled here, so none
    // are left to be mistaken for those of the ribbon rules it is put into.
    const QString panel = look.flat ? Css(look.panelTop)
                                    : QStringLiteral(
                                          "qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                          "stop:0 %1, stop:1 %2)")
                                          .arg(Css(look.panelTop), Css(look.panelBottom));
    QString sheet;
    // Fusion writes the menu bar's items in the button text colour, meant
    // for button faces, on the window colour.
    sheet += QStringLiteral("QMenuBar { color: %1; }").arg(Css(look.windowText));
    sheet += QStringLiteral(
                 "#CaptionBar { background: %1; border-bottom: 1px solid %3; }"
                 "#CaptionBar QLabel { color: %2; background: transparent; }"
                 "#CaptionBar QToolButton { color: %2; }")
                 .arg(Css(look.captionBar), Css(look.captionText), Css(look.panelBorder));
    sheet += QStringLiteral(
                 "QStatusBar#StatusBar { background: %1; color: %2; border-top: 1px solid %3; }"
                 "QStatusBar#StatusBar QLabel { color: %2; background: transparent; }")
                 .arg(Css(look.statusBar), Css(look.statusText), Css(look.panelBorder));
    sheet += ScrollBarSheet(look);
    sheet += QStringLiteral(
                 "#DocumentArea { background: %1; }"
                 "QTabBar#DocumentTabs { background: %1; }"
                 "QTabBar#DocumentTabs::tab { padding: 4px 10px; margin-right: 1px; }")
                 .arg(Css(look.tabRow));
    // The first arg call fills %1 to %11 and the second the markers left, %12 to %17, in order, so
    // a new colour needs the next number and its place in the matching call. Rule order matters
    // too: of equally specific rules the later wins, so a selected tab keeps its fill under the
    // mouse and pressed beats hover. The application button's rules name two ids and so outrank
    // the general tab rules.
    sheet +=
        QStringLiteral(
            "#Ribbon { background: %1; }"
            "#RibbonTabRow { background: %1; }"
            "#RibbonTabRow QToolButton { color: %2; background: transparent; border: 1px "
            "solid transparent; padding: 3px 10px; }"
            "#RibbonTabRow QToolButton:hover { background: %8; color: %17; }"
            "#RibbonTabRow QToolButton:checked { background: %3; color: %6; border: 1px "
            "solid %5; border-bottom: none; }"
            "#RibbonPage { background: %4; border: 1px solid %5; }"
            "#RibbonPanel { background: transparent; border-right: 1px solid %5; }"
            "#RibbonPanel QCheckBox { color: %6; background: transparent; padding: 2px; }"
            "#RibbonPanel QToolButton { color: %6; background: transparent; border: 1px "
            "solid transparent; padding: 2px; }"
            "#RibbonPanel QToolButton:hover { background: %8; border: 1px solid %5; "
            "color: %17; }"
            "#RibbonPanel QToolButton[popupMode=\"1\"] { padding-right: 14px; }"
            "#RibbonPanel QToolButton::menu-button { border: none; background: transparent; "
            "width: 12px; }"
            "#RibbonPanel QToolButton::menu-button:hover { background: %9; }"
            "#RibbonPanel QToolButton:pressed { background: %9; color: %17; }"
            "#RibbonPanel QToolButton:disabled { color: %10; }"
            "#RibbonPanelTitle { color: %7; background: transparent; }"
            "#QuickAccessToolbar QToolButton { background: transparent; border: 1px solid "
            "transparent; padding: 1px; }"
            "#QuickAccessToolbar QToolButton:hover { background: %8; border: 1px solid %5; }"
            "#RibbonTabRow QToolButton#RibbonAppButton { background: %11; color: %12; border: 1px "
            "solid %5; "
            "border-radius: 3px; padding: 3px 12px; font-weight: bold; }"
            "#RibbonTabRow QToolButton#RibbonAppButton:hover { background: %13; }"
            "#KeyTip { background: %14; color: %15; border: 1px solid %16; padding: 0px 3px; "
            "font-weight: bold; }"
            "#KeyTip:disabled { color: #808080; }")
            .arg(Css(look.tabRow), Css(look.tabRowText), Css(look.tabSelected), panel,
                 Css(look.panelBorder), Css(look.panelText), Css(look.panelTitle), Css(look.hover),
                 Css(look.pressed), Css(Blend(look.panelText, look.panelTop)), Css(look.appButton))
            .arg(Css(look.appButtonText), Css(look.appButtonHover), Css(look.toolTipBase),
                 Css(look.toolTipText), Css(look.shadow), Css(look.hoverText));
    return sheet;
}

}  // namespace app

namespace app {

// Switches the whole program to a look. The style is replaced only when its name differs, while
// ring colour and palette are set on every call, so going from one Fusion look to another changes
// colours alone.
void UseApplicationLook(const Look& look) {
    const QString styleName = QString::fromLatin1(look.styleName);
    // A style of the same name is the same style; making it anew would
    // restyle every widget for nothing.
    auto* style = dynamic_cast<FocusRingStyle*>(QApplication::style());
    // The cast gives null for a style that is not ours, as on the first call, and a new one is
    // then made. Case is ignored because Qt's style names are matched that way too.
    if (style == nullptr || style->BaseName().compare(styleName, Qt::CaseInsensitive) != 0) {
        // The factory gives null for a style this platform lacks; the present style then stays and
        // only colours change. QApplication takes ownership of the new style and deletes the old
        // one, so the pointer is set to the new style before it is used below.
        if (QStyle* base = QStyleFactory::create(styleName)) {
            style = new FocusRingStyle(base);
            QApplication::setStyle(style);
        }
    }
    // Null only when the running style is not ours and no new one could be made; the ring colour
    // then has nowhere to go.
    if (style != nullptr) {
        style->SetRingColour(look.focusRing);
    }
    // Set after the style, so that the look's colours hold whatever palette the new style brings.
    QApplication::setPalette(PaletteOf(look));
}

}  // namespace app
