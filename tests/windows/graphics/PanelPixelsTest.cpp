// The digit panels as the Win32 backend shows them, pixel for pixel against the Linux build's
// pictures of the same rows (BA_PANEL_REFERENCES names their folder): painted on a bitmap through
// the panel's Paint, on the screen of a real window (BitBlt), and printed by the window
// (PrintWindow). A windowless control shows its parent's colour where it paints nothing.
#include "PanelRows.h"
#include "Pictures.h"
#include "WinText.h"
#include "WinWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr COLORREF HostBackground = RGB(255, 0, 255);

// A top-level window for the controls under test, of a loud colour, always on top of the screen
// so that BitBlt of a child reads the child's own pixels.
class TTopWindow : public TWinWindow {
public:
    TTopWindow()
        : TWinWindow(TOwnClass{}, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                     nullptr) {}
};

class THost : public TWinControl {
public:
    THost() : TWinControl(nullptr) {
        SetWidget(new TTopWindow);
        SetBounds(0, 0, 800, 200);
        Widget()->SetColors(static_cast<TColor>(HostBackground), clBlack);
        ShowWindow(Widget()->Handle(), SW_SHOWNOACTIVATE);
    }

    // Paints every window now, as a shown window is painted.
    void PaintNow() const {
        RedrawWindow(Widget()->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
};

// A panel that can paint itself on a bitmap's pixels, as its canvas paints on a window.
class TProbedPanel : public TDigitsPanel {
public:
    TProbedPanel() : TDigitsPanel(nullptr) {}

    RgbPicture PaintedOnABitmap() {
        TWinImage image(Width(), Height());
        Canvas()->SetImage(&image);
        Paint();
        Canvas()->SetImage(nullptr);
        return PictureOf(std::as_const(image).Pixels());
    }
};

std::string ReferenceFolder() {
    // Wide: getenv gives it in the ANSI code page, which is no UTF-8.
    const wchar_t* folder = _wgetenv(L"BA_PANEL_REFERENCES");
    return folder ? FromWide(folder) : "";
}

class PanelPixels : public testing::TestWithParam<PanelRow> {
protected:
    void SetUp() override {
        const std::string folder = ReferenceFolder();
        ASSERT_FALSE(folder.empty()) << "BA_PANEL_REFERENCES names no folder of the Linux "
                                        "build's pictures (ba-panel-references FOLDER)";
        Expected = ReadRgbPicture(InFolder(folder, std::string(GetParam().Name) + ".bmp"));
        ASSERT_GT(Expected.Width, 0) << "no picture of " << GetParam().Name << " in " << folder;
        TBitmap committed;
        committed.LoadFromFile(InFolder(folder, "strip.bmp"));
        MakeRowStrip(GetParam(), committed, Strip);
    }

    RgbPicture Expected;
    TBitmap Strip;
    std::unique_ptr<THost> Host = std::make_unique<THost>();
    // Freed before its host: a control's window lives inside its parent's.
    std::unique_ptr<TProbedPanel> Panel = std::make_unique<TProbedPanel>();
};

TEST_P(PanelPixels, PaintedOnABitmapAsOnLinux) {
    SetUpPanel(*Panel, GetParam(), Strip, 13, 7);
    EXPECT_TRUE(SamePixels(Expected, Panel->PaintedOnABitmap()));
}

TEST_P(PanelPixels, ShownInAWindowAsOnLinux) {
    Panel->SetParent(Host.get());
    SetUpPanel(*Panel, GetParam(), Strip, 13, 7);
    Host->PaintNow();
    EXPECT_TRUE(SamePixels(Expected, ScreenPicture(Panel->Widget()->Handle()))) << "on the screen";
    EXPECT_TRUE(SamePixels(Expected, PrintedPicture(Panel->Widget()->Handle()))) << "printed";
}

INSTANTIATE_TEST_SUITE_P(Rows, PanelPixels, testing::ValuesIn(PanelRows),
                         [](const testing::TestParamInfo<PanelRow>& Info) {
                             return std::string(Info.param.Name);
                         });

// Paints one red pixel at (1, 1) and nothing else.
class TDot : public TGraphicControl {
public:
    TDot() : TGraphicControl(nullptr) {}

protected:
    void Paint() override { Canvas()->SetPixels(1, 1, clRed); }
};

TEST(GraphicControlWindow, ShowsItsParentsColourWhereItPaintsNothing) {
    auto host = std::make_unique<THost>();
    auto dot = std::make_unique<TDot>();
    dot->SetParent(host.get());
    dot->SetBounds(5, 5, 3, 2);
    host->PaintNow();
    const std::uint32_t m = 0xFF00FF, r = 0xFF0000;
    const RgbPicture expected{3, 2, {m, m, m, m, r, m}};
    EXPECT_TRUE(SamePixels(expected, ScreenPicture(dot->Widget()->Handle())));
    EXPECT_TRUE(SamePixels(expected, PrintedPicture(dot->Widget()->Handle())));
}

} // namespace
