#include "ButtonGroup.h"

#include <algorithm>

namespace {

bool IsChecked(const TWinWindow& Button) {
    return SendMessageW(Button.Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetTabStop(const TWinWindow& Window, bool On) {
    const LONG_PTR style = GetWindowLongPtrW(Window.Handle(), GWL_STYLE);
    const LONG_PTR wanted = On ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP};
    if (wanted != style)
        SetWindowLongPtrW(Window.Handle(), GWL_STYLE, wanted);
}

} // namespace

void TWinButtonGroup::Rebuild(TGroupWindow& Group, const std::vector<String>& Captions) {
    FButtons.clear();
    for (std::size_t i = 0; i < Captions.size(); ++i) {
        // The first button starts the buttons' group for the arrow keys; the frame behind them
        // starts the next one. A click checks its button alone, whatever Windows makes of the
        // group (it leaves hidden and disabled buttons checked).
        const DWORD style = BS_AUTORADIOBUTTON | WS_VISIBLE | (i == 0 ? WS_GROUP : 0);
        const int index = static_cast<int>(i);
        auto button = std::make_unique<TGroupPart>(L"BUTTON", style, [this, index](WORD Code) {
            if (Code != BN_CLICKED)
                return;
            Check(index);
            if (OnClicked)
                OnClicked();
        });
        // A window given a parent goes on top of its siblings; the buttons go in their order,
        // which is the order of the arrow keys.
        button->SetParentWindow(&Group);
        SetWindowPos(button->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        SendMessageW(button->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Group.FontHandle()),
                     FALSE);
        EnableWindow(button->Handle(), IsWindowEnabled(Group.Handle()));
        button->SetText(Captions[i]);
        FButtons.push_back(std::move(button));
    }
    Group.KeepFrameBehind();
    UpdateTabStop();
}

int TWinButtonGroup::Checked() const {
    for (int i = 0; i < Count(); ++i)
        if (IsChecked(*FButtons[i]))
            return i;
    return -1;
}

void TWinButtonGroup::Check(int Index) {
    for (int i = 0; i < Count(); ++i)
        SendMessageW(FButtons[i]->Handle(), BM_SETCHECK, i == Index ? BST_CHECKED : BST_UNCHECKED,
                     0);
    UpdateTabStop();
}

void TWinButtonGroup::UpdateTabStop() const {
    const int stop = std::max(Checked(), 0);
    for (int i = 0; i < Count(); ++i)
        SetTabStop(*FButtons[i], i == stop);
}
