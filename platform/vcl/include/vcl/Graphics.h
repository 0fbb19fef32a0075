// Colours, fonts, canvases and bitmaps of the platform.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/NativeTypes.h"

// A VCL colour: 0x00BBGGRR; 0x02BBGGRR is a palette-relative RGB value (shown as that RGB);
// 0x80000000 | index names a system colour (clBtnFace and friends).
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010);
constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor PaletteRelative = 0x02000000;

// The plain 0x00BBGGRR value that a colour shows as: system colours resolve to the platform's
// palette, palette-relative values drop their marker.
std::uint32_t ColorToRGB(TColor Color);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;

// A font description. Height < 0 is the character height in pixels (as VCL stores it).
class TFont : public TObject {
public:
    String Name() const { return FName; }
    void SetName(const String& Value) {
        FName = Value;
        Changed();
    }
    int Height() const { return FHeight; }
    void SetHeight(int Value) {
        FHeight = Value;
        Changed();
    }
    int Charset() const { return FCharset; }
    void SetCharset(int Value) {
        FCharset = Value;
        Changed();
    }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) {
        FColor = Value;
        Changed();
    }
    unsigned Style() const { return FStyle; } // bit (1 << TFontStyle)
    void SetStyle(unsigned Value) {
        FStyle = Value;
        Changed();
    }
    void Assign(const TFont& Source);

    TNotifyEvent OnChange;

private:
    void Changed() {
        if (OnChange)
            OnChange(this);
    }

    String FName = "Tahoma";
    int FHeight = -11;
    int FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    unsigned FStyle = 0;
};

// Raised when an image's bytes are not a bitmap this layer reads, or a bitmap cannot be stored.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Raised when a canvas is asked for something its surface cannot do.
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

// The fill colour of a canvas.
class TBrush : public TObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

private:
    TColor FColor = clWhite;
};

// The line colour of a canvas; lines are always one pixel wide.
class TPen : public TObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

private:
    TColor FColor = clBlack;
};

// How CopyRect combines source and destination; a plain copy is the only mode.
enum TCopyMode : std::int32_t { cmSrcCopy = 0x00CC0020 };

// A drawing surface: a bitmap's pixels, or a control's area while the control paints.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TBrush* Brush() const { return FBrush.get(); }
    TPen* Pen() const { return FPen.get(); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    TPoint PenPos() const { return FPenPos; }

    // Fills Rect with the brush colour.
    void FillRect(const TRect& Rect);
    void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
    // Draws a line in the pen colour from the pen position up to, not including, (X, Y), and
    // moves the pen there.
    void LineTo(int X, int Y);
    // Copies Source of the bitmap canvas Canvas onto Dest, stretched when the sizes differ.
    void CopyRect(const TRect& Dest, const TCanvas* Canvas, const TRect& Source);
    // The plain RGB colour of a pixel; only a bitmap's canvas can be read, and only inside it.
    TColor Pixels(int X, int Y) const;
    // Colours one pixel; pixels outside the surface are left alone.
    void SetPixels(int X, int Y, TColor Color);

    // Runs after every drawing operation.
    TNotifyEvent OnChange;

    // The platform side (not for the system's code): a bitmap draws on its image, a control on
    // the painter of its paint event, for as long as the paint lasts.
    void SetImage(TNativeImage* Image) { FImage = Image; }
    void SetPainter(TNativePainter* Painter) { FPainter = Painter; }

private:
    template <class Operation> void Draw(Operation&& Op);

    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    TCopyMode FCopyMode = cmSrcCopy;
    TPoint FPenPos;
    TNativeImage* FImage = nullptr;
    TNativePainter* FPainter = nullptr;
};

// An image in memory with a canvas to draw on it. Its palette is the colour table with which it
// is stored as an 8-bit BMP file; pixels are kept as RGB colours.
class TBitmap : public TObject {
public:
    TBitmap();
    ~TBitmap() override;

    int Width() const;
    int Height() const;
    // Resizing keeps the pixels that stay inside and fills new ones white; a side of 0 or less
    // makes the image empty.
    void SetWidth(int Value) { SetSize(Value, Height()); }
    void SetHeight(int Value) { SetSize(Width(), Value); }
    void SetSize(int AWidth, int AHeight);
    bool Empty() const { return Width() == 0 || Height() == 0; }
    TCanvas* Canvas() const { return FCanvas.get(); }

    const std::vector<TColor>& Palette() const { return FPalette; }
    // At most 256 colours.
    void SetPalette(std::vector<TColor> Value);

    // Copies the image and palette of Source.
    void Assign(const TBitmap& Source);
    // The colour of the bottom-left pixel as a palette-relative colour; palette-relative black for
    // an empty image.
    TColor TransparentColor() const;

    // An uncompressed 8-bit BMP file with its palette, top-down or bottom-up. Anything else, or
    // a short or inconsistent file, raises EInvalidGraphic and leaves the image as it was.
    void LoadFromBytes(const std::vector<std::uint8_t>& Bytes);
    // The image as an 8-bit BMP file with the palette's entries; each pixel takes the palette
    // entry nearest to its colour. An empty image or one without a palette raises
    // EInvalidGraphic.
    std::vector<std::uint8_t> SaveToBytes() const;
    // As LoadFromBytes; a file that cannot be read raises EFOpenError "Cannot open file %s".
    void LoadFromFile(const String& FileName);
    // As SaveToBytes; a file that cannot be written raises Exception "Cannot create file %s".
    void SaveToFile(const String& FileName) const;
    // The image as a stored layout holds it: the byte count of the file as 4 bytes little-endian,
    // then the file; a count of 0 stands for an empty image.
    void ReadData(const std::vector<std::uint8_t>& Data);

    // Runs after every change of the image: a new size, new pixels, Assign or a load.
    TNotifyEvent OnChange;

private:
    void Changed();
    void Replace(const TNativeImage& Image, std::vector<TColor> Palette);

    std::unique_ptr<TNativeImage> FImage;
    std::vector<TColor> FPalette;
    std::unique_ptr<TCanvas> FCanvas;
};

// Draws Width rings of one-pixel lines just inside Rect, outermost first: the top-left colour on
// each ring's left column and top row, the bottom-right colour on its right column and bottom row,
// corners top-right and bottom-left included. Rect comes back smaller by Width on every side.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
