#pragma once

#include <sys/types.h>

#include <string>

namespace x11test {

// A private Xvfb server for the run of the tests, started only when Xvfb is
// installed. Stops the server it started when it goes.
class XServer {
  public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return pid_ > 0; }
    // ":<number>", or empty when no server runs.
    const std::string& Display() const { return display_; }
    // Why no server runs.
    const std::string& Failure() const { return failure_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

// Whether a program is on the PATH.
bool HasProgram(const std::string& name);

}  // namespace x11test
