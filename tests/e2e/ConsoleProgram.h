// The program ba-console started as the operator starts it: in a folder of its own that holds its
// files, on a private X server that the test suite shares. Every wait is bounded generously, and
// the program is stopped at the end of each test if it still runs.
#pragma once

#include "ConsoleFolder.h"
#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ConsoleProgram : public testing::Test {
protected:
    static constexpr std::chrono::seconds StartBound{60};
    static constexpr std::chrono::seconds EndBound{30};
    static inline const std::string WindowTitle = "Vadrel Protocol";

    static void SetUpTestSuite() { Display = std::make_unique<PrivateDisplay>(); }
    static void TearDownTestSuite() { Display.reset(); }
    void SetUp() override;
    void TearDown() override;

    void Write(const std::string& Name, const std::string& Text) const;
    // "comm.ini" naming Device, at 9600 baud, 8 data bits, no parity, 1 stop bit.
    void WriteCommIni(const std::string& Device) const;
    // "BILLVALUE.TXT" with BillValues.
    void WriteBillValues() const;
    void Start();
    std::optional<XWindow> MainWindow() const;
    // Closes the main window the way its close box does; the exit code, once the program ended.
    std::optional<int> CloseWindow(XWindow Window);

    // The values of bill types 1 to 16, in that order.
    static constexpr int BillValues[] = {20,     50,     100,     200,    500,   1000,
                                         2000,   5000,   10000,   20000,  50000, 100000,
                                         200000, 500000, 1000000, 2000000};

    static inline std::unique_ptr<PrivateDisplay> Display;
    std::unique_ptr<ConsoleFolder> StartFolder;
    std::filesystem::path Folder; // StartFolder's path
    std::unique_ptr<ChildProcess> Program;
};
