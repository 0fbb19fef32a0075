// The positions in the memo's text against a plain model: the held lines joined by breaks, after
// lines added past the store's cap, looked at after every few lines or after many that came and
// went between two looks, and after the lines were replaced.
#include "MemoText.h"
#include "MemoLines.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Lines of many lengths, some empty, some with characters of two and four bytes in UTF-8 (one and
// two in UTF-16), some with a byte that is no UTF-8.
std::string LineOf(int Number) {
    if (Number % 13 == 0)
        return "";
    std::string line = "line " + std::to_string(Number) + std::string(Number % 7, '.');
    if (Number % 5 == 0)
        line += " \xC3\xA9t\xC3\xA9";
    if (Number % 11 == 0)
        line += " \xF0\x9D\x84\x9E";
    if (Number % 17 == 0)
        line += " \xFF";
    return line;
}

struct LookRow {
    const char* Name;
    int MaxLines;
    int Added;
    int LookEvery; // lines added between two looks
};

void PrintTo(const LookRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoTextTest : public testing::TestWithParam<LookRow> {
protected:
    void Add(int Number) {
        Lines.Add(LineOf(Number));
        Held.push_back(QString::fromUtf8(LineOf(Number)));
        if (static_cast<int>(Held.size()) > GetParam().MaxLines)
            Held.pop_front();
    }

    QString Model() const { return QStringList(Held.begin(), Held.end()).join(u'\n'); }

    // The start of each line (of every 37th of many), the line at its first and last position,
    // and a few ranges.
    void ExpectAsTheModel() {
        const QString model = Model();
        ASSERT_EQ(Text.Length(Lines), model.size());
        const int stride = Lines.Count() > 1100 ? 37 : 1;
        int start = 0;
        for (int i = 0; i < Lines.Count(); ++i) {
            const int end = start + static_cast<int>(Held[i].size()); // its break
            if (i % stride == 0 || i == Lines.Count() - 1) {
                SCOPED_TRACE("line " + std::to_string(i));
                ASSERT_EQ(Text.LineStart(Lines, i), start);
                EXPECT_EQ(Text.LineAt(Lines, start), i);
                EXPECT_EQ(Text.LineAt(Lines, end), i);
            }
            start = end + 1;
        }
        const int length = static_cast<int>(model.size());
        for (const auto& [from, to] : {std::pair{0, length}, std::pair{length / 3, length / 2},
                                       std::pair{length - 5, length + 5}, std::pair{7, 3}})
            EXPECT_EQ(Text.Text(Lines, from, to), model.mid(from, std::max(0, to - from)))
                << from << " to " << to;
        EXPECT_EQ(Text.Text(Lines, 0, -1), model);
    }

    TMemoLines Lines{GetParam().MaxLines};
    std::deque<QString> Held;
    TMemoText Text;
};

TEST_P(MemoTextTest, CountsAsThePlainTextOfTheHeldLines) {
    const LookRow& row = GetParam();
    for (int number = 1; number <= row.Added; ++number) {
        Add(number);
        if (number % row.LookEvery == 0 || number == row.Added) {
            Text.CatchUp(Lines, false);
            ASSERT_EQ(Text.Length(Lines), Model().size()) << "after line " << number;
        }
    }
    ExpectAsTheModel();
}

TEST_P(MemoTextTest, CountsReplacedLinesAnew) {
    for (int number = 1; number <= GetParam().Added; ++number)
        Add(number);
    Text.CatchUp(Lines, false);
    Lines = TMemoLines(GetParam().MaxLines);
    Held.clear();
    for (int number = 1; number <= 3; ++number)
        Add(number * 5);
    Text.CatchUp(Lines, true);
    ExpectAsTheModel();
}

// A cap below, at and past the 1024 lines between two counts, and looks after every line, after
// a few, and after more lines than the cap holds.
const LookRow Rows[] = {
    {"AFewLines", 100, 3, 1},
    {"PastASmallCapLookingAtEveryLine", 5, 40, 1},
    {"PastTheCountsSpacing", 4100, 5000, 7},
    {"WithMoreLinesBetweenTwoLooksThanTheCapHolds", 1500, 6000, 2500},
    {"AtACapOfTheCountsSpacing", 1024, 3100, 1000},
    {"WithoutLines", 10, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Looks, MemoTextTest, testing::ValuesIn(Rows),
                         [](const auto& Row) { return std::string(Row.param.Name); });

} // namespace
