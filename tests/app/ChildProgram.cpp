/*
 * Starts the running test executable again as a child process, with an environment variable naming
 * the registered function that the child is to call. The child calls it through RunScenarioIfChild
 * and reports progress as lines on standard output, which the parent takes in order with
 * WaitForLine.
 */
#include "tests/app/ChildProgram.h"

#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <map>
#include <string>

namespace apptest {

namespace {

constexpr char kScenarioVariable[] = "TABULA_APP_TEST_SCENARIO";
constexpr int kKillWait = 10000;

// Built on first use, so registrations made while static objects are being initialised find the
// map whatever their order.
std::map<std::string, Scenario>& Scenarios() {
    static std::map<std::string, Scenario> scenarios;
    return scenarios;
}

}  // namespace

ScenarioRegistration::ScenarioRegistration(const char* name, Scenario scenario) {
    Scenarios()[name] = std::move(scenario);
}

int RunScenarioIfChild() {
    const QByteArray name = qgetenv(kScenarioVariable);
    if (name.isEmpty()) {
        return -1;
    }
    const auto found = Scenarios().find(name.toStdString());
    if (found == Scenarios().end()) {
        std::fprintf(stderr, "no scenario %s\n", name.constData());
        return 2;
    }
    return found->second(QCoreApplication::arguments().mid(1));
}

ChildProgram::ChildProgram(const char* scenario, const QStringList& arguments,
                           QProcessEnvironment environment) {
    environment.insert(QString::fromLatin1(kScenarioVariable), QString::fromLatin1(scenario));
    process_.setProcessEnvironment(environment);
    process_.start(QCoreApplication::applicationFilePath(), arguments);
}

ChildProgram::~ChildProgram() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kKillWait);
    }
}

// Lines before the match are dropped and the match is consumed too, so a later call sees only what
// follows it. Output is read before the state is checked, so a line written just before the child
// ended still counts.
bool ChildProgram::WaitForLine(const QByteArray& line, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        output_ += process_.readAllStandardOutput();
        const qsizetype end = output_.indexOf('\n');
        if (end >= 0) {
            const QByteArray first = output_.left(end);
            output_.remove(0, end + 1);
            if (first == line) {
                return true;
            }
            continue;
        }
        const qint64 left = milliseconds - clock.elapsed();
        if (left <= 0 || process_.state() == QProcess::NotRunning) {
            return false;
        }
        process_.waitForReadyRead(static_cast<int>(left));
    }
}

void ChildProgram::Signal(int signal) {
    ::kill(static_cast<pid_t>(process_.processId()), signal);
}

bool ChildProgram::WaitForExit(int milliseconds) {
    return process_.waitForFinished(milliseconds);
}

void TellParent(const char* line) {
    std::printf("%s\n", line);
    // Output to a pipe is held in a buffer, and without the flush the parent could time out
    // waiting for the line.
    std::fflush(stdout);
}

}  // namespace apptest
