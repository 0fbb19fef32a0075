#include "ClipboardLines.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace {

// The most lines joined on the window's thread: a millisecond or so.
constexpr int JoinedAtOnce = 1 << 16;

// A line as the text on the clipboard holds it: UTF-8, where it is not valid UTF-8 with U+FFFD as
// Qt's strings show it.
void AppendLine(QByteArray& Text, std::string_view Line) {
    const QByteArrayView bytes(Line.data(), static_cast<qsizetype>(Line.size()));
    if (bytes.isValidUtf8())
        Text.append(bytes);
    else
        Text.append(QString::fromUtf8(bytes).toUtf8());
}

QByteArray Joined(const TMemoLines& Lines, int First, int Last) {
    qsizetype size = Last - First;
    for (int i = First; i <= Last; ++i)
        size += static_cast<qsizetype>(Lines.Line(i).size());
    QByteArray text;
    text.reserve(size);
    for (int i = First; i <= Last; ++i) {
        if (i > First)
            text.append('\n');
        AppendLine(text, Lines.Line(i));
    }
    return text;
}

void PutOnClipboard(const QByteArray& Text) {
    auto* data = new QMimeData;
    data->setData("text/plain", Text);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

void TClipboardLines::Copy(const TMemoLines& Lines, int First, int Last) {
    if (Last - First < JoinedAtOnce) {
        FWork.Drop();
        PutOnClipboard(Joined(Lines, First, Last));
        return;
    }
    const TLatestWork::TTicket ticket = FWork.Start();
    auto copied = std::make_shared<TMemoLines>(Lines);
    auto text = std::make_shared<QByteArray>();
    RunOffTheWindowThread([copied, text, First, Last] { *text = Joined(*copied, First, Last); },
                          [ticket, text] {
                              if (ticket.Wanted())
                                  PutOnClipboard(*text);
                          });
}
