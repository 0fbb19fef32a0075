// A windowed parent for panels under test, with a loud background so that any pixel a panel
// leaves unpainted shows, and the committed glyph strip.
#pragma once

#include "DigitsPanel.h"
#include "QtBootstrap.h"
#include "TestPaths.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

constexpr QRgb HostBackground = 0xFFFF00FF;

class THost : public TWinControl {
public:
    THost() : TWinControl(nullptr) {
        auto* widget = new QWidget;
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(HostBackground));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
        SetWidget(widget);
        SetBounds(0, 0, 800, 200);
    }
};

class PanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureOffscreenApp(); }

    void SetUp() override {
        Strip.LoadFromFile(CommittedStripFile);
        Panel->SetParent(Host.get());
    }

    TBitmap Strip;
    std::unique_ptr<THost> Host = std::make_unique<THost>();
    // Freed before its host: a control's widget lives inside its parent's.
    std::unique_ptr<TDigitsPanel> Panel = std::make_unique<TDigitsPanel>(nullptr);
};
