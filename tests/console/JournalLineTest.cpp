// How the Journal= line of "comm.ini" is read: the path exactly as written, or a refusal for a
// line whose path could be meant in more than one way, never a guess.
#include "JournalLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace {

const String Settings = "[Port]\r\nPort=/dev/ttyUSB0\r\nBaud=9600,n,8,1\r\n";

struct LineRow {
    const char* Name;
    String After; // the lines after the settings
    int Number;   // of the journal's line; 0 for none
    String Path;  // as the console's folder takes it; empty for none
    String Refusal;
};

std::ostream& operator<<(std::ostream& Out, const LineRow& R) {
    return Out << R.Name;
}

String Full(const String& Path) {
    return std::filesystem::absolute(Path).string();
}

const LineRow Rows[] = {
    {"NoJournalLine", "[More]\r\nJournalist=x.db\r\n", 0, "", ""},
    {"NoLinesAfterTheSettings", "", 0, "", ""},
    {"Plain", "Journal=journal.db\r\n", 4, Full("journal.db"), ""},
    {"KeyInAnyCase", "JOURNAL=j.db\r\n", 4, Full("j.db"), ""},
    {"FullPath", "Journal=/var/lib/ba/j.db\r\n", 4, "/var/lib/ba/j.db", ""},
    {"BlanksInsideThePath", "Journal=my journal.db\r\n", 4, Full("my journal.db"), ""},
    {"AnEqualsSignInThePath", "Journal=a=b.db\r\n", 4, Full("a=b.db"), ""},
    {"TheFirstJournalLineCounts", "x=1\r\nJournal=a.db\r\nJournal=b.db\r\n", 5, Full("a.db"), ""},
    {"BlanksAroundTheEqualsSign", "Journal = x.db\r\n", 4, "",
     "blanks around \"Journal\" or \"=\""},
    {"BlankBeforeTheKey", " Journal=x.db\r\n", 4, "", "blanks around \"Journal\" or \"=\""},
    {"Empty", "Journal=\r\n", 4, "", "no path after \"Journal=\""},
    {"OnlyBlanks", "Journal=   \r\n", 4, "", "a path of blanks only"},
    {"TrailingBlank", "Journal=j2.db \r\n", 4, "", "blanks before or after the path"},
    {"LeadingBlank", "Journal= j2.db\r\n", 4, "", "blanks before or after the path"},
    {"DoubleQuotes", "Journal=\"j3.db\"\r\n", 4, "", "quotes around the path"},
    {"SingleQuotes", "Journal='j3.db'\r\n", 4, "", "quotes around the path"},
    {"AnOpeningQuoteOnly", "Journal=\"j3.db\r\n", 4, "", "quotes around the path"},
    // A refused line is the journal's line all the same: a later one does not stand in for it.
    {"ARefusedLineIsNotPassedOver", "Journal= a.db\r\nJournal=b.db\r\n", 4, "",
     "blanks before or after the path"},
};

class JournalLineTest : public testing::TestWithParam<LineRow> {};

TEST_P(JournalLineTest, IsReadAsWrittenOrRefused) {
    TStringList commIni;
    commIni.SetText(Settings + GetParam().After);
    const TJournalLine line = JournalLineOf(commIni);
    EXPECT_EQ(line.Number, GetParam().Number);
    EXPECT_EQ(line.Path, GetParam().Path);
    EXPECT_EQ(line.Refusal, GetParam().Refusal);
    if (line.Number > 0) {
        EXPECT_EQ(line.Line, commIni.Strings(line.Number - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, JournalLineTest, testing::ValuesIn(Rows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
