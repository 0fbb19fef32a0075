#include "vcl/Forms.h"
#include "vcl/Resources.h"

#include "Accessibility.h"
#include "EndRequests.h"
#include "FontLoading.h"
#include "NeedDisplay.h"
#include "WindowClass.h"
#include "XpmImage.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, whose default ends the process at
// once, without the main form's OnClose. Ignored, the write fails with EFBIG instead, and the
// program reports it as any failed write.
void FailWritesPastTheSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

// Without a session bus in the environment or at $XDG_RUNTIME_DIR/bus, libdbus (which Qt loads
// for the accessibility bridge and the desktop's settings) "autolaunches" one: it runs
// dbus-launch, looked up through PATH when it is not installed where libdbus expects it (so from
// the current folder when PATH has an empty element), and leaves a bus daemon behind. An address
// that cannot be used keeps it from doing so; with no bus there is nothing to talk to anyway.
void KeepTheSessionBusFromLaunching() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat socket {};
        if (::stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 &&
            S_ISSOCK(socket.st_mode))
            return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

} // namespace

void TApplication::Initialize() {
    if (!QCoreApplication::instance()) {
        // No command-line argument is read. The empty program name keeps the window system from
        // putting a name of its own into captions that the application leaves empty.
        static int argc = 1;
        static char programName[] = "";
        static char* argv[] = {programName, nullptr};
        KeepTheSessionBusFromLaunching();
        NeedDisplay([] { new QApplication(argc, argv); }); // lives as long as the process
        StartLoadingFonts();
    }
    QApplication::setQuitOnLastWindowClosed(false);
    UseProgramDesktopName();
    UseStoredIcon();
    InstallAccessibility();
    // Qt connects to the accessibility bus, with blocking calls on the session bus, when the
    // first control is given a caption; made here, the connection waits while the fonts load.
    QAccessible::isActive();
    SetHandlerExceptionHook([this](const std::exception& E) { HandleException(E); });
    FailWritesPastTheSizeLimit();
}

void TApplication::UseStoredIcon() {
    const std::optional<String> icon = FindResource("MAINICON");
    if (!icon)
        return;
    const QImage image = DecodeXpm(*icon);
    if (!image.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void TApplication::Run() {
    if (FMainForm)
        FMainForm->Show();
    WatchEndRequests(FMainForm ? FMainForm->Widget() : nullptr, [this] {
        if (!FMainForm)
            return false;
        FMainForm->Close();
        return true;
    });
    QApplication::exec();
    SetApplicationEnding();
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}
