#include "ProgramIcon.h"
#include "WinWindow.h"
#include "vcl/Forms.h"
#include "vcl/Reader.h"

#include <vector>

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Tab moves the focus into the controls of the form and of the containers in it.
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

void ShowProgramIcon(HWND Window) {
    if (HICON icon = ProgramIcon()) {
        SendMessageW(Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

} // namespace

// The top-level window; a request to close it (the close box, Alt+F4) goes to the form.
class TForm::TWindow : public TWinWindow {
public:
    explicit TWindow(TForm& Form)
        : TWinWindow(TOwnClass{}, FormStyle, FormExStyle, nullptr), FForm(Form) {
        ShowProgramIcon(Handle());
    }

protected:
    std::optional<LRESULT> HandleMessage(UINT Message, WPARAM W, LPARAM L) override {
        if (Message == WM_CLOSE) {
            FForm.Close();
            return 0;
        }
        return TWinWindow::HandleMessage(Message, W, L);
    }

private:
    TForm& FForm;
};

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetVisible(false);
    SetWidget(new TWindow(*this));
}

TForm::~TForm() = default;

void TForm::Show() {
    ShowProgramIcon(Widget()->Handle());
    SetVisible(true);
    HWND window = Widget()->Handle();
    BringWindowToTop(window);
    SetForegroundWindow(window);
}

void TForm::LoadLayout(const TPublishedInfo& Info, const String& Layout) {
    TReader reader(*this, MetaClassOf<TForm>(), Info);
    reader.Read(ParseFormFile(Layout));
    if (!OnCreate)
        return;
    try {
        OnCreate(this);
    } catch (const std::exception& E) {
        Application->HandleException(E);
    }
}

void TForm::CaptionChanged() {
    Widget()->SetText(Caption());
}

// The outer window is as large as the client area of ClientWidth x ClientHeight needs with the
// window's own frame, so the controls have the room they are laid out for.
void TForm::BoundsChanged() {
    if (!Widget())
        return;
    HWND window = Widget()->Handle();
    RECT outer{0, 0, ClientWidth(), ClientHeight()};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, Left(), Top(), outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::VisibleChanged() {
    if (Widget())
        ShowWindow(Widget()->Handle(), Visible() ? SW_SHOW : SW_HIDE);
}

// Tab goes through a parent's child windows in their z-order, from the top, and into a
// container's children after the container: each window is put right below the one before it in
// the chain that shares its parent, the first of each parent at the top.
void TForm::TabOrderChanged() {
    std::vector<TWinWindow*> chain;
    for (const TWinControl* child : TabList())
        child->AppendTabWidgets(chain);
    std::vector<HWND> placed;
    for (const TWinWindow* window : chain) {
        HWND handle = window->Handle();
        HWND parent = GetParent(handle);
        HWND after = HWND_TOP;
        for (auto earlier = placed.rbegin(); earlier != placed.rend(); ++earlier)
            if (GetParent(*earlier) == parent) {
                after = *earlier;
                break;
            }
        SetWindowPos(handle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        placed.push_back(handle);
    }
}
