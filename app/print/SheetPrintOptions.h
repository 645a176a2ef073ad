#pragma once

namespace app {

enum class PageOrientation {
    // Landscape when the sheet is wider than a portrait page.
    Automatic,
    Portrait,
    Landscape,
};

// What the user chose about printing a sheet; lasts for the session.
struct SheetPrintOptions {
    // Every statement line, the empty ones too, not only the used ones.
    bool allLines = false;
    // Shrinks the sheet to the page's width, down to the smallest readable
    // text; columns that still do not fit continue on further pages.
    bool fitToPageWidth = false;
    PageOrientation orientation = PageOrientation::Automatic;
};

}  // namespace app
