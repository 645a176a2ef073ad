#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "grid/GridCtrl.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/SinkWidget.h"
#include "tests/support/HostedGrid.h"

namespace qttest {

// A host window that answers every notification with 0.
class HostSink : public platform::WindowSink {};

// A real grid window on Qt's offscreen platform inside a host window.
class GridWidgetFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 400;

    GridWidgetFixture() : installed_(platform_) {
        host_ = platform_.CreateChildWindow(hostSink_, nullptr, {0, 0, kWidth, kHeight},
                                            platform::WS_VISIBLE, 1);
        hostWidget()->resize(kWidth, kHeight);
        hostWidget()->show();
    }
    ~GridWidgetFixture() override {
        grid_.reset();
        host_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* hostWidget() { return platform::qt::QtPlatform::WidgetOf(host_.get()); }

    // Makes the grid window fill the host and gives it rows and columns.
    grid::CGridCtrl& MakeGrid(int rows, int columns, int fixedRows = 1, int fixedColumns = 1) {
        grid_ = std::make_unique<grid::CGridCtrl>();
        fake::LayOutGrid(*grid_, host_.get(), {0, 0, kWidth, kHeight},
                         {.rows = rows,
                          .columns = columns,
                          .fixedRows = fixedRows,
                          .fixedColumns = fixedColumns});
        return *grid_;
    }

    platform::qt::SinkWidget& GridWidget() {
        return *dynamic_cast<platform::qt::SinkWidget*>(
            platform::qt::QtPlatform::WidgetOf(grid_->GetGridWindow()));
    }

    // Paints the whole grid now and returns what its buffer holds.
    QImage Paint() {
        QApplication::processEvents();
        GridWidget().InvalidateAll();
        GridWidget().repaint();
        return GridWidget().Buffer();
    }

    static QRgb Rgb(platform::COLORREF colour) {
        return qRgb(platform::GetRValue(colour), platform::GetGValue(colour),
                    platform::GetBValue(colour));
    }

    platform::qt::QtPlatform platform_;
    platform::ScopedPlatform installed_;
    HostSink hostSink_;
    std::unique_ptr<platform::Window> host_;
    std::unique_ptr<grid::CGridCtrl> grid_;
};

}  // namespace qttest
