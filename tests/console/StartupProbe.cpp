// startup_probe: runs the console's start-up the way the program does, in the current folder, and
// reports on standard output what the operator would see, one fact a line, fields split by tabs:
//   box <icon> <title> <text>   each message box, as it is answered with Return
//   further <text>              the further text of the box before, its line breaks as \n
//   caption <n> <text>          the caption of switch n, once the window exists
//   link <up|down>              whether the port is open
//   credit <count>              CreditCount once start-up is done
// The window itself is never shown. A start-up that ends the process ends the probe with it.
#include "MessageBoxRecorder.h"
#include "TransactionState.h"
#include "Unit1.h"

#include <QByteArray>

#include <cstdio>

namespace {

const char* IconName(QMessageBox::Icon Icon) {
    switch (Icon) {
    case QMessageBox::NoIcon:
        return "none";
    case QMessageBox::Critical:
        return "stop";
    default:
        return "other";
    }
}

// A text of several lines on one, its line breaks written \n.
std::string OneLine(std::string Text) {
    for (std::size_t at = Text.find('\n'); at != std::string::npos; at = Text.find('\n', at + 2))
        Text.replace(at, 1, "\\n");
    return Text;
}

void Report(const std::string& Line) {
    std::printf("%s\n", Line.c_str());
    std::fflush(stdout);
}

} // namespace

int main() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    Application->Initialize();
    Application->SetTitle("");
    MessageBoxRecorder boxes([](const RecordedBox& Box) {
        Report(std::string("box\t") + IconName(Box.Icon) + "\t" + Box.Title + "\t" + Box.Text);
        if (!Box.Further.empty())
            Report("further\t" + OneLine(Box.Further));
    });
    Application->CreateForm(Form1);
    TCheckBox* const switches[] = {
        Form1->CheckBox1,  Form1->CheckBox2,  Form1->CheckBox3,  Form1->CheckBox4,
        Form1->CheckBox5,  Form1->CheckBox6,  Form1->CheckBox7,  Form1->CheckBox8,
        Form1->CheckBox9,  Form1->CheckBox10, Form1->CheckBox11, Form1->CheckBox12,
        Form1->CheckBox13, Form1->CheckBox14, Form1->CheckBox15, Form1->CheckBox16,
    };
    for (int n = 1; n <= 16; ++n)
        Report("caption\t" + std::to_string(n) + "\t" + switches[n - 1]->Caption());
    const bool linked = PortHandle != nullptr && PortHandle != INVALID_HANDLE_VALUE;
    Report(std::string("link\t") + (linked ? "up" : "down"));
    Report("credit\t" + std::to_string(Form1->Conversation().State().CreditCount));
    ExitProcess(0); // at once, as the program ends
}
