// The Win32 canvas draws the pixels the Qt backend draws: fills, one-pixel lines without their end
// point, plain and stretched copies, single pixels, each clipped to the bitmap, and one change
// reported per operation.
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The size of the target and of each expected picture: Height strings of Width letters, top row
// first.
constexpr int Width = 8;
constexpr int Height = 6;

// A picture's letters: '.' white, 'R' red, 'B' blue, 'G' green, 'K' black.
TColor ColorOf(char Letter) {
    // TColor is laid out as blue, green, red from the high byte down, so 0x0000FF is red. Any
    // letter without a case counts as white.
    switch (Letter) {
    case 'R':
        return 0x0000FF;
    case 'B':
        return 0xFF0000;
    case 'G':
        return 0x00FF00;
    case 'K':
        return 0x000000;
    default:
        return 0xFFFFFF;
    }
}

struct DrawRow {
    // Also the test's name in the suite, so it must be unique among the rows and made of letters
    // and digits.
    const char* name;
    // Draws on Canvas; Source is a 2 x 2 bitmap: red, blue / green, black.
    std::function<void(TCanvas& Canvas, const TBitmap& Source)> draw;
    std::vector<std::string> picture;
};

// GoogleTest finds this through the namespace of DrawRow; without it a failing row would be
// printed as raw bytes.
void PrintTo(const DrawRow& Row, std::ostream* Out) {
    *Out << Row.name;
}

// Needs at least one point. Each segment starts where the last one stopped, so the end pixel that
// one LineTo leaves out is drawn by the next, and only the final point stays undrawn.
void Line(TCanvas& Canvas, TColor Color, std::vector<TPoint> Points) {
    Canvas.Pen()->SetColor(Color);
    Canvas.MoveTo(Points[0].X, Points[0].Y);
    for (std::size_t i = 1; i < Points.size(); ++i)
        Canvas.LineTo(Points[i].X, Points[i].Y);
}

// The right and bottom edges are outside the fill: Rect(-2, -1, 3, 2) reaches columns 0 to 2 and
// rows 0 and 1 of the bitmap.
void Fill(TCanvas& Canvas, TColor Color, const TRect& Rect) {
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(Rect);
}

const DrawRow DrawRows[] = {
    {"FillClippedAtTheTopLeft",
     [](TCanvas& C, const TBitmap&) { Fill(C, ColorOf('R'), Rect(-2, -1, 3, 2)); },
     {"RRR.....", "RRR.....", "........", "........", "........", "........"}},
    {"FillClippedAtTheBottomRight",
     [](TCanvas& C, const TBitmap&) { Fill(C, ColorOf('B'), Rect(5, 3, 20, 20)); },
     {"........", "........", "........", ".....BBB", ".....BBB", ".....BBB"}},
    {"EmptyAndReversedFillsDrawNothing",
     [](TCanvas& C, const TBitmap&) {
         Fill(C, ColorOf('R'), Rect(3, 3, 3, 5));
         // Right is less than left and bottom less than top; the edges are not swapped to make a
         // drawable rectangle.
         Fill(C, ColorOf('R'), Rect(5, 4, 2, 1));
     },
     {"........", "........", "........", "........", "........", "........"}},
    {"StraightLinesBothWaysWithoutTheirEnds",
     [](TCanvas& C, const TBitmap&) {
         Line(C, ColorOf('R'), {{1, 0}, {5, 0}});
         // Drawn leftwards, the line covers columns 5 down to 2 and omits column 1: the omitted
         // pixel is the last one in drawing order, not the rightmost.
         Line(C, ColorOf('B'), {{5, 2}, {1, 2}});
         Line(C, ColorOf('G'), {{7, 1}, {7, 5}});
         Line(C, ColorOf('K'), {{0, 5}, {0, 3}});
     },
     {".RRRR...", ".......G", "..BBBB.G", ".......G", "K......G", "K......."}},
    {"ABevelRingOfLines",
     [](TCanvas& C, const TBitmap&) {
         Line(C, ColorOf('R'), {{1, 4}, {1, 1}, {6, 1}});
         // Blue starts at (6, 1), the end point red left out, and its last segment runs to column
         // 1, painting over the red start at (1, 4). The end at (0, 4) lies outside the ring and
         // stays white.
         Line(C, ColorOf('B'), {{6, 1}, {6, 4}, {0, 4}});
     },
     {"........", ".RRRRRB.", ".R....B.", ".R....B.", ".BBBBBB.", "........"}},
    {"SlantedLinesByBresenham",
     [](TCanvas& C, const TBitmap&) {
         Line(C, ColorOf('R'), {{1, 1}, {4, 1}, {1, 4}});
         // Two columns over five rows: x is 5 + 2y/5 rounded, giving 5, 5, 6, 6, 7 for rows 0 to
         // 4. Row 5 is the end point and stays white.
         Line(C, ColorOf('B'), {{5, 0}, {7, 5}});
     },
     {".....B..", ".RRRRB..", "...R..B.", "..R...B.", ".......B", "........"}},
    {"LinesRunningOffTheBitmap",
     [](TCanvas& C, const TBitmap&) {
         // Clipping must not move the end: columns -3 to 3 are drawn, of which 0 to 3 are visible,
         // and column 4 is still left out.
         Line(C, ColorOf('R'), {{-3, 2}, {4, 2}});
         Line(C, ColorOf('B'), {{6, 3}, {6, 40}});
     },
     {"........", "........", "RRRR....", "......B.", "......B.", "......B."}},
    {"SinglePixelsInsideAndOutside",
     [](TCanvas& C, const TBitmap&) {
         C.SetPixels(0, 0, ColorOf('R'));
         C.SetPixels(7, 5, ColorOf('B'));
         // Writing outside the bitmap is silently ignored, whereas reading there throws.
         C.SetPixels(8, 5, ColorOf('G'));
         C.SetPixels(-1, 0, ColorOf('G'));
     },
     {"R.......", "........", "........", "........", "........", ".......B"}},
    {"PlainCopy",
     [](TCanvas& C, const TBitmap& S) {
         C.CopyRect(Rect(3, 1, 5, 3), S.Canvas(), Rect(0, 0, 2, 2));
     },
     {"........", "...RB...", "...GK...", "........", "........", "........"}},
    {"StretchedCopy",
     [](TCanvas& C, const TBitmap& S) {
         // Two columns become four and two rows six, so each source pixel fills a block 2 wide and
         // 3 high, with no blended colours at the borders.
         C.CopyRect(Rect(0, 0, 4, 6), S.Canvas(), Rect(0, 0, 2, 2));
     },
     {"RRBB....", "RRBB....", "RRBB....", "GGKK....", "GGKK....", "GGKK...."}},
    {"ShrunkCopyOfItself",
     [](TCanvas& C, const TBitmap&) {
         Fill(C, ColorOf('R'), Rect(0, 0, 4, 2));
         Fill(C, ColorOf('B'), Rect(4, 0, 8, 2));
         // Each target column stands for two source columns of one colour, so the result is the
         // same whichever of the two is picked.
         C.CopyRect(Rect(0, 3, 4, 4), &C, Rect(0, 0, 8, 2));
     },
     {"RRRRBBBB", "RRRRBBBB", "........", "RRBB....", "........", "........"}},
    {"OverlappingCopyOntoItself",
     [](TCanvas& C, const TBitmap&) {
         C.SetPixels(0, 0, ColorOf('R'));
         C.SetPixels(1, 0, ColorOf('B'));
         C.SetPixels(2, 0, ColorOf('G'));
         // The source must be read as it was before the copy. Copying pixel by pixel from the left
         // would carry the red along and give RRRR.
         C.CopyRect(Rect(1, 0, 4, 1), &C, Rect(0, 0, 3, 1));
     },
     {"RRBG....", "........", "........", "........", "........", "........"}},
    {"CopyRunningOffTheBitmap",
     [](TCanvas& C, const TBitmap& S) {
         // The target's column -1 is cut off, so column 0 must show the source's second column,
         // blue over black, and not its first.
         C.CopyRect(Rect(-1, 4, 1, 6), S.Canvas(), Rect(0, 0, 2, 2));
     },
     {"........", "........", "........", "........", "B.......", "K......."}},
};

class CanvasPixels : public testing::TestWithParam<DrawRow> {
protected:
    void SetUp() override {
        // Each row gets a fixture of its own, and a newly sized bitmap is white, which is the '.'
        // background of the pictures.
        Target.SetSize(Width, Height);
        Source.SetSize(2, 2);
        // Three characters a row, because each string literal brings its terminating zero.
        const char letters[2][3] = {"RB", "GK"};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                Source.Canvas()->SetPixels(x, y, ColorOf(letters[y][x]));
    }

    TBitmap Target;
    TBitmap Source;
};

TEST_P(CanvasPixels, DrawAsTheQtBackendDoes) {
    GetParam().draw(*Target.Canvas(), Source);
    const std::vector<std::string>& picture = GetParam().picture;
    // An assertion and not an expectation, since the loop below indexes the picture by row.
    ASSERT_EQ(picture.size(), std::size_t{Height});
    for (int y = 0; y < Height; ++y) {
        std::string drawn;
        for (int x = 0; x < Width; ++x) {
            const TColor pixel = Target.Canvas()->Pixels(x, y);
            // A colour outside the five letters, such as a blend from stretching, stays '?' and
            // cannot match a picture.
            char letter = '?';
            for (char candidate : std::string(".RBGK"))
                if (ColorOf(candidate) == pixel)
                    letter = candidate;
            drawn += letter;
        }
        EXPECT_EQ(drawn, picture[y]) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, CanvasPixels, testing::ValuesIn(DrawRows),
                         [](const testing::TestParamInfo<DrawRow>& Info) {
                             return std::string(Info.param.name);
                         });

// Every drawing operation tells the bitmap once; reading tells nothing.
TEST(CanvasChanges, EachOperationIsOneChangeOfTheBitmap) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    int changes = 0;
    // Attached after the first SetSize, so that change is not counted.
    bitmap.OnChange = [&](TObject*) { ++changes; };
    TCanvas* canvas = bitmap.Canvas();
    canvas->FillRect(Rect(0, 0, 2, 2));
    canvas->MoveTo(0, 3);
    canvas->LineTo(3, 3);
    canvas->SetPixels(1, 1, clRed);
    // Source and target are the same canvas, yet this is one change. With the fill, the line and
    // the pixel it makes four; MoveTo only sets the position and adds none.
    canvas->CopyRect(Rect(2, 0, 4, 2), canvas, Rect(0, 0, 2, 2));
    (void)canvas->Pixels(1, 1);
    EXPECT_EQ(changes, 4);
    bitmap.SetSize(5, 4);
    bitmap.SetSize(5, 4); // the same size again changes nothing
    EXPECT_EQ(changes, 5);
}

TEST(CanvasSurface, WithoutOneItRefusesToDrawOrBeReadAndABitmapIsReadInsideOnly) {
    TCanvas canvas;
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidGraphicOperation);
    EXPECT_THROW(canvas.Pixels(0, 0), EInvalidGraphicOperation);
    // Here the target has a surface and only the source lacks one, which is refused too.
    EXPECT_THROW(bitmap.Canvas()->CopyRect(Rect(0, 0, 1, 1), &canvas, Rect(0, 0, 1, 1)),
                 EInvalidGraphicOperation);
    // One step past each edge of the 2 x 2 bitmap, whose valid coordinates are 0 and 1.
    for (TPoint outside : {TPoint{2, 0}, TPoint{0, 2}, TPoint{-1, 0}, TPoint{0, -1}})
        EXPECT_THROW(bitmap.Canvas()->Pixels(outside.X, outside.Y), EInvalidGraphicOperation);
}

} // namespace
