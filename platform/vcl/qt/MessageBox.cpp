#include "MessageBox.h"

#include "WidgetSync.h"
#include "WindowClass.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <cstdio>
#include <set>

namespace {

// The texts of the boxes open now, on the window's thread: a box waits in a loop of its own, in
// which a second message of the same text would otherwise open one box inside the other.
std::set<String> openTexts;

std::function<void(const String& Text)> messageShownHook;

// A failing hook must neither keep the box from opening nor unwind into the code that shows it.
void TellHook(const String& Text) {
    if (!messageShownHook)
        return;
    try {
        messageShownHook(Text);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "%s\n", E.what());
    }
}

} // namespace

void SetMessageShownHook(std::function<void(const String& Text)> Hook) {
    messageShownHook = std::move(Hook);
}

void ShowMessageBox(TMessageIcon Icon, const String& Text, const String& Further) {
    const String whole = Further.empty() ? Text : Text + "\n\n" + Further;
    TellHook(whole);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", whole.c_str());
        return;
    }
    if (!openTexts.insert(whole).second)
        return; // the operator is reading this very text already
    QMessageBox box(Icon == TMessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    ToQString(Application->Title()), ToQString(Text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // a message quoting a file's line shows it as it is
    box.setInformativeText(ToQString(Further));
    // The further text's label takes rich text when it looks like it, whatever the box's format.
    if (auto* further = box.findChild<QLabel*>("qt_msgbox_informativelabel"))
        further->setTextFormat(Qt::PlainText);
    MarkProgramWindow(&box);
    TWidgetSync::ShowKept(); // the window behind the box shows where things stand
    box.exec();
    openTexts.erase(whole);
}
