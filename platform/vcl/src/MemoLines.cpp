#include "MemoLines.h"

std::string_view TMemoLines::Line(int Index) const {
    const std::size_t start = Start(Index);
    return std::string_view(FText).substr(start, FEnds[Index] - start);
}

void TMemoLines::Add(std::string_view Line) {
    FText.append(Line);
    FEnds.push_back(FText.size());
    if (FLongest < 0 || Line.size() > this->Line(FLongest).size())
        FLongest = Count() - 1;
}

void TMemoLines::Clear() {
    // Gives the memory back: a cleared log holds nothing.
    std::string().swap(FText);
    std::vector<std::size_t>().swap(FEnds);
    FLongest = -1;
}
