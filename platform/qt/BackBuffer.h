#pragma once

#include <QImage>
#include <QSize>

namespace platform::qt {

// An image for a window's back buffer, its memory mapped with every page in
// place: a buffer touched page by page would take one page fault per page on
// its first frame, the larger part of that frame's cost.
QImage MakeBackBuffer(QSize devicePixels, QImage::Format format);

}  // namespace platform::qt
