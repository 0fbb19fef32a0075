#include "RunGuarded.h"
#include "ShownCaption.h"
#include "WidgetSync.h"
#include "vcl/Controls.h"
#include "vcl/QtBridge.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QWidget>

#include <algorithm>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    FFont->OnChange = [this](TObject*) {
        FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    TWidgetSync::Forget(*this);
    if (FParent)
        FParent->RemoveControl(this);
    delete FWidget;
}

void TControl::SetWidget(QWidget* Widget) {
    FWidget = Widget;
    BoundsChanged();
    FWidget->setEnabled(FEnabled);
    ColorChanged();
    FontChanged();
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = AParent;
    if (FParent)
        FParent->InsertControl(this);
    if (FWidget) {
        FWidget->setParent(FParent ? FParent->ContainerWidget() : nullptr);
        BoundsChanged();
        VisibleChanged();
    }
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

void TControl::BoundsChanged() {
    if (!FWidget)
        return;
    FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
    FWidget->update();
    if (UpdateShownCaption())
        CaptionChanged();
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
        FWidget->setAccessibleName(ToQString(Value));
}

bool TControl::UpdateShownCaption() {
    const std::size_t length =
        FWidget ? ShownCaptionLength(FCaption, QFontMetricsF(FWidget->font(), FWidget), FWidth)
                : FCaption.size();
    if (length == FShownCaptionLength)
        return false;
    FShownCaptionLength = length;
    return true;
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    EnabledChanged();
}

namespace {

// Qt hands the focus of a widget that is disabled to the next one in the chain, where a key meant
// for the disabled control would press a button the operator never chose; the window keeps no
// focused control instead.
void DropFocusWithin(QWidget& Widget) {
    QWidget* focused = Widget.window()->focusWidget();
    if (focused && (focused == &Widget || Widget.isAncestorOf(focused)))
        focused->clearFocus();
}

} // namespace

void TControl::EnabledChanged() {
    if (!FWidget)
        return;
    // At once even while the widget's own change is kept: a key pressed after the hand-off must
    // not reach a control that was disabled during it, even if it was enabled again since.
    if (!FEnabled)
        DropFocusWithin(*FWidget);
    if (TWidgetSync::Keeping())
        KeepChange(KeptEnabled);
    else
        FWidget->setEnabled(FEnabled);
}

void TControl::KeepChange(TKeptChange Change) {
    if (!FKeptChanges)
        TWidgetSync::Keep(*this);
    FKeptChanges |= Change;
}

void TControl::ShowKeptChanges() {
    const unsigned kept = FKeptChanges;
    FKeptChanges = 0;
    if (kept & KeptEnabled)
        FWidget->setEnabled(FEnabled); // Qt does nothing when the widget is already so
    if (kept & KeptRepaint)
        TWidgetSync::RepaintAtNextFrame(*this);
}

void TControl::SetVisible(bool Value) {
    FVisible = Value;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    if (FWidget)
        FWidget->setVisible(FVisible && FParent);
}

void TControl::SetColor(TColor Value) {
    FParentColor = false;
    if (Value == FColor)
        return;
    FColor = Value;
    ColorChanged();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* child : self->FControls)
            child->ParentColorChanged();
}

// A control of its own colour fills its area with it; one of its parent's colour lets the parent's
// background show through.
void TControl::ColorChanged() {
    if (!FWidget)
        return;
    QPalette palette = FWidget->palette();
    palette.setColor(QPalette::Window, ToQColor(FColor));
    FWidget->setPalette(palette);
    FWidget->setAutoFillBackground(!FParentColor);
}

void TControl::SetParentColor(bool Value) {
    FParentColor = Value;
    ParentColorChanged();
}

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
    TNotifyEvent keep = std::move(FFont->OnChange);
    FFont->OnChange = nullptr;
    FFont->Assign(*FParent->Font());
    FFont->OnChange = std::move(keep);
    FontChanged();
}

void TControl::FontChanged() {
    if (FWidget) {
        FWidget->setFont(ToQFont(*FFont));
        // Text takes the font's colour; a disabled control keeps the platform's greyed text.
        QPalette palette = FWidget->palette();
        const QColor text = ToQColor(FFont->Color());
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                palette.setColor(group, role, text);
        FWidget->setPalette(palette);
        if (UpdateShownCaption())
            CaptionChanged();
    }
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* child : self->FControls)
            child->ParentFontChanged();
}

void TControl::Invalidate() {
    if (!FWidget)
        return;
    if (TWidgetSync::Keeping())
        KeepChange(KeptRepaint);
    else
        FWidget->update();
}

void TControl::Repaint() {
    if (FWidget)
        FWidget->repaint();
}

void TControl::Click() {
    if (OnClick)
        RunGuarded([this] { OnClick(this); });
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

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
    std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return list;
}

void TWinControl::AppendTabWidgets(std::vector<QWidget*>& Widgets) const {
    if (Widget())
        Widgets.push_back(Widget());
    for (const TWinControl* child : TabList())
        child->AppendTabWidgets(Widgets);
}
