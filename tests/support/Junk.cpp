/*
 * Makes seeded random text lines and converts Latin-1 bytes to UTF-8.
 */
#include "Junk.h"

#include <QString>

#include <random>

std::string JunkLine(std::size_t Length, unsigned Seed) {
    std::mt19937 random(Seed);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string junk;
    // A drawn CR or LF is dropped and drawn again, so the result still reaches exactly Length
    // bytes.
    while (junk.size() < Length)
        if (const char c = static_cast<char>(byte(random)); c != '\r' && c != '\n')
            junk += c;
    return junk;
}

std::string Latin1AsUtf8(const std::string& Bytes) {
    return QString::fromLatin1(Bytes.data(), static_cast<qsizetype>(Bytes.size())).toStdString();
}
