/*
 * Starts an Xvfb process on the first unused display number from 71 to 99 and waits, inside the
 * constructor, until its socket appears. Failures don't throw: they leave a reason in failure_ and
 * a pid_ that isn't positive, which is what Running() and the destructor test. The destructor ends
 * and reaps the child, so the object must outlive the clients of its display.
 */
#include "tests/x11/XServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace x11test {

namespace {

constexpr int kFirstDisplay = 71;
constexpr int kLastDisplay = 99;
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(50);

std::filesystem::path SocketOf(int display) {
    return "/tmp/.X11-unix/X" + std::to_string(display);
}

// Either file marks the number as taken: /tmp/.X71-lock alone is enough to move the search on to
// 72.
bool DisplayFree(int display) {
    return !std::filesystem::exists(SocketOf(display)) &&
           !std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock");
}

}  // namespace

bool HasProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    std::stringstream directories(path);
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(directory) / name;
        // An empty PATH entry would leave a bare relative name, which access() would look up in
        // the current directory.
        if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

XServer::XServer() {
    if (!HasProgram("Xvfb")) {
        failure_ = "Xvfb is not installed";
        return;
    }
    int display = kFirstDisplay;
    while (display <= kLastDisplay && !DisplayFree(display)) {
        ++display;
    }
    if (display > kLastDisplay) {
        failure_ = "no free X display number";
        return;
    }
    const std::string name = ":" + std::to_string(display);
    pid_ = fork();
    if (pid_ == 0) {
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only if exec fails. _exit skips the exit handlers and stdio buffers inherited
        // from the parent, whose poll then sees the exit without waiting out the timeout.
        _exit(127);
    }
    if (pid_ < 0) {
        failure_ = "cannot start Xvfb";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!std::filesystem::exists(SocketOf(display))) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_ ||
            std::chrono::steady_clock::now() > deadline) {
            failure_ = "Xvfb did not start";
            // A child already reaped above fails this probe; one that timed out must still be
            // ended and collected.
            if (kill(pid_, 0) == 0) {
                kill(pid_, SIGTERM);
                waitpid(pid_, nullptr, 0);
            }
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    display_ = name;
}

XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace x11test
