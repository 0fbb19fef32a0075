// Lasting lines: their catalogue of numbers, read on other threads while lines are made until it
// is full, and lists of lines that take them as their text.
#include "GuiTest.h"
#include "MemoLines.h"

#include "vcl/Classes.h"
#include "vcl/LastingLine.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every line the catalogue's test makes, numbered or not: lasting lines last as long as the
// program.
std::deque<TLastingLine>& MadeLines() {
    static std::deque<TLastingLine> lines;
    return lines;
}

// The lines from From to To whose numbers do not read back as their text.
int Misread(const std::vector<const TLastingLine*>& Lines, std::size_t From, std::size_t To) {
    int misread = 0;
    for (std::size_t i = From; i < To; ++i)
        if (Lines[i]->Id() != TLastingLine::NoId &&
            TLastingLine::TextOf(Lines[i]->Id()) != Lines[i]->Text())
            ++misread;
    return misread;
}

// One thread makes lines until the catalogue is full, while this one looks up the number of every
// line made so far: each number reads back as its line whatever is being added.
TEST(LastingLineCatalogue, IsReadOnAnyThreadWhileLinesAreMadeUntilItIsFull) {
    std::vector<const TLastingLine*> made(TLastingLine::Capacity + 1);
    std::atomic<std::size_t> madeCount = 0;
    std::atomic<bool> finished = false;
    std::thread maker([&] {
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = &MadeLines().emplace_back("made " + std::to_string(i));
            madeCount.store(i + 1, std::memory_order_release);
            if (made[i]->Id() == TLastingLine::NoId)
                break;
        }
        finished.store(true, std::memory_order_release);
    });
    int misread = 0;
    std::size_t checked = 0;
    for (bool last = false; !last;) {
        last = finished.load(std::memory_order_acquire);
        const std::size_t count = madeCount.load(std::memory_order_acquire);
        misread += Misread(made, checked, count);
        checked = count;
    }
    maker.join();
    EXPECT_EQ(misread, 0) << "while lines were made";
    EXPECT_EQ(Misread(made, 0, checked), 0) << "once the catalogue is full";

    const TLastingLine& numberless = *made[checked - 1];
    ASSERT_EQ(numberless.Id(), TLastingLine::NoId) << "the catalogue fills up";
    EXPECT_EQ(numberless.Text(), "made " + std::to_string(checked - 1));
    TMemoLines store;
    store.Add(numberless);
    EXPECT_EQ(store.Line(0), numberless.Text()) << "kept as text";
    if (checked >= 2) { // the catalogue was not full before this test: its last number was made
        const TLastingLine& lastNumbered = *made[checked - 2];
        EXPECT_EQ(lastNumbered.Id(), TLastingLine::Capacity - 1);
        store.Add(lastNumbered);
        EXPECT_EQ(store.Line(1), lastNumbered.Text());
    }
}

// TStrings of both kinds take a lasting line as the text it holds.
struct StringsRow {
    const char* Name;
    TStrings& (*Of)(TForm& Owner, TStringList& List);
};

class LastingLinesAdded : public GuiTest, public testing::WithParamInterface<StringsRow> {
protected:
    TForm Owner{nullptr};
    TStringList List;
};

TEST_P(LastingLinesAdded, ReadAsTheirText) {
    static const TLastingLine received("Receive [0x80]");
    static const TLastingLine blank("");
    TStrings& strings = GetParam().Of(Owner, List);
    strings.Add(received);
    strings.Add("plain");
    strings.Add(blank);
    strings.Add(received.Text());
    ASSERT_EQ(strings.Count(), 4);
    EXPECT_EQ(strings.Strings(0), "Receive [0x80]");
    EXPECT_EQ(strings.Strings(2), "");
    EXPECT_EQ(strings.Text(), "Receive [0x80]\r\nplain\r\n\r\nReceive [0x80]\r\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, LastingLinesAdded,
                         testing::Values(StringsRow{"StringList",
                                                    [](TForm&, TStringList& List) -> TStrings& {
                                                        return List;
                                                    }},
                                         StringsRow{"Memo",
                                                    [](TForm& Owner, TStringList&) -> TStrings& {
                                                        return *(new TMemo(&Owner))->Lines();
                                                    }}),
                         [](const auto& Info) { return String(Info.param.Name); });

} // namespace
