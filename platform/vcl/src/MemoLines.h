// The text of a memo as a compact store of lines: the characters of every line one after another
// in one buffer, and where each line ends. A line costs its characters and one offset, so a log
// of a million lines stays small.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TMemoLines {
public:
    int Count() const { return static_cast<int>(FEnds.size()); }
    // The line of index Index, from 0 to Count() - 1; valid until the lines next change.
    std::string_view Line(int Index) const;
    void Add(std::string_view Line);
    void Clear();
    // The index of the line with the most characters (the first of them); -1 without lines.
    int Longest() const { return FLongest; }

private:
    std::size_t Start(int Index) const { return Index == 0 ? 0 : FEnds[Index - 1]; }

    std::string FText;
    std::vector<std::size_t> FEnds;
    int FLongest = -1;
};
