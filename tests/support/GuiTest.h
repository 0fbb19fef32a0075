// A suite of GUI tests on Qt's offscreen platform (see QtBootstrap.h). The Qt application lives
// as long as the suite, so that suites with an application object of their own can share the
// process; the VCL application object takes it over.
#pragma once

#include "QtBootstrap.h"

#include "vcl/Forms.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class GuiTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenPlatform();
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
