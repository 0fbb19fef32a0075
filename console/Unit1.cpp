#include "Unit1.h"

#include "OpenFailureAdvice.h"
#include "PortDiagnostics.h"
#include "PortOps.h"
#include "TransactionState.h"
#include "Unit2.h"

#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

TForm1* Form1 = nullptr;

// The stored properties of TDigitsPanel; digits/DigitsPanelClass.cpp.
template <> const TMetaClass& MetaClassOf<TDigitsPanel>();

template <> const TPublishedInfo& PublishedInfo<TForm1>() {
    static const TPublishedInfo info = TPublishedInfo("TForm1")
                                           .Field("GroupBox1", &TForm1::GroupBox1)
                                           .Field("CheckBox1", &TForm1::CheckBox1)
                                           .Field("CheckBox2", &TForm1::CheckBox2)
                                           .Field("CheckBox3", &TForm1::CheckBox3)
                                           .Field("CheckBox4", &TForm1::CheckBox4)
                                           .Field("CheckBox5", &TForm1::CheckBox5)
                                           .Field("CheckBox6", &TForm1::CheckBox6)
                                           .Field("CheckBox7", &TForm1::CheckBox7)
                                           .Field("CheckBox8", &TForm1::CheckBox8)
                                           .Field("CheckBox9", &TForm1::CheckBox9)
                                           .Field("CheckBox10", &TForm1::CheckBox10)
                                           .Field("CheckBox11", &TForm1::CheckBox11)
                                           .Field("CheckBox12", &TForm1::CheckBox12)
                                           .Field("CheckBox13", &TForm1::CheckBox13)
                                           .Field("CheckBox14", &TForm1::CheckBox14)
                                           .Field("CheckBox15", &TForm1::CheckBox15)
                                           .Field("CheckBox16", &TForm1::CheckBox16)
                                           .Field("DigitsPanel1", &TForm1::DigitsPanel1)
                                           .Field("Memo1", &TForm1::Memo1)
                                           .Field("Label2", &TForm1::Label2)
                                           .Field("BitBtn6", &TForm1::BitBtn6)
                                           .Field("BitBtn7", &TForm1::BitBtn7)
                                           .Field("BitBtn8", &TForm1::BitBtn8)
                                           .Field("BitBtn5", &TForm1::BitBtn5)
                                           .Field("BitBtn1", &TForm1::BitBtn1)
                                           .Field("BitBtn4", &TForm1::BitBtn4)
                                           .Field("RadioGroup1", &TForm1::RadioGroup1)
                                           .Field("Button1", &TForm1::Button1)
                                           .Field("DigitsPanel2", &TForm1::DigitsPanel2)
                                           .Field("DigitsPanel3", &TForm1::DigitsPanel3)
                                           .Method("FormCreate", &TForm1::FormCreate)
                                           .Method("FormClose", &TForm1::FormClose)
                                           .Method("BitBtn4Click", &TForm1::BitBtn4Click)
                                           .Method("BitBtn1Click", &TForm1::BitBtn1Click)
                                           .Method("BitBtn5Click", &TForm1::BitBtn5Click)
                                           .Method("BitBtn6Click", &TForm1::BitBtn6Click)
                                           .Method("BitBtn7Click", &TForm1::BitBtn7Click)
                                           .Method("BitBtn8Click", &TForm1::BitBtn8Click)
                                           .Method("Button1Click", &TForm1::Button1Click);
    return info;
}

TCheckBox* BillTypeSwitch(const TForm1& Form, int BillType) {
    TCheckBox* const switches[BillTypes] = {
        Form.CheckBox1,  Form.CheckBox2,  Form.CheckBox3,  Form.CheckBox4,
        Form.CheckBox5,  Form.CheckBox6,  Form.CheckBox7,  Form.CheckBox8,
        Form.CheckBox9,  Form.CheckBox10, Form.CheckBox11, Form.CheckBox12,
        Form.CheckBox13, Form.CheckBox14, Form.CheckBox15, Form.CheckBox16,
    };
    return switches[BillType - 1];
}

namespace {

const char* const CommIni = "comm.ini";

// A line of "comm.ini" without its first five characters, which are never looked at.
String ValueOf(const String& Line) {
    return Line.size() > 5 ? Line.substr(5) : String();
}

// 0x00 to 0x1F and 0x7F. A tab counts too: the settings know only the space as a blank, and a tab
// in a port's path is a slip of the editor.
bool IsControlCharacter(char C) {
    const auto code = static_cast<unsigned char>(C);
    return code < 0x20 || code == 0x7F;
}

// The full path of "comm.ini", as standard error names the files read.
String CommIniPath() {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(CommIni, error);
    return error ? String(CommIni) : full.string();
}

// A control character in a value of "comm.ini" would reach the port's open, its settings or the
// journal's path as it is (a NUL would cut a name short), so it is reported instead: on standard
// error with the file's full path, and as the exception shown at start-up. Where names the line,
// as "line 2".
void RefuseControlCharacters(const String& Value, const String& Where) {
    const auto control = std::find_if(Value.begin(), Value.end(), IsControlCharacter);
    if (control == Value.end())
        return;
    const String held = Format("holds the control character 0x%02X",
                               static_cast<unsigned>(static_cast<unsigned char>(*control)));
    ReportToOperator(
        Format("%s: %s %s", CommIniPath().c_str(), Where.c_str(), held.c_str()).c_str());
    String told = Format("%s of %s %s", Where.c_str(), CommIni, held.c_str());
    told[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(told[0])));
    throw Exception(told);
}

// The value of line Number (from 1) of "comm.ini", refused when it holds a control character.
String CommIniValue(const TStrings& List, int Number) {
    const String value = ValueOf(List.Strings(Number - 1));
    RefuseControlCharacters(value, Format("line %d", Number));
    return value;
}

// A journal's line that names no usable path: on standard error, and in a box once the window
// shows; the console goes on without a journal.
void RefuseJournalLine(const TJournalLine& Line) {
    const String read = Format("line %d of %s reads \"%s\": %s", Line.Number, CommIni,
                               Line.Line.c_str(), Line.Refusal.c_str());
    ReportToOperator(
        Format("%s: %s; no journal is kept", CommIniPath().c_str(), read.c_str()).c_str());
    const String message = "No journal is kept: " + read + ".";
    TThread::Queue([message] { ShowMessage(message, JournalLineRule); });
}

} // namespace

void TForm1::FormCreate(TObject*) {
    // First, so that the conversation knows the switches even when a file below is refused.
    FConversation.WatchSwitches();
    // The log's context menu offers to save its lines as a text file.
    Memo1->SetSaveAsCaption("Save Log As...");
    auto list = std::make_unique<TStringList>();
    list->SetFileBytes(fbKept); // the port is named by its path's bytes, in no encoding
    list->LoadFromFile(CommIni);
    const String PortName = CommIniValue(*list, 2);
    const String PortSettings = CommIniValue(*list, 3);
    const TJournalLine journal = JournalLineOf(*list);
    RefuseControlCharacters(journal.Written, "the Journal line");
    FConversation.State().CreditCount = 0;
    list->SetFileBytes(fbDecoded); // the captions are shown
    list->LoadFromFile("BILLVALUE.TXT");
    for (int i = 0; i < list->Count() && i < BillTypes; ++i) // further lines are passed over
        BillTypeSwitch(*this, i + 1)->SetCaption(list->Strings(i));
    list.reset();
    if (OpenPort(PortHandle, PortName.c_str(), PortSettings.c_str()) != 0) {
        new RS232(false); // runs until the process ends
        StartJournal(journal, PortName, PortSettings);
        return;
    }
    ShowMessage("The COM1 open error !", OpenFailureAdvice(PortName.c_str(), errno));
    ExitProcess(1); // a port that does not open is a failure, not a success
}

void TForm1::StartJournal(const TJournalLine& Line, const String& PortName,
                          const String& PortSettings) {
    if (!Line.Refusal.empty()) {
        RefuseJournalLine(Line);
        return;
    }
    if (Line.Path.empty())
        return;
    FJournal = std::make_unique<TConsoleJournal>(Line.Path, PortName, PortSettings);
    FConversation.State().SetRecord(FJournal.get());
    SetMessageShownHook([journal = FJournal.get()](const String& Text) { journal->Message(Text); });
}

// What is still queued reaches the disk and the session gets its end; the program ends at once
// afterwards, so nothing else would.
void TForm1::EndJournal() {
    if (!FJournal)
        return;
    SetMessageShownHook(nullptr);
    FConversation.State().SetRecord(nullptr);
    FJournal.reset();
}

void TForm1::RecordAction(const String& Button, const String& Shown) {
    if (FJournal)
        FJournal->Action(Button, Shown);
}

// However the console ends (the close box, SIGTERM, SIGHUP, SIGINT, the session's end), what has
// reached the port by then is handled, and a credit in it counted and journalled, before the port
// closes.
void TForm1::FormClose(TObject*, TCloseAction&) {
    FConversation.HandleReceivedFirst();
    ClosePort(PortHandle);
    EndJournal();
    ExitProcess(0);
}

// The log shows the read-me once it is read; the journal gets the lines shown then.
void TForm1::BitBtn4Click(TObject*) {
    const String caption = BitBtn4->Caption();
    std::function<void(const String&)> record;
    if (FJournal)
        record = [this, caption](const String& Text) { RecordAction(caption, Text); };
    try {
        Memo1->LoadLinesFromFile("readme.txt", std::move(record));
    } catch (...) {
        RecordAction(caption); // the log keeps its text
        throw;
    }
}

void TForm1::BitBtn1Click(TObject*) {
    RecordAction(BitBtn1->Caption());
    Memo1->Lines()->Clear();
}

void TForm1::BitBtn5Click(TObject*) {
    RecordAction(BitBtn5->Caption());
    FConversation.Act([](TConversation& C) { C.Toggle(); });
}

void TForm1::BitBtn6Click(TObject*) {
    RecordAction(BitBtn6->Caption());
    FConversation.Act([](TConversation& C) { C.Accept(); });
}

void TForm1::BitBtn7Click(TObject*) {
    RecordAction(BitBtn7->Caption());
    FConversation.Act([](TConversation& C) { C.Reject(); });
}

void TForm1::BitBtn8Click(TObject*) {
    RecordAction(BitBtn8->Caption());
    FConversation.ClearCredit();
}

void TForm1::Button1Click(TObject*) {
    RecordAction(Button1->Caption());
    FConversation.Act([](TConversation& C) { C.Reset(); });
}
