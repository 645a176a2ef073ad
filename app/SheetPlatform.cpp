#include "app/SheetPlatform.h"

#include <QApplication>
#include <QFont>

namespace app {

namespace {

// The sheet is laid out for a compact dialog font of this size.
constexpr int kSheetFontPointSize = 8;

}  // namespace

SheetPlatform::SheetPlatform() : installed_(platform_) {
    QFont sheetFont = QApplication::font();
    sheetFont.setPointSize(kSheetFontPointSize);
    platform_.SetMessageFont(sheetFont);
}

}  // namespace app
