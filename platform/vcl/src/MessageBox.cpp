#include "MessageBox.h"

#include "WindowClass.h"
#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

void ShowMessageBox(TMessageIcon Icon, const String& Text) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", Text.c_str());
        return;
    }
    QMessageBox box(Icon == TMessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    ToQString(Application->Title()), ToQString(Text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // a message quoting a file's line shows it as it is
    MarkProgramWindow(&box);
    box.exec();
}
