#pragma once

#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"

namespace app {

// The platform the sheets are laid out, drawn and printed with, installed
// for this object's lifetime: Qt's colours and metrics, and the compact font
// the sheet is laid out for. The editor and the command line's printing
// share it, so that both put the same pages on paper. Needs a QApplication.
class SheetPlatform {
  public:
    SheetPlatform();
    SheetPlatform(const SheetPlatform&) = delete;
    SheetPlatform& operator=(const SheetPlatform&) = delete;

    // For the look's colours that Qt's palette has no role for.
    platform::qt::QtPlatform& Qt() { return platform_; }

  private:
    platform::qt::QtPlatform platform_;
    platform::ScopedPlatform installed_;
};

}  // namespace app
