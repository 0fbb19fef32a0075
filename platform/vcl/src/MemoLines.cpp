#include "MemoLines.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

TMemoLines::TMemoLines(int MaxLines) : FMaxLines(MaxLines) {
    if (MaxLines < 1)
        throw std::invalid_argument("a memo keeps at least one line");
}

std::string_view TMemoLines::LineOf(const TBlock& Block, int Index) {
    const std::size_t start = Index == 0 ? 0 : Block.Ends[Index - 1];
    return std::string_view(Block.Text).substr(start, Block.Ends[Index] - start);
}

std::string_view TMemoLines::Line(int Index) const {
    const int at = FFirst + Index;
    return LineOf(FBlocks[at / BlockLines], at % BlockLines);
}

void TMemoLines::Add(std::string_view Line) {
    if (FBlocks.empty() || FBlocks.back().Ends.size() == BlockLines)
        StartBlock();
    TBlock& block = FBlocks.back();
    if (Line.size() > std::numeric_limits<std::uint32_t>::max() - block.Text.size())
        throw std::length_error("a block of memo lines holds at most 4 GiB");
    block.Text.append(Line);
    block.Ends.push_back(static_cast<std::uint32_t>(block.Text.size()));
    const int index = static_cast<int>(block.Ends.size()) - 1;
    if (Line.size() > LineOf(block, block.Longest).size())
        block.Longest = index;
    if (FCount < FMaxLines)
        ++FCount;
    else
        DropOldest();
}

// A full block gives back its spare characters; the next one starts as large as it ended, so that
// a log of lines much alike fills its blocks without growing them. After a block of very long
// lines (a readme) it starts no larger than a block of ordinary lines needs.
void TMemoLines::StartBlock() {
    constexpr std::size_t LargestStart = BlockLines * std::size_t{64};
    std::size_t characters = 0;
    if (!FBlocks.empty()) {
        FBlocks.back().Text.shrink_to_fit();
        characters = std::min(FBlocks.back().Text.size(), LargestStart);
    }
    TBlock& block = FBlocks.emplace_back();
    block.Text.reserve(characters);
    block.Ends.reserve(BlockLines);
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
    const TBlock& first = FBlocks.front();
    for (int i = FFirst; i < static_cast<int>(first.Ends.size()); ++i)
        if (LineOf(first, i).size() > Line(longest).size())
            longest = i - FFirst;
    for (std::size_t b = 1; b < FBlocks.size(); ++b) {
        const int index = static_cast<int>(b) * BlockLines + FBlocks[b].Longest - FFirst;
        if (LineOf(FBlocks[b], FBlocks[b].Longest).size() > Line(longest).size())
            longest = index;
    }
    return longest;
}
