#include "ConsoleProgram.h"

#include <algorithm>
#include <fstream>

#include <unistd.h>

void ConsoleProgram::SetUp() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    Folder = std::filesystem::temp_directory_path() /
             ("ba-e2e-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::create_directories(Folder);
}

void ConsoleProgram::TearDown() {
    Program.reset();
    std::filesystem::remove_all(Folder);
}

void ConsoleProgram::Write(const std::string& Name, const std::string& Text) const {
    std::ofstream(Folder / Name, std::ios::binary) << Text;
}

void ConsoleProgram::WriteCommIni(const std::string& Device) const {
    Write("comm.ini", "[Port]\r\nPort=" + Device + "\r\nBaud=9600,n,8,1\r\n");
}

void ConsoleProgram::WriteBillValues() const {
    std::string lines;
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
