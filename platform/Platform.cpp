#include "platform/Platform.h"

#include "platform/HeadlessPlatform.h"

namespace platform {

namespace {

// The one platform pointer of the process: set only by ScopedPlatform, which
// the program's entry point or a test fixture holds.
Platform* g_installed = nullptr;

Platform& Headless() {
    static HeadlessPlatform headless;
    return headless;
}

}  // namespace

Platform& CurrentPlatform() {
    return g_installed != nullptr ? *g_installed : Headless();
}

ScopedPlatform::ScopedPlatform(Platform& platform) : previous_(g_installed) {
    g_installed = &platform;
}

ScopedPlatform::~ScopedPlatform() {
    g_installed = previous_;
}

}  // namespace platform
