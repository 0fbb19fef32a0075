// Canvas drawing on a bitmap, and Frame3D's rings.
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws on small bitmaps and checks the outcome pixel by pixel. The fixture gives each of its
// tests a new 9 by 7 bitmap whose untouched pixels are expected to be white, and the tests draw
// through its canvas and read the colours back. Most compare either the whole area or a count
// together with a list of points, so a stray pixel fails as surely as a missing one. The last test
// works without the fixture, on a canvas that belongs to no bitmap.
constexpr TColor Top = 0x0000FF;
constexpr TColor Bottom = 0xFF0000;

class CanvasTest : public testing::Test {
protected:
    void SetUp() override { Bitmap.SetSize(9, 7); }

    TColor Pixel(int X, int Y) const { return Bitmap.Canvas()->Pixels(X, Y); }

    TBitmap Bitmap;
};

TEST_F(CanvasTest, Frame3DDrawsRingsWithTheirCornersAndShrinksTheRect) {
    TRect rect = Rect(1, 1, 8, 7); // columns 1..7, rows 1..6
    Frame3D(Bitmap.Canvas(), rect, Top, Bottom, 2);
    // Each of the two rings takes one pixel off every side, so 1, 1, 8, 7 becomes 3, 3, 6, 5.
    EXPECT_EQ(rect, Rect(3, 3, 6, 5));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            TColor expected = clWhite;
            for (int ring = 0; ring < 2; ++ring) {
                // These edges are inclusive, unlike those of the rectangle. Ring 0 spans columns 1
                // to 7 and rows 1 to 6, ring 1 columns 2 to 6 and rows 2 to 5.
                const int l = 1 + ring, t = 1 + ring, r = 7 - ring, b = 6 - ring;
                const bool inBox = x >= l && x <= r && y >= t && y <= b;
                // Right and bottom are tested first, so they own the shared corners: in ring 0,
                // (7, 1) and (1, 6) take the Bottom colour and (1, 1) stays Top.
                if (inBox && (x == l || x == r || y == t || y == b))
                    expected = x == r || y == b ? Bottom : Top;
            }
            EXPECT_EQ(Pixel(x, y), expected) << x << ", " << y;
        }
}

TEST_F(CanvasTest, LinesLeaveOutTheirEndPoint) {
    Bitmap.Canvas()->Pen()->SetColor(Top);
    Bitmap.Canvas()->MoveTo(1, 1);
    Bitmap.Canvas()->LineTo(4, 1);
    // Starts at (4, 1), the pixel the first line left out, which is why that point is among those
    // drawn while (1, 4) is not.
    Bitmap.Canvas()->LineTo(1, 4);
    EXPECT_EQ(Bitmap.Canvas()->PenPos().X, 1);
    EXPECT_EQ(Bitmap.Canvas()->PenPos().Y, 4);
    const TPoint drawn[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, 2}, {2, 3}};
    int count = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            count += Pixel(x, y) == Top;
    EXPECT_EQ(count, 6);
    for (TPoint p : drawn)
        EXPECT_EQ(Pixel(p.X, p.Y), Top) << p.X << ", " << p.Y;
}

// Along a row or a column, either way, a line covers its start up to the pixel before its end.
TEST_F(CanvasTest, StraightLinesEitherWayLeaveOutTheirEndPoint) {
    struct Row {
        TPoint From, To;
        std::vector<TPoint> Drawn;
    };
    const Row rows[] = {
        {{2, 3}, {5, 3}, {{2, 3}, {3, 3}, {4, 3}}},
        {{5, 3}, {2, 3}, {{5, 3}, {4, 3}, {3, 3}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {{4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}},
        {{4, 4}, {4, 4}, {}},
    };
    for (const Row& row : rows) {
        Bitmap.Canvas()->Brush()->SetColor(clWhite);
        // The rows share one bitmap, so it is wiped first; otherwise the count would include the
        // previous line's pixels.
        Bitmap.Canvas()->FillRect(Rect(0, 0, 9, 7));
        Bitmap.Canvas()->Pen()->SetColor(Top);
        Bitmap.Canvas()->MoveTo(row.From.X, row.From.Y);
        Bitmap.Canvas()->LineTo(row.To.X, row.To.Y);
        int count = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                count += Pixel(x, y) == Top;
        EXPECT_EQ(count, static_cast<int>(row.Drawn.size())) << row.From.X << ", " << row.From.Y;
        for (TPoint p : row.Drawn)
            EXPECT_EQ(Pixel(p.X, p.Y), Top) << p.X << ", " << p.Y;
    }
}

TEST_F(CanvasTest, FillAndCopyRectArePixelExact) {
    Bitmap.Canvas()->Brush()->SetColor(Bottom);
    Bitmap.Canvas()->FillRect(Rect(0, 0, 2, 2));
    // One odd pixel in the corner makes the source lopsided, so a mirrored copy would show.
    Bitmap.Canvas()->SetPixels(1, 1, Top);
    EXPECT_EQ(Bitmap.Canvas()->CopyMode(), cmSrcCopy);

    TBitmap target;
    target.SetSize(6, 4);
    target.Canvas()->CopyRect(Rect(3, 1, 5, 3), Bitmap.Canvas(), Rect(0, 0, 2, 2));
    target.Canvas()->CopyRect(Rect(0, 0, 2, 4), Bitmap.Canvas(), Rect(1, 0, 2, 2)); // stretched
    // The stretched source is one column, Bottom above Top. Blown up to 2 by 4, each of its pixels
    // becomes a 2 by 2 block at the left.
    const TColor rows[4][6] = {{Bottom, Bottom, clWhite, clWhite, clWhite, clWhite},
                               {Bottom, Bottom, clWhite, Bottom, Bottom, clWhite},
                               {Top, Top, clWhite, Bottom, Top, clWhite},
                               {Top, Top, clWhite, clWhite, clWhite, clWhite}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.Canvas()->Pixels(x, y), rows[y][x]) << x << ", " << y;
}

TEST(Canvas, WithoutASurfaceItRefusesToDrawOrBeRead) {
    TCanvas canvas;
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidGraphicOperation);
    EXPECT_THROW(canvas.Pixels(0, 0), EInvalidGraphicOperation);
    // Here the target has a surface and the source has none, and that alone is enough to refuse.
    EXPECT_THROW(bitmap.Canvas()->CopyRect(Rect(0, 0, 1, 1), &canvas, Rect(0, 0, 1, 1)),
                 EInvalidGraphicOperation);
    // Column 2 is one past the last of a bitmap two pixels wide. Reading there throws, while
    // writing outside is ignored.
    EXPECT_THROW(bitmap.Canvas()->Pixels(2, 0), EInvalidGraphicOperation);
    bitmap.Canvas()->SetPixels(5, 5, clBlack); // clipped, not an error
}

} // namespace
