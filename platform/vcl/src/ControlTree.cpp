// The controls' own bookkeeping, the same for every backend: parents and children, bounds,
// caption, enabling, visibility, colour and font as properties, the tab order and the kept changes
// of a hand-off. What a change does to the widget is the backend's (its Control.cpp and
// ControlWidget.h).
#include "ControlWidget.h"
#include "RunGuarded.h"
#include "WidgetSync.h"
#include "vcl/Controls.h"

#include <algorithm>

namespace {

// Visits direct children only, and none for a control that is not a TWinControl; going deeper is
// left to what Do calls.
template <typename Action> void ForEachChild(const TControl& Control, const Action& Do) {
    if (const auto* container = dynamic_cast<const TWinControl*>(&Control))
        for (int i = 0; i < container->ControlCount(); ++i)
            Do(*container->Controls(i));
}

} // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // Runs when the font itself is changed, which counts as a font of the control's own: from then
    // on the parent's font no longer replaces it.
    FFont->OnChange = [this](TObject*) {
        FParentFont = false;
        FontChanged();
        ForEachChild(*this, [](TControl& Child) { Child.ParentFontChanged(); });
    };
}

// A TWinControl has deleted its children by now, so their widgets go before this one. Leaving the
// parent's list here is also what lets the deleting loop in ~TWinControl end.
TControl::~TControl() {
    TWidgetSync::Forget(*this);
    if (FParent)
        FParent->RemoveControl(this);
    ControlWidget::Destroy(FWidget);
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = AParent;
    if (FParent)
        FParent->InsertControl(this);
    // Bounds and visibility are passed on again after the move, since reparenting can lose them:
    // Qt, for one, hides a widget given a new parent.
    if (FWidget) {
        ControlWidget::SetParent(*FWidget, FParent ? FParent->ContainerWidget() : nullptr);
        BoundsChanged();
        VisibleChanged();
    }
    // These read the new FParent, so they follow the relinking. With no parent they return at
    // once, and the colour and font last taken stay.
    ParentColorChanged();
    ParentFontChanged();
    if (FParent)
        FParent->TabOrderChanged();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged();
}

void TControl::SetCaption(const String& Value) {
    if (Value == FCaption)
        return;
    FCaption = Value;
    UpdateShownCaption();
    CaptionChanged();
}

void TControl::SetAccessibleName(const String& Value) {
    FAccessibleName = Value;
    if (FWidget)
        ControlWidget::SetAccessibleName(*FWidget, Value);
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    EnabledChanged();
}

void TControl::EnabledChanged() {
    if (!FWidget)
        return;
    // At once even while the widget's own change is kept: a key pressed after the hand-off must
    // not reach a control that was disabled during it, even if it was enabled again since.
    if (!FEnabled)
        ControlWidget::DropFocusWithin(*FWidget);
    // Only the fact of a change is kept, not its value: disabled and enabled again within one
    // hand-off, the control ends with a single SetEnabled(true).
    if (TWidgetSync::Keeping())
        KeepChange(KeptEnabled);
    else
        ControlWidget::SetEnabled(*FWidget, FEnabled);
}

void TControl::KeepChange(TKeptChange Change) {
    // Tested before the bit is set, so a control is registered with its first kept change only; a
    // repaint kept after an enabling just adds its bit.
    if (!FKeptChanges)
        TWidgetSync::Keep(*this);
    FKeptChanges |= Change;
}

// FWidget needs no test here: EnabledChanged and Invalidate keep a change only when there is a
// widget.
void TControl::ShowKeptChanges() {
    const unsigned kept = FKeptChanges;
    // Cleared before anything is shown, so that a change kept meanwhile registers the control
    // anew.
    FKeptChanges = 0;
    if (kept & KeptEnabled)
        ControlWidget::SetEnabled(*FWidget, FEnabled); // nothing happens when it is already so
    if (kept & KeptRepaint)
        TWidgetSync::RepaintAtNextFrame(*this);
}

void TControl::SetVisible(bool Value) {
    FVisible = Value;
    VisibleChanged();
}

void TControl::SetColor(TColor Value) {
    // Comes before the comparison: setting even the present colour makes it the control's own.
    FParentColor = false;
    if (Value == FColor)
        return;
    FColor = Value;
    ColorChanged();
    ForEachChild(*this, [](TControl& Child) { Child.ParentColorChanged(); });
}

void TControl::SetParentColor(bool Value) {
    FParentColor = Value;
    ParentColorChanged();
}

// True takes the parent's font at once; false leaves the present font in place.
void TControl::SetParentFont(bool Value) {
    FParentFont = Value;
    ParentFontChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent || FParent->FColor == FColor)
        return;
    FColor = FParent->FColor;
    ColorChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent)
        return;
    // Assign reports a change, and the handler would take that for a font of the control's own and
    // clear FParentFont. So it is taken off meanwhile, and its other two steps are done by hand
    // below.
    TNotifyEvent keep = std::move(FFont->OnChange);
    FFont->OnChange = nullptr;
    FFont->Assign(*FParent->Font());
    FFont->OnChange = std::move(keep);
    FontChanged();
    // The descent stops at a child with a font of its own, whose children follow that child
    // instead.
    ForEachChild(*this, [](TControl& Child) { Child.ParentFontChanged(); });
}

void TControl::Invalidate() {
    if (!FWidget)
        return;
    if (TWidgetSync::Keeping())
        KeepChange(KeptRepaint);
    else
        ControlWidget::Update(*FWidget);
}

void TControl::Click() {
    // Guarded, so that an exception leaving the handler is shown instead of reaching the caller.
    if (OnClick)
        RunGuarded([this] { OnClick(this); });
}

void TControl::Change() {
    if (OnChange)
        RunGuarded([this] { OnChange(this); });
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Children are deleted here whoever owns them; each also leaves its owner's list in ~TComponent,
// so the owner does not delete it again.
TWinControl::~TWinControl() {
    // Each child unlinks itself from this control as it goes.
    while (!FControls.empty())
        delete FControls.back();
}

void TWinControl::SetTabOrder(int Value) {
    FTabOrder = Value;
    if (Parent())
        Parent()->TabOrderChanged();
}

// Climbs parent by parent and ends at the control that has none.
void TWinControl::TabOrderChanged() {
    if (Parent())
        Parent()->TabOrderChanged();
}

void TWinControl::InsertControl(TControl* Control) {
    FControls.push_back(Control);
}

void TWinControl::RemoveControl(TControl* Control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
}

std::vector<TWinControl*> TWinControl::TabList() const {
    std::vector<TWinControl*> list;
    for (TControl* child : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(child))
            list.push_back(win);
    // Stable, so equal tab orders keep the order of insertion: A(1), B(0), C(1) gives B, A, C.
    std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return list;
}

// Depth first: a control's own widget, then each child's whole subtree in tab order. A control
// without a widget adds none itself, but its children are still visited.
void TWinControl::AppendTabWidgets(std::vector<TNativeWidget*>& Widgets) const {
    if (Widget())
        Widgets.push_back(Widget());
    for (const TWinControl* child : TabList())
        child->AppendTabWidgets(Widgets);
}
