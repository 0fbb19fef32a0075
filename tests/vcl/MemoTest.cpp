// The memo as a log: a bounded store of lines, a view whose cost does not grow with the length of a
// line, the context menu every text view on the desktop has, and its entry that saves the log.
#include "GuiTest.h"
#include "MemoLines.h"
#include "MemoView.h"
#include "MessageBoxRecorder.h"
#include "WorkOnItsWay.h"

#include "vcl/Classes.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

String LineOf(std::int64_t Number) {
    // Lines of different lengths, so that the longest is not simply the last.
    return "line " + std::to_string(Number) + String(static_cast<std::size_t>(Number % 7), '.');
}

struct CapRow {
    int MaxLines;
    int Added;
};

class MemoLinesCap : public testing::TestWithParam<CapRow> {};

TEST_P(MemoLinesCap, KeepsTheLatestLinesAndNumbersThemOnwards) {
    const auto [maxLines, added] = GetParam();
    TMemoLines lines(maxLines);
    lines.Add(String(100, 'L')); // the longest line, the first to go
    for (int i = 1; i < added; ++i)
        lines.Add(LineOf(i));
    const int kept = std::min(maxLines, added);
    ASSERT_EQ(lines.Count(), kept);
    EXPECT_EQ(lines.Gone(), added - kept);
    for (int index : {0, kept / 2, kept - 1}) {
        const std::int64_t number = lines.Gone() + index;
        EXPECT_EQ(lines.Line(index), number == 0 ? String(100, 'L') : LineOf(number))
            << "line " << index;
    }
    const int longest = lines.Longest();
    ASSERT_GE(longest, 0);
    for (int i = 0; i < lines.Count(); ++i)
        ASSERT_LE(lines.Line(i).size(), lines.Line(longest).size()) << "line " << i;

    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(lines.Gone(), added);
    EXPECT_EQ(lines.Longest(), -1);
    lines.Add("after");
    EXPECT_EQ(lines.Line(0), "after");
}

// Caps below, at and above the store's blocks of 4096 lines, filled short of, to and far past
// the cap.
INSTANTIATE_TEST_SUITE_P(Rows, MemoLinesCap,
                         testing::Values(CapRow{1, 1}, CapRow{1, 5}, CapRow{10, 9},
                                         CapRow{10, 10000}, CapRow{4096, 4096}, CapRow{4096, 4097},
                                         CapRow{10000, 9999}, CapRow{10000, 50001}));

class MemoTest : public GuiTest {
protected:
    TMemo* ShownMemo(TScrollStyle ScrollBars) {
        auto* memo = new TMemo(Form.get());
        memo->SetParent(Form.get());
        memo->SetBounds(0, 0, 289, 249);
        memo->SetScrollBars(ScrollBars);
        Form->Show();
        return memo;
    }

    static TMemoView* View(TMemo* Memo) { return static_cast<TMemoView*>(Memo->Widget()); }

    static QImage Shown(TMemo* Memo) { return View(Memo)->viewport()->grab().toImage(); }

    // The memo's context menu, opened as a right click opens it.
    static QMenu* OpenMenu(TMemo* Memo) {
        QWidget* viewport = View(Memo)->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10),
                                viewport->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(viewport, &event);
        auto* menu = View(Memo)->findChild<QMenu*>();
        EXPECT_TRUE(menu && menu->isVisible()) << "the menu is shown";
        return menu;
    }

    static QAction* ActionOf(QMenu* Menu, const QString& Text) {
        for (QAction* each : Menu->actions())
            if (each->text() == Text)
                return each;
        ADD_FAILURE() << "no " << Text.toStdString();
        return nullptr;
    }

    static QString Copied(TMemo* Memo) {
        QApplication::clipboard()->clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(Memo->Widget(), &press);
        return QApplication::clipboard()->text();
    }

    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

TEST_F(MemoTest, KeepsTheLatestMillionLinesForAddAndLoad) {
    TMemo* memo = ShownMemo(ssVertical);
    TStrings* lines = memo->Lines();
    constexpr int Cap = TMemoLines::DefaultMaxLines;
    for (int i = 0; i < Cap + 5; ++i)
        lines->Add(LineOf(i));
    ASSERT_EQ(lines->Count(), Cap);
    EXPECT_EQ(lines->Strings(0), LineOf(5)) << "the oldest lines went";
    EXPECT_EQ(lines->Strings(Cap - 1), LineOf(Cap + 4));

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("readme.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < Cap + 3; ++i)
        file.write((LineOf(i) + "\r\n").c_str());
    file.close();
    lines->LoadFromFile(FromQString(path));
    ASSERT_EQ(lines->Count(), Cap);
    EXPECT_EQ(lines->Strings(0), LineOf(3)) << "a file longer than the log keeps its end";
    EXPECT_EQ(lines->Strings(Cap - 1), LineOf(Cap + 2));
}

class MemoLongLine : public MemoTest, public testing::WithParamInterface<TScrollStyle> {};

TEST_P(MemoLongLine, LaysOutOnlyWhatCanBeSeenAndCopiesTheWholeLine) {
    const String longLine = [] {
        String text;
        while (text.size() < 8 * 1024 * 1024)
            text += "readme text, on one line without an end; ";
        return text;
    }();
    TMemo* memo = ShownMemo(GetParam());
    memo->Lines()->Add(longLine);
    memo->Lines()->Add("after");
    LetViewsCatchUp();
    const int shown = View(memo)->ShownLength();
    EXPECT_LT(shown, 20000) << "a few screens of characters";

    // The view paints the line as it paints the part of it that it lays out.
    TMemo* cut = ShownMemo(GetParam());
    cut->Lines()->Add(longLine.substr(0, static_cast<std::size_t>(shown)));
    cut->Lines()->Add("after");
    LetViewsCatchUp();
    ASSERT_EQ(View(cut)->ShownLength(), shown);
    EXPECT_EQ(View(memo)->horizontalScrollBar()->maximum(),
              View(cut)->horizontalScrollBar()->maximum());
    for (TMemo* each : {memo, cut}) { // both as far to the right as they go
        View(each)->horizontalScrollBar()->setValue(View(each)->horizontalScrollBar()->maximum());
        View(each)->verticalScrollBar()->setValue(0);
    }
    EXPECT_EQ(Shown(memo), Shown(cut));
    EXPECT_EQ(Copied(memo), QString()) << "nothing selected yet";
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(memo->Widget(), &selectAll);
    EXPECT_EQ(Copied(memo), ToQString(longLine + "\nafter")) << "the whole line";
}

INSTANTIATE_TEST_SUITE_P(Scrolling, MemoLongLine, testing::Values(ssVertical, ssBoth),
                         [](const auto& Info) {
                             return Info.param == ssBoth ? "Sideways" : "Wrapping";
                         });

TEST_F(MemoTest, ContextMenuCopiesAndSelectsAll) {
    TMemo* memo = ShownMemo(ssVertical);
    for (const char* line : {"Receive [0x80]", "Send      [0x02]"})
        memo->Lines()->Add(line);
    LetViewsCatchUp();

    QMenu* menu = OpenMenu(memo);
    ASSERT_NE(menu, nullptr);
    QAction* copy = ActionOf(menu, "Copy");
    QAction* selectAll = ActionOf(menu, "Select All");
    ASSERT_TRUE(copy && selectAll);
    EXPECT_FALSE(copy->isEnabled()) << "nothing to copy yet";
    EXPECT_TRUE(selectAll->isEnabled());
    selectAll->trigger();
    menu->close();

    OpenMenu(memo);
    EXPECT_TRUE(copy->isEnabled());
    QApplication::clipboard()->clear();
    copy->trigger();
    menu->close();
    EXPECT_EQ(QApplication::clipboard()->text(), "Receive [0x80]\nSend      [0x02]");
}

// Select All and Copy as the operator does them, with the keys, and the clipboard's next change:
// a long copy is joined on a thread of its own and reaches the clipboard a moment later.
class MemoCopyTest : public MemoTest {
protected:
    void SetUp() override {
        QApplication::clipboard()->clear();
        QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &Listener,
                         [this] { Changed = true; });
    }

    static void Press(TMemo* Memo, Qt::Key Key) {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::ControlModifier);
        QApplication::sendEvent(Memo->Widget(), &press);
    }

    bool ClipboardChanged() {
        return QTest::qWaitFor([this] { return Changed; }, 30000);
    }

    // The lines of index First to Last joined by "\n", each read as UTF-8 as a Qt string reads it.
    static QString Joined(TMemo* Memo, int First, int Last) {
        QString text;
        for (int i = First; i <= Last; ++i)
            text += (i > First ? "\n" : "") + ToQString(Memo->Lines()->Strings(i));
        return text;
    }

    TMemo* MemoOf(int Lines) {
        TMemo* memo = ShownMemo(ssVertical);
        for (int i = 0; i < Lines; ++i)
            memo->Lines()->Add(LineOf(i));
        return memo;
    }

    bool Changed = false;
    QObject Listener;
};

struct CopyRow {
    const char* Name;
    int Added;
    int AddedAfterSelecting = 0; // the oldest selected lines go past the cap for them
    std::function<String(int)> Line = LineOf;
};

void PrintTo(const CopyRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoCopyRowTest : public MemoCopyTest, public testing::WithParamInterface<CopyRow> {};

// The selected lines still held, joined by "\n", as the clipboard has always been given them.
TEST_P(MemoCopyRowTest, PutsTheSelectedLinesOnTheClipboard) {
    TMemo* memo = ShownMemo(ssVertical);
    for (int i = 0; i < GetParam().Added; ++i)
        memo->Lines()->Add(GetParam().Line(i));
    Press(memo, Qt::Key_A);
    for (int i = 0; i < GetParam().AddedAfterSelecting; ++i)
        memo->Lines()->Add("not selected");
    const QString expected =
        Joined(memo, 0, memo->Lines()->Count() - 1 - GetParam().AddedAfterSelecting);
    Press(memo, Qt::Key_C);
    ASSERT_TRUE(ClipboardChanged());
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied == expected) << copied.size() << " characters, expected " << expected.size();
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->data("text/plain") == expected.toUtf8())
        << "the bytes another program is given";
}

constexpr int Cap = TMemoLines::DefaultMaxLines;

INSTANTIATE_TEST_SUITE_P(
    Selections, MemoCopyRowTest,
    testing::Values(CopyRow{"AFewLines", 3}, CopyRow{"ManyLines", 100000},
                    CopyRow{"LinesPastTheCapLeftOut", Cap + 5},
                    CopyRow{"ASelectionPartlyGone", Cap, 10},
                    CopyRow{"ALineThatIsNoUtf8", 3, 0,
                            [](int N) { return N == 1 ? String("caf\xE9 \xC3") : LineOf(N); }},
                    CopyRow{"ManyLinesOneNoUtf8", 100000, 0,
                            [](int N) { return N == 5 ? String("\xFF") : LineOf(N); }}),
    [](const testing::TestParamInfo<CopyRow>& Info) { return std::string(Info.param.Name); });

// The lines as they were at the copy, though they are cleared while the copy is on its way.
TEST_F(MemoCopyTest, ALongCopyOnItsWayArrivesWhateverTheLinesDoMeanwhile) {
    TMemo* memo = MemoOf(100000);
    const QString expected = Joined(memo, 0, 99999);
    Press(memo, Qt::Key_A);
    Press(memo, Qt::Key_C);
    memo->Lines()->Clear();
    memo->Lines()->Add("later");
    ASSERT_TRUE(ClipboardChanged());
    EXPECT_TRUE(QApplication::clipboard()->text() == expected);
}

// A long copy still on its way when another is made never reaches the clipboard.
TEST_F(MemoCopyTest, ALaterCopyWins) {
    TMemo* memo = MemoOf(100000);
    Press(memo, Qt::Key_A);
    Press(memo, Qt::Key_C);
    memo->Lines()->Clear();
    memo->Lines()->Add("the later copy");
    Press(memo, Qt::Key_A);
    Press(memo, Qt::Key_C);
    ASSERT_TRUE(ClipboardChanged());
    EXPECT_EQ(QApplication::clipboard()->text(), "the later copy");
    ASSERT_TRUE(ServeWorkOnItsWay());
    EXPECT_EQ(QApplication::clipboard()->text(), "the later copy");
}

// The entries the menu shows, a separator as "-".
QStringList ShownEntries(QMenu* Menu) {
    QStringList entries;
    for (QAction* each : Menu->actions())
        if (each->isVisible())
            entries << (each->isSeparator() ? "-" : each->text());
    return entries;
}

TEST_F(MemoTest, ContextMenuOffersToSaveOnlyWithASaveAsCaption) {
    TMemo* memo = ShownMemo(ssVertical);
    EXPECT_EQ(memo->SaveAsCaption(), "");
    const QStringList plain{"Copy", "Select All"};
    QMenu* menu = OpenMenu(memo);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ShownEntries(menu), plain);
    menu->close();

    memo->SetSaveAsCaption("Save Log As...");
    EXPECT_EQ(memo->SaveAsCaption(), "Save Log As...");
    OpenMenu(memo);
    EXPECT_EQ(ShownEntries(menu), (plain + QStringList{"-", "Save Log As..."}));
    menu->close();

    memo->SetSaveAsCaption("");
    OpenMenu(memo);
    EXPECT_EQ(ShownEntries(menu), plain);
    menu->close();
}

// Answers the file dialog that the code under test opens, once it shows, as Answer says, and
// keeps its title. Answer tells whether it has answered; until it has, it is asked again a few
// milliseconds later, while the dialog's loop goes on.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::function<bool(QFileDialog&)> Answer)
        : FAnswer(std::move(Answer)) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { AnswerShownDialog(); });
        FTimer.start();
    }

    bool Answered() const { return FAnswered; }
    const QString& Title() const { return FTitle; }

private:
    void AnswerShownDialog() {
        for (QWidget* each : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(each); dialog && dialog->isVisible()) {
                FTitle = dialog->windowTitle();
                FAnswered = FAnswer(*dialog);
                if (FAnswered)
                    FTimer.stop();
                return;
            }
    }

    std::function<bool(QFileDialog&)> FAnswer;
    QTimer FTimer;
    bool FAnswered = false;
    QString FTitle;
};

// Types Path into the dialog's file name and accepts it, as the operator would.
bool Choose(QFileDialog& Dialog, const QString& Path) {
    Dialog.findChild<QLineEdit*>("fileNameEdit")->setText(Path);
    static_cast<QDialog&>(Dialog).accept(); // QFileDialog's own is protected
    return true;
}

std::function<bool(QFileDialog&)> Choosing(const QString& Path) {
    return [Path](QFileDialog& Dialog) { return Choose(Dialog, Path); };
}

class MemoSaveAsTest : public MemoTest {
protected:
    void SetUp() override {
        Memo = ShownMemo(ssVertical);
        Memo->SetSaveAsCaption("Save Log As...");
        for (const char* line : {"Receive [0x80]", "Caf\xC3\xA9 [0x02]"})
            Memo->Lines()->Add(line);
        LetViewsCatchUp();
    }

    void ChooseSaveAs() {
        QMenu* menu = OpenMenu(Memo);
        ASSERT_NE(menu, nullptr);
        QAction* saveAs = ActionOf(menu, "Save Log As...");
        ASSERT_NE(saveAs, nullptr);
        saveAs->trigger();
        menu->close();
    }

    QString PathOf(const char* Name) const { return QDir(Folder.path()).filePath(Name); }
    bool FolderIsEmpty() const {
        return QDir(Folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    TMemo* Memo = nullptr;
    QTemporaryDir Folder;
    MessageBoxRecorder Boxes;
};

TEST_F(MemoSaveAsTest, WritesTheLinesToTheChosenFile) {
    const FileDialogAnswer dialog(Choosing(PathOf("log.txt")));
    ChooseSaveAs();
    ASSERT_TRUE(dialog.Answered());
    EXPECT_EQ(dialog.Title(), "Save Log As");
    QFile saved(PathOf("log.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("Receive [0x80]\nCaf\xC3\xA9 [0x02]\n"));
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// A thread of the platform's that hands one call over to the window's thread once started, as the
// receiver hands over what it has read.
class HandingOver : public TThread {
public:
    explicit HandingOver(std::function<void()> Call) : TThread(true), FCall(std::move(Call)) {}

protected:
    void Execute() override { Synchronize(FCall); }

private:
    std::function<void()> FCall;
};

// The dialog's loop serves the calls other threads hand over; the file has the lines of the
// moment the operator chose it.
TEST_F(MemoSaveAsTest, LinesHandedOverWhileTheDialogIsOpenAreSaved) {
    HandingOver receiver([this] { Memo->Lines()->Add("Receive [0x81]"); });
    QElapsedTimer open;
    const FileDialogAnswer dialog([&](QFileDialog& Dialog) {
        if (!open.isValid()) {
            open.start();
            receiver.Start();
        }
        if (Memo->Lines()->Count() < 3 && !open.hasExpired(5000))
            return false;
        return Choose(Dialog, PathOf("log.txt"));
    });
    ChooseSaveAs();
    EXPECT_TRUE(TThread::ServeHandOffsUntil([&] { return Memo->Lines()->Count() == 3; },
                                            std::chrono::seconds(5)))
        << "the receiver's call has run"; // so that the receiver can end
    QFile saved(PathOf("log.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("Receive [0x80]\nCaf\xC3\xA9 [0x02]\nReceive [0x81]\n"));
}

TEST_F(MemoSaveAsTest, CancellingTheDialogWritesNothing) {
    const FileDialogAnswer dialog([](QFileDialog& Dialog) {
        Dialog.reject();
        return true;
    });
    ChooseSaveAs();
    ASSERT_TRUE(dialog.Answered());
    EXPECT_TRUE(FolderIsEmpty());
    EXPECT_TRUE(Boxes.Boxes().empty());
}

TEST_F(MemoSaveAsTest, AFileThatCannotBeCreatedIsShownInAStopBox) {
    const QString path = PathOf("missing/log.txt");
    const FileDialogAnswer dialog(Choosing(path));
    ChooseSaveAs();
    ASSERT_TRUE(dialog.Answered());
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(QString::fromStdString(Boxes.Boxes()[0].Text), "Cannot create file " + path + ".");
    EXPECT_TRUE(FolderIsEmpty());
}

} // namespace
