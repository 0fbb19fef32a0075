// ba-panel-references: renders the panels of PanelRows.h with the Qt backend, each as it shows on
// a window, into FOLDER/<Name>.bmp (24-bit), and puts the committed strip beside them as
// FOLDER/strip.bmp, for the Windows build's test of the same panels (BA_PANEL_REFERENCES).
//
//   QT_QPA_PLATFORM=offscreen QT_NO_GLIB=1 ba-panel-references FOLDER
#include "PanelRows.h"
#include "QtBootstrap.h"
#include "RgbPicture.h"

#include <QImage>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

namespace {

constexpr int PanelLeft = 13;
constexpr int PanelTop = 7;

// A windowed parent of a loud colour, so that a pixel a panel leaves unpainted shows.
class THost : public TWinControl {
public:
    THost() : TWinControl(nullptr) {
        auto* widget = new QWidget;
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, QColor(255, 0, 255));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
        SetWidget(widget);
        SetBounds(0, 0, 800, 200);
    }
};

RgbPicture PictureOf(const QImage& Image) {
    RgbPicture picture{Image.width(), Image.height(), {}};
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            picture.Pixels.push_back(Image.pixel(x, y) & 0xFFFFFF);
    return picture;
}

// The panel of Row as the window shows it.
QImage RenderRow(const PanelRow& Row, const TBitmap& Committed) {
    TBitmap strip;
    MakeRowStrip(Row, Committed, strip);
    THost host;
    auto panel = std::make_unique<TDigitsPanel>(nullptr);
    panel->SetParent(&host);
    SetUpPanel(*panel, Row, strip, PanelLeft, PanelTop);
    const QImage shot =
        host.Widget()
            ->grab(QRect(panel->Left(), panel->Top(), panel->Width(), panel->Height()))
            .toImage();
    if (shot.devicePixelRatio() != 1.0)
        throw Exception("The offscreen screen scales its pictures");
    return shot.convertToFormat(QImage::Format_RGB32);
}

void WriteReferences(const std::filesystem::path& Folder) {
    std::filesystem::create_directories(Folder);
    std::filesystem::copy_file(BA_STRIP_FILE, Folder / "strip.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    TBitmap committed;
    committed.LoadFromFile(BA_STRIP_FILE);
    for (const PanelRow& row : PanelRows) {
        const std::filesystem::path file = Folder / (String(row.Name) + ".bmp");
        if (!WriteRgbPicture(file.string(), PictureOf(RenderRow(row, committed))))
            throw Exception("Cannot write " + file.string());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ba-panel-references FOLDER\n", stderr);
        return 2;
    }
    try {
        EnsureOffscreenApp();
        WriteReferences(argv[1]);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "ba-panel-references: %s\n", E.what());
        return 1;
    }
    return 0;
}
