#include "Accessibility.h"

#include "MemoAccessible.h"
#include "MemoView.h"
#include "PaintWidget.h"
#include "WindowClass.h"

#include <QAccessibleObject>
#include <QAccessibleValueChangeEvent>
#include <QAccessibleWidget>
#include <QCoreApplication>

namespace {

// The application under the desktop entry's name. The application's own name stays empty, as it
// must for the windows' captions (WindowClass.h), so Qt's interface would give no name.
class TApplicationAccessible : public QAccessibleApplication {
public:
    QString text(QAccessible::Text Type) const override {
        if (Type == QAccessible::Name)
            return QString::fromLatin1(ProgramWindowClass);
        return QAccessibleApplication::text(Type);
    }
};

// A control that shows a number, as a read-only label whose value is that number: a screen
// reader speaks a label by its name ("Count") when it reaches it, and reads its value and hears
// of each change. Qt's indicator role reaches AT-SPI as an object of no known role, which screen
// readers skip or call "unknown".
class TNumberAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TNumberAccessible(TPaintWidget& Widget)
        : QAccessibleWidget(&Widget, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text Type) const override {
        if (Type == QAccessible::Value)
            return QString::number(Shown().Value);
        return QAccessibleWidget::text(Type);
    }

    QVariant currentValue() const override { return static_cast<double>(Shown().Value); }
    void setCurrentValue(const QVariant&) override {} // it shows what the console decides
    QVariant maximumValue() const override { return static_cast<double>(Shown().Maximum); }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 1.0; }

private:
    TShownNumber Shown() const {
        return static_cast<TPaintWidget*>(widget())->Control().ShownNumber().value_or(
            TShownNumber{});
    }
};

QAccessibleInterface* MakeInterface(const QString& ClassName, QObject* Object) {
    if (Object == QCoreApplication::instance())
        return new TApplicationAccessible;
    if (auto* paint = dynamic_cast<TPaintWidget*>(Object); paint && paint->Control().ShownNumber())
        return new TNumberAccessible(*paint);
    if (auto* memo = dynamic_cast<TMemoView*>(Object))
        return new TMemoAccessible(*memo);
    // A form's window is a plain widget, which Qt would show as a part of a window: a screen
    // reader names the window by its title when it becomes active.
    if (auto* widget = qobject_cast<QWidget*>(Object);
        widget && widget->isWindow() && ClassName == QLatin1String("QWidget"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(MakeInterface);
}

void TellValueChanged(QWidget& Widget, double Value) {
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(&Widget, Value);
    QAccessible::updateAccessibility(&event);
}
