/*
 * Builds a group from a container window and a frame button that follows the container's client
 * area. Font and enabling messages that reach the container are passed down to its TGroupPart
 * children before the base class handles them. Colour requests go the other way: a part answers
 * its own with the colours of the group it sits in.
 */
#include "GroupWindow.h"

TGroupWindow::TGroupWindow()
    : FFrame(new TGroupPart(L"BUTTON", BS_GROUPBOX | WS_GROUP | WS_CLIPSIBLINGS | WS_VISIBLE,
                            nullptr)) {
    // Tab and the arrow keys reach the controls inside the group.
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE,
                      GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    FFrame->SetParentWindow(this);
}

TGroupWindow::~TGroupWindow() = default;

void TGroupWindow::SetCaption(const String& Caption) {
    FFrame->SetText(Caption);
}

void TGroupWindow::KeepFrameBehind() {
    SetWindowPos(FFrame->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TGroupWindow::TellParts(UINT Message, WPARAM W, LPARAM L) const {
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!dynamic_cast<TGroupPart*>(FromHandle(child)))
            continue;
        // WM_ENABLE only reports a change that has happened, so sending it on would not disable
        // the part; EnableWindow makes the change.
        if (Message == WM_ENABLE)
            EnableWindow(child, static_cast<BOOL>(W));
        else
            SendMessageW(child, Message, W, L);
    }
}

std::optional<LRESULT> TGroupWindow::HandleMessage(UINT Message, WPARAM W, LPARAM L) {
    if (Message == WM_SIZE)
        MoveWindow(FFrame->Handle(), 0, 0, LOWORD(L), HIWORD(L), TRUE);
    else if (Message == WM_SETFONT || Message == WM_ENABLE)
        TellParts(Message, W, L);
    return TWinWindow::HandleMessage(Message, W, L);
}

std::optional<LRESULT> TGroupPart::HandleReflected(UINT Message, WPARAM W, LPARAM L) {
    const TWinWindow* group = FromHandle(GetParent(Handle()));
    if (Message != WM_CTLCOLORSTATIC && Message != WM_CTLCOLORBTN)
        return TCommandWindow::HandleReflected(Message, W, L);
    if (!group)
        return std::nullopt;
    HDC context = reinterpret_cast<HDC>(W);
    SetTextColor(context, group->TextColor());
    SetBkColor(context, group->BackgroundColor());
    // The brush stays the group's: Windows paints the part's background with it but does not
    // delete it.
    return reinterpret_cast<LRESULT>(group->BackgroundBrush());
}
