#include "MemoLines.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

TMemoLines::TMemoLines(int MaxLines) : FMaxLines(MaxLines) {
    if (MaxLines < 1)
        throw std::invalid_argument("a memo keeps at least one line");
}

std::string_view TMemoLines::LineOf(const TBlock& Block, int Index) {
    const TEntry entry = Block.Entries[Index];
    if (entry & Lasting)
        return TLastingLine::TextOf(static_cast<TLastingLine::TId>(entry & ~Lasting));
    const std::size_t start = entry == 0 ? 0 : Block.Ends[entry - 1];
    return std::string_view(Block.Text).substr(start, Block.Ends[entry] - start);
}

std::string_view TMemoLines::Line(int Index) const {
    const int at = FFirst + Index;
    return LineOf(FBlocks[at / BlockLines], at % BlockLines);
}

void TMemoLines::Add(std::string_view Line) {
    TBlock& block = Last();
    if (Line.size() > std::numeric_limits<std::uint32_t>::max() - block.Text.size())
        throw std::length_error("a block of memo lines holds at most 4 GiB");
    block.Text.append(Line);
    block.Ends.push_back(static_cast<std::uint32_t>(block.Text.size()));
    Added(block, static_cast<TEntry>(block.Ends.size() - 1), Line.size());
}

void TMemoLines::Add(const TLastingLine& Line) {
    if (Line.Id() == TLastingLine::NoId)
        return Add(Line.Text());
    Added(Last(), static_cast<TEntry>(Lasting | Line.Id()), Line.Text().size());
}

TMemoLines::TBlock& TMemoLines::Last() {
    if (FBlocks.empty() || FBlocks.back().Entries.size() == BlockLines)
        StartBlock();
    return FBlocks.back();
}

void TMemoLines::Added(TBlock& Block, TEntry Entry, std::size_t Size) {
    Block.Entries.push_back(Entry);
    if (Size > Block.LongestSize) {
        Block.LongestSize = Size;
        Block.Longest = static_cast<int>(Block.Entries.size()) - 1;
    }
    if (FCount < FMaxLines)
        ++FCount;
    else
        DropOldest();
}

// A full block gives back its spare room; the next one starts as large as it ended, so that a log
// of lines much alike fills its blocks without growing them. After a block of very long lines (a
// readme) it starts no larger than a block of ordinary lines needs.
void TMemoLines::StartBlock() {
    constexpr std::size_t LargestStart = BlockLines * std::size_t{64};
    std::size_t characters = 0;
    std::size_t textLines = 0;
    if (!FBlocks.empty()) {
        TBlock& full = FBlocks.back();
        full.Text.shrink_to_fit();
        full.Ends.shrink_to_fit();
        characters = std::min(full.Text.size(), LargestStart);
        textLines = full.Ends.size();
    }
    TBlock& block = FBlocks.emplace_back();
    block.Text.reserve(characters);
    block.Ends.reserve(textLines);
    block.Entries.reserve(BlockLines);
}

void TMemoLines::DropOldest() {
    ++FFirst;
    ++FGone;
    if (FFirst == BlockLines) {
        FBlocks.pop_front();
        FFirst = 0;
    }
}

void TMemoLines::Clear() {
    // Gives the memory back: a cleared log holds nothing.
    std::deque<TBlock>().swap(FBlocks);
    FGone += FCount;
    FFirst = 0;
    FCount = 0;
}

int TMemoLines::Longest() const {
    if (FCount == 0)
        return -1;
    // The first block's longest line may have gone: its lines still there are looked at.
    int longest = 0;
    std::size_t longestSize = 0;
    const TBlock& first = FBlocks.front();
    for (int i = FFirst; i < static_cast<int>(first.Entries.size()); ++i) {
        const std::size_t size = LineOf(first, i).size();
        if (size > longestSize) {
            longest = i - FFirst;
            longestSize = size;
        }
    }
    for (std::size_t b = 1; b < FBlocks.size(); ++b) {
        if (FBlocks[b].LongestSize > longestSize) {
            longest = static_cast<int>(b) * BlockLines + FBlocks[b].Longest - FFirst;
            longestSize = FBlocks[b].LongestSize;
        }
    }
    return longest;
}
