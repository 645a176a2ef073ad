#pragma once

#include <string>

#include "app/cli/CommandLine.h"

namespace app::cli {

// Carries out a command-line request and gives the exit status. Never opens a
// window, never hands over to a running Tabula nor serves a later start.
// Export runs without any Qt application; printing makes a QApplication on
// the offscreen platform, for the fonts and the look the editor prints with.
int RunCommandLine(const CommandLineRequest& request, int& argc, char** argv);

// Says what is wrong with the arguments, then the usage line; gives the
// exit status for bad arguments.
int ReportBadUsage(const std::string& problem);

}  // namespace app::cli
