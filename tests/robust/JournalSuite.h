// Program-level cases that run ba-console with a journal: one private X server for the suite,
// and a folder of the case's own that holds the journal the consoles share.
#pragma once

#include "RunningConsole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

template <typename Base = testing::Test> class JournalSuite : public Base {
protected:
    static void SetUpTestSuite() { Display = std::make_unique<PrivateDisplay>(); }
    static void TearDownTestSuite() { Display.reset(); }

    // Settings whose comm.ini keeps the journal of the case.
    RunningConsole::Options KeepingTheJournal(RunningConsole::Options Settings = {}) const {
        Settings.MoreCommIniLines.push_back("Journal=" + JournalPath.string());
        return Settings;
    }

    static inline std::unique_ptr<PrivateDisplay> Display;
    ConsoleFolder Shared{"journal"};
    const std::filesystem::path JournalPath = Shared.Path() / "journal.db";
};
