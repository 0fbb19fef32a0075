// The figures a benchmark finds, and how it prints them: one row of the results table per
// measure, as tab-separated fields that bench/run.sh lines up into one table.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The middle value of Samples, and the value below which the share Fraction (0.99 for p99) of
// them lie; Samples need not be sorted, and must not be empty.
double Median(std::vector<double> Samples);
double Percentile(std::vector<double> Samples, double Fraction);

// One measure: what was measured, the figure, what it is compared with, the figure as a multiple
// of that, and the target with whether the figure meets it (a measure may have no target).
struct Row {
    std::string Measure;
    std::string Figure;
    std::string Reference;
    double Ratio;
    std::string Target = "-";
    std::optional<bool> Met = std::nullopt;
};

void Print(const Row& Result);

// A number with a fixed count of decimals, and a count with thousands separated ("1,000,000").
std::string Fixed(double Value, int Decimals);
std::string Count(double Value);
