#include "OperatorActions.h"

#include "Figures.h"
#include "LogLines.h"
#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace {

TStrings& Log() {
    return *Form1->Memo1->Lines();
}

void Click(const TControl* Control) {
    QTest::mouseClick(Control->Widget(), Qt::LeftButton);
}

// Whether the log's last lines are the 0x80's, after the lines Before held.
bool LogHoldsAfter(const LineSource& Before) {
    return LogHolds(Log(), Then(Before, PowerUpLines()));
}

class Nothing : public OperatorAction {
public:
    std::string Name() const override { return "Nothing"; }
    void Prepare() override { FBefore = LinesOf(Log()); }
    void Start() override {}
    bool Done() const override { return true; }
    bool LeftAsExpected() const override { return LogHoldsAfter(FBefore); }

private:
    LineSource FBefore;
};

// Line Index of the read-me: a letter, and a full stop for the last line, which tells that the
// whole text is in.
String ReadmeLine(std::size_t Index) {
    if (Index + 1 == ReadmeLines)
        return ".";
    return String(1, static_cast<char>('a' + Index % 26));
}

class ReadmeClick : public OperatorAction {
public:
    explicit ReadmeClick(const ConsoleFolder& Folder) {
        String text;
        text.reserve(2 * ReadmeLines);
        for (std::size_t i = 0; i < ReadmeLines; ++i)
            text += ReadmeLine(i) + "\n";
        Folder.Write("readme.txt", text);
    }
    std::string Name() const override {
        return "Readme of " + Count(ReadmeLines) + " lines, 16 MiB";
    }
    void Prepare() override { Log().Clear(); }
    void Start() override { Click(Form1->BitBtn4); }
    // The read-me's last line is in, perhaps before the 0x80's two lines.
    bool Done() const override {
        const int count = Log().Count();
        for (int i = std::max(0, count - 3); i < count; ++i)
            if (Log().Strings(i) == ReadmeLine(ReadmeLines - 1))
                return true;
        return false;
    }
    bool LeftAsExpected() const override {
        return LogHolds(Log(), Then({ReadmeLines, ReadmeLine}, PowerUpLines()));
    }
};

// The log at its cap, filled first when it is not.
void FillToCap(const LogFill& Fill) {
    if (static_cast<std::size_t>(Log().Count()) < LogCap)
        Fill();
    if (static_cast<std::size_t>(Log().Count()) != LogCap)
        throw std::runtime_error("the log did not reach its cap");
}

// The clipboard's text as lines ("\n" between them, as copied from a text box).
std::vector<String> ClipboardLines() {
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    std::vector<String> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

class CopyAll : public OperatorAction {
public:
    explicit CopyAll(LogFill Fill) : FFill(std::move(Fill)) {}
    std::string Name() const override {
        return "Select All + Copy at the log's cap of " + Count(LogCap) + " lines";
    }
    void Prepare() override {
        FillToCap(FFill);
        QGuiApplication::clipboard()->setText(Marker);
        FBefore = LinesOf(Log());
        Form1->Widget()->activateWindow();
        Form1->Memo1->Widget()->setFocus(); // the keys go where the operator's would
    }
    void Start() override {
        QWidget* view = Form1->Memo1->Widget();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    }
    bool Done() const override { return QGuiApplication::clipboard()->text() != Marker; }
    // Lines that go past the cap while the copy is made may be left out of it.
    bool LeftAsExpected() const override {
        return LogHoldsAfter(FBefore) && EndsWith(FBefore, ClipboardLines(), PowerUpLines().size());
    }

private:
    static inline const QString Marker = "(the clipboard before the copy)";
    LogFill FFill;
    LineSource FBefore;
};

// Counts the paint events of the widgets it filters, from StartCounting on.
class PaintCounter : public QObject {
public:
    void StartCounting() { FCounting = true; }
    void Reset() {
        FCounting = false;
        FPaints = 0;
    }
    int Paints() const { return FPaints; }

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (FCounting && Event->type() == QEvent::Paint)
            ++FPaints;
        return false;
    }

private:
    bool FCounting = false;
    int FPaints = 0;
};

// Where the box's indicator is: a click there toggles it whatever its caption.
QPoint IndicatorOf(QWidget* Box) {
    QStyleOptionButton option;
    option.initFrom(Box);
    return Box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, Box).center();
}

class SwitchToggle : public OperatorAction {
public:
    explicit SwitchToggle(const ConsoleFolder& Folder) {
        String caption(CaptionLength, '0');
        for (std::size_t i = 0; i < caption.size(); ++i)
            caption[i] = static_cast<char>('0' + i % 10);
        Folder.Write("BILLVALUE.TXT", caption); // the whole file: one line, no line end
    }
    std::string Name() const override {
        return "Click on a switch whose caption is a line of 1 MiB";
    }
    void Prepare() override {
        QWidget* box = Form1->CheckBox1->Widget();
        if (Form1->CheckBox1->Caption().size() != CaptionLength)
            throw std::runtime_error("the switch's caption is not the line of BILLVALUE.TXT");
        QTest::mouseMove(box, IndicatorOf(box)); // the pointer rests on the switch before the click
        FCounter.Reset();
        box->installEventFilter(&FCounter);
        FWasChecked = Form1->CheckBox1->Checked();
        FBefore = LinesOf(Log());
    }
    void Start() override {
        QWidget* box = Form1->CheckBox1->Widget();
        const QPoint at = IndicatorOf(box);
        QTest::mousePress(box, Qt::LeftButton, {}, at);
        // The repaint that shows the click's outcome comes with the release or after it.
        FCounter.StartCounting();
        QTest::mouseRelease(box, Qt::LeftButton, {}, at);
    }
    bool Done() const override { return FCounter.Paints() > 0; }
    bool LeftAsExpected() const override {
        return Form1->CheckBox1->Checked() != FWasChecked && LogHoldsAfter(FBefore);
    }

private:
    // As much as BILLVALUE.TXT may hold.
    static constexpr std::size_t CaptionLength = 1 << 20;
    PaintCounter FCounter;
    bool FWasChecked = false;
    LineSource FBefore;
};

class ClearAtCap : public OperatorAction {
public:
    explicit ClearAtCap(LogFill Fill) : FFill(std::move(Fill)) {}
    std::string Name() const override {
        return "Clear Memo at the log's cap of " + Count(LogCap) + " lines";
    }
    void Prepare() override { FillToCap(FFill); }
    void Start() override { Click(Form1->BitBtn1); }
    // No line from before is left: at most the 0x80's.
    bool Done() const override {
        return static_cast<std::size_t>(Log().Count()) <= PowerUpLines().size();
    }
    bool LeftAsExpected() const override { return LogHoldsAfter({}); }

private:
    LogFill FFill;
};

} // namespace

std::unique_ptr<OperatorAction> NoAction() {
    return std::make_unique<Nothing>();
}

std::unique_ptr<OperatorAction> Readme(const ConsoleFolder& Folder) {
    return std::make_unique<ReadmeClick>(Folder);
}

std::unique_ptr<OperatorAction> SelectAllAndCopy(LogFill Fill) {
    return std::make_unique<CopyAll>(std::move(Fill));
}

std::unique_ptr<OperatorAction> SwitchClick(const ConsoleFolder& Folder) {
    return std::make_unique<SwitchToggle>(Folder);
}

std::unique_ptr<OperatorAction> ClearMemo(LogFill Fill) {
    return std::make_unique<ClearAtCap>(std::move(Fill));
}
