// A stretched or shrunk CopyRect gives the pixels that Qt's own drawImage gives without
// smoothing, on a bitmap and on a widget's painter, including a copy that runs off the target.
#include "GuiTest.h"
#include "vcl/Graphics.h"
#include "vcl/QtBridge.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct StretchRow {
    const char* name;
    int sourceWidth, sourceHeight;
    TRect dest;
};

void PrintTo(const StretchRow& Row, std::ostream* Out) {
    *Out << Row.name;
}

constexpr int TargetWidth = 97;
constexpr int TargetHeight = 61;

// Every pixel of its own colour, so that a pixel taken from the wrong place shows.
TColor SourceColor(int X, int Y) {
    return (X * 37 + 11) | ((Y * 53 + 7) << 8) | (((X * 7 + Y * 13) & 0xFF) << 16);
}

// The application's life is the suite's, as in the other GUI suites of this process.
class StretchRule : public GuiTest, public testing::WithParamInterface<StretchRow> {
protected:
    void SetUp() override {
        const StretchRow& row = GetParam();
        Source.SetSize(row.sourceWidth + 4, row.sourceHeight + 3);
        QSource = QImage(Source.Width(), Source.Height(), QImage::Format_RGB32);
        for (int y = 0; y < Source.Height(); ++y)
            for (int x = 0; x < Source.Width(); ++x) {
                Source.Canvas()->SetPixels(x, y, SourceColor(x, y));
                QSource.setPixel(x, y, ToQColor(SourceColor(x, y)).rgb());
            }
    }

    // What Qt itself draws for the row onto a white target.
    QImage QtDrawn() const {
        const StretchRow& row = GetParam();
        QImage target(TargetWidth, TargetHeight, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(row.dest.Left, row.dest.Top, row.dest.Width(), row.dest.Height()),
                          QSource, QRect(SourceLeft, SourceTop, row.sourceWidth, row.sourceHeight));
        return target;
    }

    TRect SourceRect() const {
        return Rect(SourceLeft, SourceTop, SourceLeft + GetParam().sourceWidth,
                    SourceTop + GetParam().sourceHeight);
    }

    static constexpr int SourceLeft = 3;
    static constexpr int SourceTop = 2;
    TBitmap Source;
    QImage QSource;
};

// The first few pixels that differ from what Qt draws.
testing::AssertionResult SameAsQt(const QImage& Expected,
                                  const std::function<QRgb(int, int)>& Got) {
    int wrong = 0;
    testing::AssertionResult result = testing::AssertionFailure();
    for (int y = 0; y < TargetHeight; ++y)
        for (int x = 0; x < TargetWidth; ++x)
            if ((Got(x, y) & 0xFFFFFF) != (Expected.pixel(x, y) & 0xFFFFFF) && wrong++ < 5)
                result << "(" << x << ", " << y << ") ";
    return wrong == 0 ? testing::AssertionSuccess() : result << ": " << wrong << " pixels differ";
}

TEST_P(StretchRule, CopyRectOnABitmapDrawsAsQtDoes) {
    TBitmap target;
    target.SetSize(TargetWidth, TargetHeight);
    target.Canvas()->CopyRect(GetParam().dest, Source.Canvas(), SourceRect());
    EXPECT_TRUE(SameAsQt(
        QtDrawn(), [&](int X, int Y) { return ToQColor(target.Canvas()->Pixels(X, Y)).rgb(); }));
}

TEST_P(StretchRule, CopyRectOnAPainterDrawsAsQtDoes) {
    QImage target(TargetWidth, TargetHeight, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        TCanvas canvas;
        canvas.SetPainter(&painter);
        canvas.CopyRect(GetParam().dest, Source.Canvas(), SourceRect());
    }
    EXPECT_TRUE(SameAsQt(QtDrawn(), [&](int X, int Y) { return target.pixel(X, Y); }));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, StretchRule,
    testing::Values(StretchRow{"Same", 9, 7, {5, 4, 14, 11}},
                    StretchRow{"Doubled", 9, 7, {5, 4, 23, 18}},
                    StretchRow{"GrownByOddRatios", 7, 3, {1, 2, 90, 41}},
                    StretchRow{"Halved", 40, 30, {2, 3, 22, 18}},
                    StretchRow{"ShrunkByOddRatios", 41, 29, {0, 0, 17, 23}},
                    StretchRow{"WiderAndShorter", 13, 33, {4, 4, 77, 15}},
                    StretchRow{"RunningOffTheLeftAndTop", 11, 9, {-17, -6, 40, 30}},
                    StretchRow{"RunningOffTheRightAndBottom", 11, 9, {60, 40, 130, 95}}),
    [](const testing::TestParamInfo<StretchRow>& Info) { return Info.param.name; });

} // namespace
