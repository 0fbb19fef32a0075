// The window that shows one control in the Win32 backend (TNativeWidget).
//
// A native control (BUTTON, STATIC, EDIT) is subclassed; a window of the layer's own class (a
// container, a painted control, the log view, the form) has the layer's window procedure. Either
// way every message reaches HandleMessage first, and what a parent hears about a child
// (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM) is handed to the child's
// HandleReflected. A child window is made with a hidden parking window as its parent until its
// control gets one. Windows are made, used and destroyed on the window's thread only.
#pragma once

#include "WinApi.h"
#include "vcl/Graphics.h"

#include <optional>

class TWinWindow {
public:
    // A child window of the layer's own class, which paints nothing of its own but its background.
    TWinWindow();
    // A native control of the window class ClassName with Style (WS_CHILD is added).
    TWinWindow(const wchar_t* ClassName, DWORD Style, DWORD ExStyle = 0);
    virtual ~TWinWindow();
    TWinWindow(const TWinWindow&) = delete;
    TWinWindow& operator=(const TWinWindow&) = delete;

    HWND Handle() const { return FHandle; }
    // The layer's window of a window handle; null for a window of no control.
    static TWinWindow* FromHandle(HWND Handle);

    // Places the window in Parent's client area (parks it when Parent is null).
    virtual void SetParentWindow(TWinWindow* Parent);
    // The window's placement in its parent's client area (a top-level window's, on the screen).
    virtual void SetGeometry(int Left, int Top, int Width, int Height);
    void SetText(const String& Text);
    String Text() const;
    // The font in which the window draws its text; the window keeps the GDI font.
    void SetFont(const TFont& Font);
    HFONT FontHandle() const { return FFont; }
    void SetEnabled(bool Enabled);
    void SetShown(bool Shown);
    bool Shown() const;
    // The colour of the window's background and of its text: its own background erase, and the
    // answer to its parent's WM_CTLCOLOR* for a native control.
    void SetColors(TColor Background, TColor Text);
    COLORREF BackgroundColor() const { return FBackground; }
    COLORREF TextColor() const { return FTextColor; }
    HBRUSH BackgroundBrush() const { return FBrush; }
    // Asks for a repaint of the whole window, or does it now.
    void Invalidate();
    void RepaintNow();

    // Window procedures of the layer's class and of subclassed controls; not for other callers.
    static LRESULT CALLBACK OwnWindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    static LRESULT CALLBACK SubclassProc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id,
                                         DWORD_PTR Data);

protected:
    // A window of the layer's own class with the given styles and parent (nullptr: top-level).
    struct TOwnClass {};
    TWinWindow(TOwnClass, DWORD Style, DWORD ExStyle, HWND Parent);

    // A message to this window; nothing lets the window's default handling have it.
    virtual std::optional<LRESULT> HandleMessage(UINT Message, WPARAM W, LPARAM L);
    // A message that the parent received about this window.
    virtual std::optional<LRESULT> HandleReflected(UINT Message, WPARAM W, LPARAM L);
    // The default handling of Message: the native control's own, or DefWindowProc.
    LRESULT CallDefault(UINT Message, WPARAM W, LPARAM L);

private:
    static HWND ParkingWindow();
    void Attach(HWND Handle, bool Native);
    LRESULT Dispatch(UINT Message, WPARAM W, LPARAM L);
    std::optional<LRESULT> ReflectToChild(UINT Message, WPARAM W, LPARAM L);

    HWND FHandle = nullptr;
    bool FNative = false;
    HFONT FFont = nullptr;
    HBRUSH FBrush = nullptr;
    COLORREF FBackground = 0;
    COLORREF FTextColor = 0;
};

// The GDI colour of a layer colour (system colours resolved as ColorToRGB does).
COLORREF ToColorRef(TColor Color);
