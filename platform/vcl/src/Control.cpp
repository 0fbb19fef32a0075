/*
 * Keeps a control's properties in its own fields and carries them over to a Qt widget once there
 * is one. The setters store a value before they touch the widget, so bounds and enabling set early
 * are applied later by SetWidget. The parent link is held on both sides, as FParent in the child
 * and FControls in the container, and SetParent changes the two together. Colour and font changes
 * are offered to the children, which take them only while they follow their parent.
 */
#include "vcl/Controls.h"
#include "vcl/QtBridge.h"

#include <QWidget>

#include <algorithm>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>())
{
    // Runs when the font object itself is changed: from then on the control has a font of its own
    // and no longer follows its parent's.
    FFont->OnChange = [this](TObject*) {
        FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    if (FParent)
        FParent->RemoveControl(this);
    delete FWidget;
}

void TControl::SetWidget(QWidget* Widget)
{
    FWidget = Widget;
    FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
    FWidget->setEnabled(FEnabled);
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = AParent;
    if (FParent)
        FParent->InsertControl(this);
    if (FWidget) {
        FWidget->setParent(FParent ? FParent->ContainerWidget() : nullptr);
        FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
        // QWidget::setParent hides the widget, so visibility is set again after it. Without a
        // parent the widget stays hidden, as Qt would otherwise show it as a window of its own.
        FWidget->setVisible(FVisible && FParent);
    }
    ParentColorChanged();
    ParentFontChanged();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FWidget) {
        FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
        FWidget->update();
    }
}

void TControl::SetCaption(const String& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    CaptionChanged();
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    EnabledChanged();
}

void TControl::EnabledChanged()
{
    if (FWidget)
        FWidget->setEnabled(FEnabled);
}

void TControl::SetVisible(bool Value)
{
    FVisible = Value;
    if (FWidget)
        FWidget->setVisible(FVisible && FParent);
}

void TControl::SetColor(TColor Value)
{
    // Cleared before the comparison: setting even the colour the control already has stops it from
    // following its parent.
    FParentColor = false;
    if (Value == FColor)
        return;
    FColor = Value;
    ColorChanged();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* child : self->FControls)
            child->ParentColorChanged();
}

void TControl::SetParentColor(bool Value)
{
    FParentColor = Value;
    ParentColorChanged();
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    ParentFontChanged();
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent || FParent->FColor == FColor)
        return;
    FColor = FParent->FColor;
    ColorChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    // Assign reports a change, and the handler would take that for a font set on this control and
    // clear FParentFont. It is therefore set aside during the copy, and FontChanged is called by
    // hand afterwards.
    TNotifyEvent keep = std::move(FFont->OnChange);
    FFont->OnChange = nullptr;
    FFont->Assign(*FParent->Font());
    FFont->OnChange = std::move(keep);
    FontChanged();
}

void TControl::FontChanged()
{
    if (FWidget)
        FWidget->setFont(ToQFont(*FFont));
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* child : self->FControls)
            child->ParentFontChanged();
}

void TControl::Invalidate()
{
    if (FWidget)
        FWidget->update();
}

void TControl::Repaint()
{
    if (FWidget)
        FWidget->repaint();
}

void TControl::Click()
{
    if (!OnClick)
        return;
    try {
        OnClick(this);
    } catch (const std::exception& E) {
        ShowHandlerException(E);
    }
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

TWinControl::~TWinControl()
{
    for (TControl* child : FControls)
        child->FParent = nullptr;
}

void TWinControl::SetTabOrder(int Value) { FTabOrder = Value; }

void TWinControl::InsertControl(TControl* Control) { FControls.push_back(Control); }

void TWinControl::RemoveControl(TControl* Control)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    std::vector<TWinControl*> list;
    for (TControl* child : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(child))
            list.push_back(win);
    // Stable, so that children with equal tab orders keep the order in which they were inserted.
    std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return list;
}
