#include <gtest/gtest.h>

#include <QApplication>

#include "tests/app/ChildProgram.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Started by a test to run one scenario in a process of its own.
    if (const int code = apptest::RunScenarioIfChild(); code >= 0) {
        return code;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
