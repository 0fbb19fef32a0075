// Answers the modal message boxes that the code under test shows, and records what they showed;
// OnBox, when given, hears of each box as it is answered. A box is answered with the Return key,
// as an operator would.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

struct RecordedBox {
    QMessageBox::Icon Icon;
    std::string Title;
    std::string Text;
    std::string Further; // the smaller text under Text, if any
    Qt::TextFormat FurtherFormat = Qt::PlainText;
};

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(std::function<void(const RecordedBox&)> OnBox = nullptr)
        : FOnBox(std::move(OnBox)) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { AnswerActiveBox(); });
        FTimer.start();
    }

    const std::vector<RecordedBox>& Boxes() const { return FBoxes; }

private:
    void AnswerActiveBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const auto* further = box->findChild<QLabel*>("qt_msgbox_informativelabel");
        FBoxes.push_back({box->icon(), box->windowTitle().toStdString(), box->text().toStdString(),
                          box->informativeText().toStdString(),
                          further ? further->textFormat() : Qt::PlainText});
        if (FOnBox)
            FOnBox(FBoxes.back());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }

    std::function<void(const RecordedBox&)> FOnBox;
    QTimer FTimer;
    std::vector<RecordedBox> FBoxes;
};
