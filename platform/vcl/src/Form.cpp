// The form's parts that are the same on every window system: its client area and how a request
// to close it is decided.
#include "vcl/Forms.h"

#include <algorithm>

int TForm::ClientWidth() const {
    return std::max(0, Width() - 2 * FrameWidth);
}

int TForm::ClientHeight() const {
    return std::max(0, Height() - 2 * FrameWidth - CaptionHeight);
}

void TForm::Close() {
    if (CloseRequested())
        SetVisible(false);
}

bool TForm::CloseRequested() {
    TCloseAction action = caHide;
    if (OnClose) {
        try {
            OnClose(this, action);
        } catch (const std::exception& E) {
            Application->HandleException(E);
            return false;
        }
    }
    if (action == caNone)
        return false;
    if (Application->MainForm() == this)
        Application->Terminate();
    return true;
}
