#include "XpmImage.h"

#include <sstream>
#include <vector>

namespace {

// The strings between double quotes, in order, as the XPM reader takes them from a file.
std::vector<String> QuotedStrings(const String& Text) {
    std::vector<String> strings;
    for (std::size_t open = Text.find('"'); open != String::npos; open = Text.find('"', open)) {
        const std::size_t close = Text.find('"', open + 1);
        if (close == String::npos)
            break;
        strings.push_back(Text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return strings;
}

// How many strings the values string Values announces: itself, the colours and the rows; 0 when
// it does not announce them.
std::size_t AnnouncedStrings(const String& Values) {
    std::istringstream values(Values);
    long width = 0;
    long height = 0;
    long colours = 0;
    if (!(values >> width >> height >> colours) || width <= 0 || height <= 0 || colours <= 0)
        return 0;
    return static_cast<std::size_t>(1 + colours + height);
}

} // namespace

QImage DecodeXpm(const String& Text) {
    if (Text.rfind("/* XPM", 0) != 0)
        return {};
    const std::vector<String> strings = QuotedStrings(Text);
    // The array form reads as many strings as the values announce: fewer must not reach it.
    const std::size_t announced = strings.empty() ? 0 : AnnouncedStrings(strings.front());
    if (announced == 0 || strings.size() < announced)
        return {};
    std::vector<const char*> lines;
    for (const String& line : strings)
        lines.push_back(line.c_str());
    return QImage(lines.data());
}
