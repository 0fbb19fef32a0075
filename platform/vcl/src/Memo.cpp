// The memo's text lives in its widget; its Lines read and change that text line by line.
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The text is a run of lines, each but perhaps the last followed by a line break; a break at the
// very end adds no line.
class TMemo::TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(QPlainTextEdit* Edit) : FEdit(Edit) {}

    int Count() const override {
        return FEdit->document()->blockCount() - (EndsWithLineBreak() ? 1 : 0);
    }

    String Strings(int Index) const override {
        if (Index < 0 || Index >= Count())
            RaiseIndexError(Index);
        return FromQString(FEdit->document()->findBlockByNumber(Index).text());
    }

    // The new line follows the last one, and the caret goes after it, so the memo shows it.
    void Add(const String& S) override {
        const QString line = ToQString(S);
        QTextCursor cursor(FEdit->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(EndsWithLineBreak() ? line + '\n' : '\n' + line);
        FEdit->setTextCursor(cursor);
        FEdit->ensureCursorVisible();
    }

    void Clear() override { FEdit->clear(); }

protected:
    void Assign(std::vector<String> Lines) override {
        QString text;
        for (const String& line : Lines)
            text += ToQString(line) + '\n';
        FEdit->setPlainText(text);
    }

private:
    // An empty text counts as ending with a break: a first line starts it.
    bool EndsWithLineBreak() const { return FEdit->document()->lastBlock().text().isEmpty(); }

    QPlainTextEdit* FEdit;
};

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner), FEdit(new QPlainTextEdit),
      FLines(std::make_unique<TMemoStrings>(FEdit)) {
    FEdit->setTabChangesFocus(true);
    SetWidget(FEdit);
    SetScrollBars(ssNone);
    SetColor(clWindow);
}

TMemo::~TMemo() = default;

TStrings* TMemo::Lines() const {
    return FLines.get();
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    const bool horizontal = Value == ssHorizontal || Value == ssBoth;
    const bool vertical = Value == ssVertical || Value == ssBoth;
    FEdit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    FEdit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FEdit->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TMemo::ColorChanged() {
    QPalette palette = FEdit->palette();
    palette.setColor(QPalette::Base, ToQColor(Color()));
    FEdit->setPalette(palette);
}
