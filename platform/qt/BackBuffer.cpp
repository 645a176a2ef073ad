#include "platform/qt/BackBuffer.h"

#include <sys/mman.h>

#include <cstddef>
#include <memory>

namespace platform::qt {

namespace {

// Below this a buffer takes few faults; the ordinary allocation serves.
constexpr std::size_t kMappedFrom = std::size_t{256} * 1024;

struct Mapping {
    void* address;
    std::size_t length;
};

// The image's cleanup: the mapping goes with the image's last copy.
void Unmap(void* info) {
    const std::unique_ptr<Mapping> mapping(static_cast<Mapping*>(info));
    munmap(mapping->address, mapping->length);
}

}  // namespace

QImage MakeBackBuffer(QSize devicePixels, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // QImage keeps each line aligned to 32 bits.
    constexpr int kLineAlignBits = 32;
    constexpr int kBitsPerByte = 8;
    const qsizetype bytesPerLine =
        ((static_cast<qsizetype>(devicePixels.width()) * depth + kLineAlignBits - 1) /
         kLineAlignBits) *
        (kLineAlignBits / kBitsPerByte);
    const auto length =
        static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(devicePixels.height());
    if (devicePixels.isEmpty() || length < kMappedFrom) {
        return QImage(devicePixels, format);
    }
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (address == MAP_FAILED) {
        return QImage(devicePixels, format);
    }
    auto mapping = std::make_unique<Mapping>(Mapping{address, length});
    QImage image(static_cast<uchar*>(address), devicePixels.width(), devicePixels.height(),
                 bytesPerLine, format, &Unmap, mapping.get());
    if (image.isNull()) {
        munmap(address, length);
        return QImage(devicePixels, format);
    }
    // The image owns the mapping from here on.
    static_cast<void>(mapping.release());
    return image;
}

}  // namespace platform::qt
