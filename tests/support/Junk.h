// Reproducible junk for bad-file cases.
#pragma once

#include <cstddef>
#include <string>

// Length bytes of every value but NUL, CR and LF, so that they stay one line of a text file; the
// same Seed gives the same bytes.
std::string JunkLine(std::size_t Length, unsigned Seed);

// The characters of Bytes read as Latin-1, in UTF-8: how the console shows a text that is not
// UTF-8.
std::string Latin1AsUtf8(const std::string& Bytes);
