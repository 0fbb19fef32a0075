// Unit1: the main window of the console, its controls and its event handlers.
#pragma once

#include "ConsoleJournal.h"
#include "DigitsPanel.h"
#include "JournalLine.h"
#include "WindowConversation.h"

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

#include <memory>

// The controls are created from the stored layout (Unit1.dfm) and bound to these fields by name.
class TForm1 : public TForm {
public:
    TGroupBox* GroupBox1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TCheckBox* CheckBox5 = nullptr;
    TCheckBox* CheckBox6 = nullptr;
    TCheckBox* CheckBox7 = nullptr;
    TCheckBox* CheckBox8 = nullptr;
    TCheckBox* CheckBox9 = nullptr;
    TCheckBox* CheckBox10 = nullptr;
    TCheckBox* CheckBox11 = nullptr;
    TCheckBox* CheckBox12 = nullptr;
    TCheckBox* CheckBox13 = nullptr;
    TCheckBox* CheckBox14 = nullptr;
    TCheckBox* CheckBox15 = nullptr;
    TCheckBox* CheckBox16 = nullptr;
    TDigitsPanel* DigitsPanel1 = nullptr;
    TMemo* Memo1 = nullptr;
    TLabel* Label2 = nullptr;
    TBitBtn* BitBtn6 = nullptr;
    TBitBtn* BitBtn7 = nullptr;
    TBitBtn* BitBtn8 = nullptr;
    TBitBtn* BitBtn5 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn4 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    TButton* Button1 = nullptr;
    TDigitsPanel* DigitsPanel2 = nullptr;
    TDigitsPanel* DigitsPanel3 = nullptr;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void BitBtn4Click(TObject* Sender); // "Readme": the read-me text into the log
    void BitBtn1Click(TObject* Sender); // "Clear Memo": empties the log
    void BitBtn5Click(TObject* Sender); // "Disable BA" / "Enable BA": sends 0x3E or 0x5E by turns
    void BitBtn6Click(TObject* Sender); // "Accept": accepts the bill in escrow (0x02)
    void BitBtn7Click(TObject* Sender); // "Reject": rejects the bill in escrow (0x0F)
    void BitBtn8Click(TObject* Sender); // "Clear Credit": the count display back to 0
    void Button1Click(TObject* Sender); // "RESET": resets the acceptor (0x30)

    explicit TForm1(TComponent* Owner) : TForm(Owner), FConversation(*this) {}

    // The conversation with the acceptor, which the window shows.
    TWindowConversation& Conversation() { return FConversation; }

private:
    // Starts the journal that "comm.ini" asks for, if any, once the port is open.
    void StartJournal(const TJournalLine& Line, const String& PortName, const String& PortSettings);
    void EndJournal();
    // The operator's click on Button, for the journal.
    void RecordAction(const String& Button, const String& Shown = String());

    TWindowConversation FConversation;
    std::unique_ptr<TConsoleJournal> FJournal;
};

// The fields and handlers of TForm1 by name, for its stored layout.
template <> const TPublishedInfo& PublishedInfo<TForm1>();

// The number of bill types, and the switch of bill type 1 to 16 (CheckBox1 to CheckBox16).
constexpr int BillTypes = 16;
TCheckBox* BillTypeSwitch(const TForm1& Form, int BillType);

// The one main window.
extern TForm1* Form1;
