/*
 * Gives each test a fresh folder, then runs the program in it on the display the suite shares.
 * SetUp has to come first because Write and both file writers go through StartFolder, and
 * CloseWindow needs the Program that Start creates.
 */
#include "ConsoleProgram.h"

void ConsoleProgram::SetUp() {
    StartFolder = std::make_unique<ConsoleFolder>("e2e");
    Folder = StartFolder->Path();
}

void ConsoleProgram::TearDown() {
    // The program goes before the folder it was started in.
    Program.reset();
    StartFolder.reset();
}

void ConsoleProgram::Write(const std::string& Name, const std::string& Text) const {
    StartFolder->Write(Name, Text);
}

void ConsoleProgram::WriteCommIni(const std::string& Device) const {
    StartFolder->WriteCommIni(Device);
}

void ConsoleProgram::WriteBillValues() const {
    std::string lines;
    // One value per line, so bill type n stands on line n: type 1 gives "20\r\n".
    for (const int value : BillValues)
        lines += std::to_string(value) + "\r\n";
    Write("BILLVALUE.TXT", lines);
}

void ConsoleProgram::Start() {
    Program = std::make_unique<ChildProcess>(
        BA_CONSOLE, std::vector<std::string>{},
        ChildProcess::Options{
            .Folder = Folder.string(),
            .Environment = {"DISPLAY=" + Display->Name(), "QT_QPA_PLATFORM=xcb"}});
}

std::optional<XWindow> ConsoleProgram::MainWindow() const {
    return Display->WaitForWindow([] { return Display->WindowsTitled(WindowTitle); }, StartBound);
}

std::optional<int> ConsoleProgram::CloseWindow(XWindow Window) {
    Display->RequestClose(Window);
    return Program->Wait(EndBound);
}
