#include "WindowClass.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <string>

const char* const ProgramWindowClass = "ba-console";

void UseProgramDesktopName() {
    QGuiApplication::setDesktopFileName(ProgramWindowClass);
}

void MarkProgramWindow(QWidget* Window) {
    // Other platforms (offscreen among them) may offer the X11 interface without a connection.
    if (QGuiApplication::platformName() != "xcb")
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    // WM_CLASS holds the instance name and the class name, each ending in a NUL.
    const std::string name = ProgramWindowClass;
    const std::string value = name + '\0' + name + '\0';
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(Window->winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()), value.data());
    xcb_flush(x11->connection());
}
