// A suite of GUI tests on Qt's offscreen platform (unless the environment names another), with one
// device pixel per logical pixel. The Qt application lives as long as the suite, so that suites
// with an application object of their own can share the process; the VCL application object
// takes it over.
#pragma once

#include "vcl/Forms.h"

#include <QApplication>
#include <QByteArray>
#include <QTest>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

class GuiTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
        static int argc = 1;
        static char name[] = "";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QApplication>(argc, argv);
        Application->Initialize();
    }

    static void TearDownTestSuite() { App.reset(); }

    // Runs the event loop for a few displayed frames: a view that catches up with its content
    // once a frame has done so.
    static void LetViewsCatchUp() { QTest::qWait(50); }

private:
    static inline std::unique_ptr<QApplication> App;
};
