// A radio group's items and columns, the same on every backend; its buttons are the backend's.
#include "RadioItems.h"

TStrings* TRadioGroup::Items() const {
    return FItems.get();
}

void TRadioGroup::SetColumns(int Value) {
    FColumns = Value < 1 ? 1 : Value;
    ArrangeButtons();
}

void TRadioGroup::BoundsChanged() {
    TWinControl::BoundsChanged();
    ArrangeButtons();
}

void TRadioGroup::FontChanged() {
    TWinControl::FontChanged();
    ArrangeButtons();
}
