#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform::qt {
class QtPlatform;
}

namespace app {

// One look of the whole window: the Qt style and palette for menus, dialogs
// and the sheet, and the colours of the ribbon, tabs and bars.
struct Look {
    uint32_t id = 0;
    const char* styleName = "Fusion";
    // Palette.
    QColor window, windowText, base, alternateBase, text, button, buttonText, highlight,
        highlightedText, light, mid, dark, shadow, toolTipBase, toolTipText;
    // The frame of selected sheet cells where the highlight alone is too
    // light to stand out from the rows' colours; equal to the highlight when
    // the fill stands out by itself.
    QColor highlightFrame;
    // The keyboard focus ring of buttons and fields.
    QColor focusRing;
    // Ribbon and bars. Labels under the mouse or pressed are drawn in hoverText.
    QColor tabRow, tabRowText, tabSelected, panelTop, panelBottom, panelBorder, panelText,
        panelTitle, hover, pressed, hoverText, appButton, appButtonHover, appButtonText, captionBar,
        captionText, statusBar, statusText;
    // Scroll bars: the thumb stands out from its track in every look.
    QColor scrollTrack, scrollThumb, scrollThumbHover, scrollThumbPressed;
    // Flat panels without gradients (the Windows 7 ribbon).
    bool flat = false;
};

// The default look, used for anything outside the known range.
inline constexpr uint32_t kDefaultLook = 215;

// True for the commands 205 to 210 and 215 to 219.
bool IsKnownLook(uint32_t id);
// The look of a command; the default look for any other value.
const Look& LookFor(uint32_t id);
QPalette PaletteOf(const Look& look);
// Gives the application the look's style, with focus rings in its colour, and
// its palette, from which the sheets
// take their colours. Needs a QApplication.
void UseApplicationLook(const Look& look);
// The style sheet of the main window's own parts (ribbon, tabs, bars).
QString StyleSheetOf(const Look& look);
// The colours sheet rows can have around a selection: each category's, the
// uncategorised white and the look's own cell colour.
std::vector<QColor> SheetRowColours(const Look& look);
// Gives the sheets the look's colours: the application palette, and the
// selection frame, which the palette has no role for.
void UseSheetColours(const Look& look, platform::qt::QtPlatform& platform);

}  // namespace app
