#include "NativeMessageBox.h"

#include "WindowClass.h"
#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

bool OpenMessageBox(TMessageIcon Icon, const String& Text, const String& Further) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QMessageBox box(Icon == TMessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    ToQString(Application->Title()), ToQString(Text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // a message quoting a file's line shows it as it is
    box.setInformativeText(ToQString(Further));
    // The further text's label takes rich text when it looks like it, whatever the box's format.
    if (auto* further = box.findChild<QLabel*>("qt_msgbox_informativelabel"))
        further->setTextFormat(Qt::PlainText);
    MarkProgramWindow(&box);
    box.exec();
    return true;
}
