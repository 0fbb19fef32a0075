// The text of a memo as a compact store of lines, in blocks of lines: the characters of the text
// lines one after another, where each of them ends, and for every line an entry of two bytes that
// names either its end or, for a lasting line (the log's line of a wire code), its number, so that
// such a line costs two bytes and none of its characters. A log of a million lines stays small.
// The store keeps at most a fixed number of lines: past it the oldest go, a block's memory at a
// time, so a log fed for months stays as small as that.
#pragma once

#include "vcl/LastingLine.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TMemoLines {
public:
    // A million lines: months of an ordinary day's log; some 2 MiB of wire codes' lines.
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
    // The same for a lasting line, kept by its number; one without a number is kept as text.
    void Add(const TLastingLine& Line);
    void Clear();
    // The index of the first line with the most characters; -1 without lines.
    int Longest() const;

private:
    // Lines a block holds.
    static constexpr int BlockLines = 4096;

    // A line's entry: the index of its end in Ends, or Lasting and a lasting line's number.
    using TEntry = std::uint16_t;
    static constexpr TEntry Lasting = 0x8000;
    static_assert(BlockLines <= Lasting && TLastingLine::Capacity <= Lasting);

    struct TBlock {
        std::string Text;                // the characters of its text lines
        std::vector<std::uint32_t> Ends; // where each text line ends in Text
        std::vector<TEntry> Entries;     // one a line
        int Longest = 0;                 // the index in the block of its first longest line
        std::size_t LongestSize = 0;
    };

    static std::string_view LineOf(const TBlock& Block, int Index);
    // The block that the next line goes to.
    TBlock& Last();
    void StartBlock();
    // Ends an Add: the line of size Size is in Block as Entry.
    void Added(TBlock& Block, TEntry Entry, std::size_t Size);
    // At the cap: the oldest line goes, the count stays.
    void DropOldest();

    int FMaxLines;
    std::deque<TBlock> FBlocks;
    int FFirst = 0; // the lines of the first block that have gone
    int FCount = 0;
    std::int64_t FGone = 0;
};
