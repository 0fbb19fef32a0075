// Reproducible junk for bad-file cases.
#pragma once

#include <cstddef>
#include <string>

// Length bytes of every value but NUL, CR and LF, so that they stay one line of a text file; the
// same Seed gives the same bytes.
std::string JunkLine(std::size_t Length, unsigned Seed);
