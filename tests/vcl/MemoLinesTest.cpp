// The memo's store of lines, fed text lines and lasting lines alike, against a plain model of what
// it is to hold: the latest lines up to its cap, numbered on from those that have gone.
#include "MemoLines.h"

#include "vcl/LastingLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

namespace {

// Made while the program starts, so they have numbers whatever the catalogue holds later.
const TLastingLine Received("Receive [0x2F]");
const TLastingLine Sent("Send      [0x02]");
const TLastingLine Blank("");
const TLastingLine Longest(String(63, 'x'));

// The store as a deque of strings.
struct Model {
    explicit Model(int MaxLines) : MaxLines(MaxLines) {}

    void Add(const String& Line) {
        Lines.push_back(Line);
        if (static_cast<int>(Lines.size()) > MaxLines) {
            Lines.pop_front();
            ++Gone;
        }
    }

    void Clear() {
        Gone += static_cast<std::int64_t>(Lines.size());
        Lines.clear();
    }

    // The first line with the most characters.
    int Longest() const {
        if (Lines.empty())
            return -1;
        const auto longest = std::max_element(Lines.begin(), Lines.end(),
                                              [](auto& A, auto& B) { return A.size() < B.size(); });
        return static_cast<int>(longest - Lines.begin());
    }

    int MaxLines;
    std::deque<String> Lines;
    std::int64_t Gone = 0;
};

// The store and its model, fed alike.
struct Fed {
    explicit Fed(int MaxLines) : Store(MaxLines), Expected(MaxLines) {}

    void Add(const String& Line) {
        Store.Add(Line);
        Expected.Add(Line);
    }

    void Add(const TLastingLine& Line) {
        Store.Add(Line);
        Expected.Add(Line.Text());
    }

    void Clear() {
        Store.Clear();
        Expected.Clear();
    }

    testing::AssertionResult Agree() const {
        if (Store.Count() != static_cast<int>(Expected.Lines.size()))
            return testing::AssertionFailure() << "Count " << Store.Count();
        if (Store.Gone() != Expected.Gone)
            return testing::AssertionFailure() << "Gone " << Store.Gone();
        for (int i = 0; i < Store.Count(); ++i)
            if (Store.Line(i) != Expected.Lines[static_cast<std::size_t>(i)])
                return testing::AssertionFailure() << "line " << i << ": " << Store.Line(i);
        if (Store.Longest() != Expected.Longest())
            return testing::AssertionFailure() << "Longest " << Store.Longest();
        return testing::AssertionSuccess();
    }

    TMemoLines Store;
    Model Expected;
};

// Step Step adds lasting lines, text lines, empty lines of both kinds, a lasting line's text as
// plain text, now and then a long text line, which may tie with one before it, and seldom a
// lasting line longer still, so that some blocks' longest lines are text and others' lasting.
void AddStep(int Step, Fed& Lines) {
    if (Step % 1009 == 1008)
        return Lines.Add(Longest);
    if (Step % 37 == 36)
        return Lines.Add(String(static_cast<std::size_t>(40 + Step % 23), 'L'));
    switch (Step % 7) {
    case 1:
        return Lines.Add("line " + std::to_string(Step));
    case 3:
        return Lines.Add(String());
    case 5:
        return Lines.Add(Received.Text());
    default: {
        const TLastingLine* lasting[] = {&Received, &Sent, &Blank};
        return Lines.Add(*lasting[(Step / 7 + Step) % 3]);
    }
    }
}

struct StoreRow {
    const char* Name;
    int MaxLines;
    int Steps;
    int ClearAt; // the step that clears the lines first; -1: none does
};

class MemoLinesMixed : public testing::TestWithParam<StoreRow> {};

TEST_P(MemoLinesMixed, HoldTheLatestLinesOfEitherKindAsAPlainListDoes) {
    const StoreRow& row = GetParam();
    Fed lines(row.MaxLines);
    for (int step = 0; step < row.Steps; ++step) {
        if (step == row.ClearAt)
            lines.Clear();
        AddStep(step, lines);
        ASSERT_TRUE(lines.Agree()) << "after step " << step;
    }
}

// Caps below a block of 4096 lines, and at and past one, so that lines go from the middle of a
// block and whole blocks go; a clear in the middle starts the blocks anew.
INSTANTIATE_TEST_SUITE_P(Rows, MemoLinesMixed,
                         testing::Values(StoreRow{"CapOfOne", 1, 30, 12},
                                         StoreRow{"CapOfFour", 4, 80, 41},
                                         StoreRow{"CapOfFive", 5, 80, -1},
                                         StoreRow{"CapOfABlock", 4096, 8300, -1},
                                         StoreRow{"CapPastABlock", 4100, 9500, 5000}),
                         [](const auto& Info) { return String(Info.param.Name); });

} // namespace
