/*
 * Turns samples into a median or percentile and numbers into text, and prints each row as one
 * tab-separated line.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

double Percentile(std::vector<double> Samples, double Fraction) {
    std::sort(Samples.begin(), Samples.end());
    // The rank falls between two sorted samples and the result is interpolated: for 1, 2, 4, 9 at
    // 0.5 the rank is 1.5, giving 2 + 0.5 * (4 - 2) = 3.
    const double rank = Fraction * static_cast<double>(Samples.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // At Fraction 1 below is already the last index, so above is held there.
    const std::size_t above = std::min(below + 1, Samples.size() - 1);
    const double share = rank - static_cast<double>(below);
    return Samples[below] + share * (Samples[above] - Samples[below]);
}

double Median(std::vector<double> Samples) {
    return Percentile(std::move(Samples), 0.5);
}

void Print(const Row& Result) {
    std::cout << Result.Measure << '\t' << Result.Figure << '\t' << Result.Reference << '\t'
              << Fixed(Result.Ratio, Result.Ratio < 10 ? 3 : 1) << '\t' << Result.Target << '\t'
              << (!Result.Met   ? "-"
                  : *Result.Met ? "yes"
                                : "NO")
              << std::endl;
}

std::string Fixed(double Value, int Decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", Decimals, Value);
    return text;
}

std::string Count(double Value) {
    const std::string digits = Fixed(Value, 0);
    const std::size_t sign = digits[0] == '-' ? 1 : 0;
    std::string grouped = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 12345 gets it before the 3.
        // Testing i > sign keeps -123 from becoming -,123.
        if (i > sign && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}
