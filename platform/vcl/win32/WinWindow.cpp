/*
 * Wraps window handles in objects and routes their messages. A property on the handle leads back
 * to the object; the own-class procedure and the reflection to children look it up there, while a
 * subclassed control gets the pointer as subclass data. Apart from WM_NCDESTROY, both procedures
 * pass an object's messages to Dispatch, which tries the child concerned, then HandleMessage, then
 * the default handling. FHandle turns null once the window is destroyed; the font and brush belong
 * to the object and last until its destructor.
 */
#include "WinWindow.h"

#include "WinText.h"

#include <commctrl.h>

namespace {

constexpr wchar_t OwnClassName[] = L"BaConsoleWindow";
constexpr wchar_t WindowProperty[] = L"BaConsole.Window";

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

void RegisterOwnClass() {
    // The static local runs the registration once, however many windows ask for it.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = TWinWindow::OwnWindowProc;
        windowClass.hInstance = Instance();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = OwnClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

COLORREF ToColorRef(TColor Color) {
    return static_cast<COLORREF>(ColorToRGB(Color));
}

TWinWindow::TWinWindow()
    : TWinWindow(TOwnClass{}, WS_CHILD | WS_CLIPSIBLINGS, 0, ParkingWindow()) {}

// The control exists before it is attached and subclassed, so the messages sent during its
// creation go to the control alone.
TWinWindow::TWinWindow(const wchar_t* ClassName, DWORD Style, DWORD ExStyle) {
    HWND handle = CreateWindowExW(ExStyle, ClassName, L"", Style | WS_CHILD, 0, 0, 0, 0,
                                  ParkingWindow(), nullptr, Instance(), nullptr);
    Attach(handle, true);
    SetWindowSubclass(handle, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

// FHandle is set by Attach while CreateWindowExW is still running, so the return value is not
// needed. Messages sent during creation reach TWinWindow's own HandleMessage, not an override,
// because the derived part is not yet constructed.
TWinWindow::TWinWindow(TOwnClass, DWORD Style, DWORD ExStyle, HWND Parent) {
    RegisterOwnClass();
    // The window procedure learns its object from the creation data (WM_NCCREATE).
    CreateWindowExW(ExStyle, OwnClassName, L"", Style, 0, 0, 0, 0, Parent, nullptr, Instance(),
                    this);
}

TWinWindow::~TWinWindow() {
    // FHandle is already null when Windows destroyed the window first, for example along with its
    // parent; then only the font and brush are left to delete.
    if (FHandle) {
        RemovePropW(FHandle, WindowProperty);
        if (FNative)
            RemoveWindowSubclass(FHandle, SubclassProc, 1);
        // The property or subclass is gone and FHandle cleared before DestroyWindow, so the
        // messages it sends no longer reach this half-destroyed object.
        HWND handle = FHandle;
        FHandle = nullptr;
        DestroyWindow(handle);
    }
    if (FFont)
        DeleteObject(FFont);
    if (FBrush)
        DeleteObject(FBrush);
}

void TWinWindow::Attach(HWND Handle, bool Native) {
    FHandle = Handle;
    FNative = Native;
    SetPropW(Handle, WindowProperty, this);
    SetColors(clBtnFace, clWindowText);
}

TWinWindow* TWinWindow::FromHandle(HWND Handle) {
    return Handle ? static_cast<TWinWindow*>(GetPropW(Handle, WindowProperty)) : nullptr;
}

// Children live here while their control has no parent: a window that is never shown.
HWND TWinWindow::ParkingWindow() {
    RegisterOwnClass();
    // Made once, at the first call. Its creation data is null, so no object is attached and
    // OwnWindowProc gives its messages the default handling.
    static const HWND parking = CreateWindowExW(0, OwnClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                                nullptr, Instance(), nullptr);
    return parking;
}

void TWinWindow::SetParentWindow(TWinWindow* Parent) {
    SetParent(FHandle, Parent ? Parent->Handle() : ParkingWindow());
}

void TWinWindow::SetGeometry(int Left, int Top, int Width, int Height) {
    MoveWindow(FHandle, Left, Top, Width < 0 ? 0 : Width, Height < 0 ? 0 : Height, TRUE);
}

void TWinWindow::SetText(const String& Text) {
    SetWindowTextW(FHandle, ToWide(Text).c_str());
}

String TWinWindow::Text() const {
    const int length = GetWindowTextLengthW(FHandle);
    // One more character than the length, for the terminating null: a text of 5 needs a buffer of
    // 6. GetWindowTextLengthW may report more than the text has, so the count actually copied sets
    // the result's length.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(FHandle, text.data(), length + 1);
    return FromWide(text.data(), static_cast<std::size_t>(copied));
}

void TWinWindow::SetFont(const TFont& Font) {
    const unsigned style = Font.Style();
    HFONT font = CreateFontW(Font.Height(), 0, 0, 0, (style & (1u << fsBold)) ? FW_BOLD : FW_NORMAL,
                             (style & (1u << fsItalic)) != 0, (style & (1u << fsUnderline)) != 0,
                             (style & (1u << fsStrikeOut)) != 0, static_cast<BYTE>(Font.Charset()),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, ToWide(Font.Name()).c_str());
    // The control gets the new font before the old one is deleted, so that it never holds a
    // deleted font.
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (FFont)
        DeleteObject(FFont);
    FFont = font;
    FTextColor = ToColorRef(Font.Color());
}

void TWinWindow::SetEnabled(bool Enabled) {
    EnableWindow(FHandle, Enabled);
}

void TWinWindow::SetShown(bool Shown) {
    ShowWindow(FHandle, Shown ? SW_SHOWNA : SW_HIDE);
}

bool TWinWindow::Shown() const {
    return IsWindowVisible(FHandle);
}

void TWinWindow::SetColors(TColor Background, TColor Text) {
    const COLORREF background = ToColorRef(Background);
    // The brush is remade only for a new colour. The null test matters for the first call: black
    // is 0, which FBackground also starts with, so the comparison alone would leave no brush.
    if (!FBrush || background != FBackground) {
        if (FBrush)
            DeleteObject(FBrush);
        FBrush = CreateSolidBrush(background);
        FBackground = background;
    }
    FTextColor = ToColorRef(Text);
    Invalidate();
}

void TWinWindow::Invalidate() {
    InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinWindow::RepaintNow() {
    // RDW_UPDATENOW has the painting done before the call returns, children included, whereas
    // Invalidate leaves it to a later WM_PAINT.
    RedrawWindow(FHandle, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

std::optional<LRESULT> TWinWindow::HandleMessage(UINT Message, WPARAM W, LPARAM) {
    // Own-class windows are registered without a background brush, so the erase is done here; the
    // 1 tells Windows that it is done. A native control erases itself.
    if (Message == WM_ERASEBKGND && !FNative) {
        RECT area;
        GetClientRect(FHandle, &area);
        FillRect(reinterpret_cast<HDC>(W), &area, FBrush);
        return 1;
    }
    return std::nullopt;
}

std::optional<LRESULT> TWinWindow::HandleReflected(UINT Message, WPARAM W, LPARAM) {
    switch (Message) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        HDC context = reinterpret_cast<HDC>(W);
        SetTextColor(context, FTextColor);
        SetBkColor(context, FBackground);
        // Windows paints the control's background with the returned brush but does not take it
        // over; it stays FBrush, deleted by SetColors or the destructor.
        return reinterpret_cast<LRESULT>(FBrush);
    }
    default:
        return std::nullopt;
    }
}

LRESULT TWinWindow::CallDefault(UINT Message, WPARAM W, LPARAM L) {
    // DefSubclassProc passes the message down the subclass chain to the control's original
    // procedure; DefWindowProcW would bypass the control's behaviour.
    return FNative ? DefSubclassProc(FHandle, Message, W, L)
                   : DefWindowProcW(FHandle, Message, W, L);
}

// What a parent hears about a child goes to the child.
std::optional<LRESULT> TWinWindow::ReflectToChild(UINT Message, WPARAM W, LPARAM L) {
    HWND child = nullptr;
    switch (Message) {
    case WM_COMMAND:
        child = reinterpret_cast<HWND>(L); // null for menus and accelerators
        break;
    case WM_NOTIFY:
        child = reinterpret_cast<const NMHDR*>(L)->hwndFrom;
        break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        child = reinterpret_cast<HWND>(L);
        break;
    case WM_DRAWITEM:
        child = reinterpret_cast<const DRAWITEMSTRUCT*>(L)->hwndItem;
        break;
    default:
        return std::nullopt;
    }
    // A message that names this window itself is not reflected. A null handle or a window without
    // an object gives no answer, and Dispatch goes on with this window's own handling.
    TWinWindow* window = child != FHandle ? FromHandle(child) : nullptr;
    return window ? window->HandleReflected(Message, W, L) : std::nullopt;
}

LRESULT TWinWindow::Dispatch(UINT Message, WPARAM W, LPARAM L) {
    if (std::optional<LRESULT> reflected = ReflectToChild(Message, W, L))
        return *reflected;
    if (std::optional<LRESULT> handled = HandleMessage(Message, W, L))
        return *handled;
    return CallDefault(Message, W, L);
}

LRESULT CALLBACK TWinWindow::OwnWindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    // WM_NCCREATE carries the pointer given to CreateWindowExW; attaching here lets the messages
    // that follow find the object.
    if (Message == WM_NCCREATE) {
        auto* window =
            static_cast<TWinWindow*>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams);
        if (window)
            window->Attach(Window, false);
    }
    TWinWindow* window = FromHandle(Window);
    if (!window || window->FHandle != Window)
        return DefWindowProcW(Window, Message, W, L);
    // The last message a window gets: the object forgets the handle here, so its destructor will
    // not destroy the window a second time.
    if (Message == WM_NCDESTROY) {
        RemovePropW(Window, WindowProperty);
        window->FHandle = nullptr;
        return DefWindowProcW(Window, Message, W, L);
    }
    return window->Dispatch(Message, W, L);
}

LRESULT CALLBACK TWinWindow::SubclassProc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR,
                                          DWORD_PTR Data) {
    auto* window = reinterpret_cast<TWinWindow*>(Data);
    if (Message == WM_NCDESTROY) {
        RemoveWindowSubclass(Window, SubclassProc, 1);
        RemovePropW(Window, WindowProperty);
        window->FHandle = nullptr;
        return DefSubclassProc(Window, Message, W, L);
    }
    return window->Dispatch(Message, W, L);
}
