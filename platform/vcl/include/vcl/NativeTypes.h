// The backend's own types that the layer's headers name. They are only declared here, so the
// system's code sees the names and never the window system: Qt's classes on Linux, the Win32
// backend's own (platform/vcl/win32) on Windows.
#pragma once

#if defined(_WIN32)
class TWinWindow;
class TWinButtonGroup;
class TWinTimer;
class TWinImage;
class TWinPainter;
using TNativeWidget = TWinWindow;           // the window (HWND) that shows a control
using TNativeButtonGroup = TWinButtonGroup; // a radio group's buttons
using TNativeTimer = TWinTimer;             // a timer of the window's thread
using TNativeImage = TWinImage;             // a bitmap's pixels (a DIB section)
using TNativePainter = TWinPainter;         // a control's device context while it paints
#else
class QWidget;
class QButtonGroup;
class QTimer;
class QImage;
class QPainter;
using TNativeWidget = QWidget;
using TNativeButtonGroup = QButtonGroup;
using TNativeTimer = QTimer;
using TNativeImage = QImage;
using TNativePainter = QPainter;
#endif
