#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <functional>

namespace apptest {

// A scenario that this test program runs instead of its tests when started
// as a child (see ChildProgram): for what only another process can show, a
// program killed or signalled half-way. It gets its arguments and returns
// the exit code.
using Scenario = std::function<int(const QStringList& arguments)>;

struct ScenarioRegistration {
    ScenarioRegistration(const char* name, Scenario scenario);
};

// The scenario named in the environment, when this process is a child; -1
// when it is not.
int RunScenarioIfChild();

// This test program started again in a child process to run one scenario.
// The child is killed, if still running, when the object goes.
class ChildProgram {
  public:
    ChildProgram(const char* scenario, const QStringList& arguments,
                 QProcessEnvironment environment);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Waits for a line the child writes to its standard output; false when
    // it ended or the time ran out first.
    bool WaitForLine(const QByteArray& line, int milliseconds);
    void Signal(int signal);
    bool WaitForExit(int milliseconds);
    QProcess& Process() { return process_; }
    QByteArray ErrorOutput() { return process_.readAllStandardError(); }

  private:
    QProcess process_;
    QByteArray output_;
};

// In a child: tells the parent that a step is done.
void TellParent(const char* line);

}  // namespace apptest
