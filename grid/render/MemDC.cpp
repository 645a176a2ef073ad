/*
 * Painting starts on a buffer already filled with the target's background colour; with an empty
 * clip box no buffer is made and the destructor copies nothing.
 */
#include "grid/render/MemDC.h"

namespace grid {

CMemDC2::CMemDC2(platform::Surface& target) : target_(target) {
    if (!target_.GetClipBox(area_) || area_.IsEmpty()) {
        return;
    }
    offscreen_ = target_.CreateOffscreen(area_);
    if (offscreen_) {
        offscreen_->FillSolidRect(area_, target_.GetBackgroundColor());
    }
}

CMemDC2::~CMemDC2() {
    if (offscreen_) {
        offscreen_->CopyToTarget();
    }
}

}  // namespace grid
