#pragma once

#include <QSize>
#include <array>
#include <vector>

#include "app/ribbon/PanelView.h"

namespace app::ribbon {

// The room the ribbon's parts take, as the widgets measure it. Widths on the
// tab row include the spacing that follows each part.
struct RibbonWidths {
    // What the tab row always shows: the application button, the tabs and the
    // row's margins.
    int tabRow = 0;
    int quickAccess = 0;
    int help = 0;
    int styleText = 0;
    int styleIcon = 0;
    int pageMargins = 0;
    // Per panel of the shown page, its width at each PanelSize.
    std::vector<std::array<int, kPanelSizeCount>> panels;
    // The tab row and the page together.
    int fullHeight = 0;
};

// What the ribbon shows.
struct RibbonArrangement {
    bool shown = true;
    bool quickAccess = true;
    bool styleText = true;
    bool help = true;
    bool page = true;
    std::vector<PanelSize> panels;
};

// The richest arrangement that fits room (the ribbon's parent): on the tab
// row the quick access toolbar gives way first, then the Style text, then the
// help button (the Help menu and F1 stay); on the
// page the panels drop their labels, then collapse, each from the right. A
// page that does not fit even so, or a window too low for it, leaves the tab
// row alone; a room narrower than the tab row's own parts hides the ribbon.
RibbonArrangement Arrange(const RibbonWidths& widths, QSize room);

}  // namespace app::ribbon
