// The controls on Qt: what a change of a control does to its QWidget.
#include "ControlWidget.h"
#include "ShownCaption.h"
#include "vcl/Controls.h"
#include "vcl/QtBridge.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QWidget>

void ControlWidget::SetParent(QWidget& Widget, QWidget* Parent) {
    Widget.setParent(Parent);
}

void ControlWidget::SetEnabled(QWidget& Widget, bool Enabled) {
    Widget.setEnabled(Enabled); // Qt does nothing when the widget is already so
}

// Qt hands the focus of a widget that is disabled to the next one in the chain, where a key meant
// for the disabled control would press a button the operator never chose; the window keeps no
// focused control instead.
void ControlWidget::DropFocusWithin(QWidget& Widget) {
    QWidget* focused = Widget.window()->focusWidget();
    if (focused && (focused == &Widget || Widget.isAncestorOf(focused)))
        focused->clearFocus();
}

void ControlWidget::Update(QWidget& Widget) {
    Widget.update();
}

void ControlWidget::SetAccessibleName(QWidget& Widget, const String& Name) {
    Widget.setAccessibleName(ToQString(Name));
}

void ControlWidget::Destroy(QWidget* Widget) {
    delete Widget;
}

void TControl::SetWidget(QWidget* Widget) {
    FWidget = Widget;
    BoundsChanged();
    FWidget->setEnabled(FEnabled);
    ColorChanged();
    FontChanged();
}

void TControl::BoundsChanged() {
    if (!FWidget)
        return;
    FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
    FWidget->update();
    if (UpdateShownCaption())
        CaptionChanged();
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

void TControl::VisibleChanged() {
    if (FWidget)
        FWidget->setVisible(FVisible && FParent);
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

void TControl::FontChanged() {
    if (!FWidget)
        return;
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

void TControl::Repaint() {
    if (FWidget)
        FWidget->repaint();
}
