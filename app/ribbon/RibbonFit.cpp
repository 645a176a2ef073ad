#include "app/ribbon/RibbonFit.h"

#include <algorithm>
#include <iterator>

namespace app::ribbon {

namespace {

// Below the full ribbon a window keeps at least this much for the caption
// bar and the documents, or the page gives way.
constexpr int kRoomBelowRibbon = 150;

int PageWidth(const RibbonWidths& widths, const std::vector<PanelSize>& sizes) {
    int width = widths.pageMargins;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        width += widths.panels[i][static_cast<std::size_t>(sizes[i])];
    }
    return width;
}

// Steps the panels down, the rightmost first, until the page fits; false when
// even every panel collapsed does not.
bool FitPanels(const RibbonWidths& widths, int room, std::vector<PanelSize>& sizes) {
    if (PageWidth(widths, sizes) <= room) {
        return true;
    }
    for (PanelSize step : {PanelSize::Compact, PanelSize::Collapsed}) {
        for (std::size_t i = sizes.size(); i-- > 0;) {
            sizes[i] = step;
            if (PageWidth(widths, sizes) <= room) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

RibbonArrangement Arrange(const RibbonWidths& widths, QSize room) {
    RibbonArrangement arrangement;
    arrangement.panels.assign(widths.panels.size(), PanelSize::Full);
    const int width = room.width();
    // The tab row's parts that may give way, in the order they do.
    struct TabRowStep {
        bool quickAccess;
        bool styleText;
        bool help;
    };
    constexpr TabRowStep kTabRowSteps[] = {
        {true, true, true}, {false, true, true}, {false, false, true}, {false, false, false}};
    const auto fits = [&widths, width](const TabRowStep& step) {
        return widths.tabRow + (step.quickAccess ? widths.quickAccess : 0) +
                   (step.styleText ? widths.styleText : widths.styleIcon) +
                   (step.help ? widths.help : 0) <=
               width;
    };
    const auto* step = std::find_if(std::begin(kTabRowSteps), std::end(kTabRowSteps), fits);
    if (step == std::end(kTabRowSteps)) {
        return {false, false, false, false, false, arrangement.panels};
    }
    arrangement.quickAccess = step->quickAccess;
    arrangement.styleText = step->styleText;
    arrangement.help = step->help;
    arrangement.page = room.height() >= widths.fullHeight + kRoomBelowRibbon &&
                       FitPanels(widths, width, arrangement.panels);
    if (!arrangement.page) {
        arrangement.panels.assign(widths.panels.size(), PanelSize::Full);
    }
    return arrangement;
}

}  // namespace app::ribbon
