// The text of a memo as a compact store of lines: the characters of the lines one after another,
// and where each line ends, in blocks of lines. A line costs its characters and one offset, so a
// log of a million lines stays small. The store keeps at most a fixed number of lines: past it
// the oldest go, a block's memory at a time, so a log fed for months stays as small as that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TMemoLines {
public:
    // A million lines: months of an ordinary day's log; some 20 MiB of status reports.
    static constexpr int DefaultMaxLines = 1000000;

    explicit TMemoLines(int MaxLines = DefaultMaxLines);

    int Count() const { return FCount; }
    // The lines that have gone since the store was made, the oldest past the cap and all those
    // cleared: line Index is the (Gone() + Index)-th line ever added.
    std::int64_t Gone() const { return FGone; }
    // The line of index Index, from 0 to Count() - 1; valid until the lines next change.
    std::string_view Line(int Index) const;
    // Adds a line at the end; past MaxLines the oldest line goes.
    void Add(std::string_view Line);
    void Clear();
    // The index of a line with the most characters; -1 without lines.
    int Longest() const;

private:
    // Lines a block holds.
    static constexpr int BlockLines = 4096;

    struct TBlock {
        std::string Text;
        std::vector<std::uint32_t> Ends; // where each line ends in Text
        int Longest = 0;                 // the index in the block of its longest line
    };

    static std::string_view LineOf(const TBlock& Block, int Index);
    void StartBlock();
    // At the cap: the oldest line goes, the count stays.
    void DropOldest();

    int FMaxLines;
    std::deque<TBlock> FBlocks;
    int FFirst = 0; // the lines of the first block that have gone
    int FCount = 0;
    std::int64_t FGone = 0;
};
