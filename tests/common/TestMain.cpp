// SPDX-License-Identifier: MIT
#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs widgets, so one QApplication lives for the whole run.
// The offscreen platform is the default so that the programs also run (and list
// their tests for CTest) without a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("strategytrade-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
