#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "app/DocumentWindow.h"
#include "platform/qt/QtPlatform.h"
#include "sheet/TabulaDoc.h"

namespace qttest {

// A new document's sheet in a real window on Qt's offscreen platform, with
// the keyboard focus on its grid.
class SheetPageFixture : public ::testing::Test {
  protected:
    static constexpr int kPageWidth = 1000;
    static constexpr int kPageHeight = 600;
    // Whether the page is also made the active window, as a click on it would.
    enum class Activate { No, Yes };

    explicit SheetPageFixture(Activate activate = Activate::No) : installed_(platform_) {
        auto document = std::make_unique<sheet::CTabulaDoc>();
        document->OnNewDocument();
        page_ = std::make_unique<app::DocumentWindow>(std::move(document));
        page_->resize(kPageWidth, kPageHeight);
        page_->show();
        if (activate == Activate::Yes) {
            page_->activateWindow();
        }
        Settle();
        grid().GetGridWindow()->SetFocus();
        Settle();
    }
    ~SheetPageFixture() override {
        page_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    sheet::CTabulaGrid& grid() { return *page_->View().Grid(); }
    QWidget* gridWidget() { return platform::qt::QtPlatform::WidgetOf(grid().GetGridWindow()); }
    // Lets queued calls and the events they cause run.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    platform::qt::QtPlatform platform_;
    platform::ScopedPlatform installed_;
    std::unique_ptr<app::DocumentWindow> page_;
};

}  // namespace qttest
