#include "FontLoading.h"
#include "WindowClass.h"
#include "vcl/Forms.h"
#include "vcl/QtBridge.h"
#include "vcl/Reader.h"

#include <QCloseEvent>
#include <QWidget>

// The top-level widget; a request to close it goes to the form.
class TForm::TWindow : public QWidget {
public:
    explicit TWindow(TForm& Form) : FForm(Form) {}

protected:
    void closeEvent(QCloseEvent* Event) override { Event->setAccepted(FForm.CloseRequested()); }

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
    MarkProgramWindow(Widget());
    SetVisible(true);
    Widget()->raise();
    Widget()->activateWindow();
}

void TForm::LoadLayout(const TPublishedInfo& Info, const String& Layout) {
    TReader reader(*this, MetaClassOf<TForm>(), Info);
    // The window is made once its own properties are set, while the fonts may still be loading;
    // the controls wait for the fonts, since they measure their texts as they are made.
    reader.OnRootPropertiesRead = [this] {
        MarkProgramWindow(Widget());
        WaitForFontsLoaded();
    };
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
    Widget()->setWindowTitle(ToQString(Caption()));
}

void TForm::BoundsChanged() {
    if (!Widget())
        return;
    Widget()->move(Left(), Top());
    Widget()->resize(ClientWidth(), ClientHeight());
}

void TForm::VisibleChanged() {
    if (Widget())
        Widget()->setVisible(Visible());
}

// The focus moves through the form's controls in tab order, each container's controls right
// after the container.
void TForm::TabOrderChanged() {
    std::vector<QWidget*> chain;
    for (const TWinControl* child : TabList())
        child->AppendTabWidgets(chain);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}
