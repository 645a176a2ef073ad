#pragma once

#include "app/cli/CommandLine.h"

namespace app::cli {

// Carries out a command-line request and gives the exit status. Never opens a
// window, never hands over to a running Tabula nor serves a later start.
// Export runs without any Qt application; printing makes a QGuiApplication
// on the offscreen platform for its fonts.
int RunCommandLine(const CommandLineRequest& request, int& argc, char** argv);

}  // namespace app::cli
