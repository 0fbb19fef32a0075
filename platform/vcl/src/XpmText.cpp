/*
 * Turns XPM text into pixels in two stages. XpmStrings takes out the quoted strings and checks
 * that there are enough of them; DecodeXpmPixels then builds a table from key characters to
 * colours and looks up each pixel of each row in it. Both rely on the order of the strings: the
 * values at index 0, then the colours, then the rows. Whatever cannot be read gives nullopt for
 * the whole image, never a partial result.
 */
#include "XpmText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// The strings between double quotes, in order, as the XPM reader takes them from a file.
std::vector<String> QuotedStrings(const String& Text) {
    std::vector<String> strings;
    for (std::size_t open = Text.find('"'); open != String::npos; open = Text.find('"', open)) {
        const std::size_t close = Text.find('"', open + 1);
        // An opening quote without a closing one ends the scan, and the strings found before it
        // still count.
        if (close == String::npos)
            break;
        strings.push_back(Text.substr(open + 1, close - open - 1));
        // Steps past the closing quote, which the next search would otherwise take for an opening
        // one.
        open = close + 1;
    }
    return strings;
}

struct TXpmValues {
    long Width = 0;
    long Height = 0;
    long Colours = 0;
    long CharsPerPixel = 0;
};

// The values string's numbers; nothing when it does not announce an image.
std::optional<TXpmValues> ReadValues(const String& Values) {
    std::istringstream values(Values);
    TXpmValues read;
    if (!(values >> read.Width >> read.Height >> read.Colours) || read.Width <= 0 ||
        read.Height <= 0 || read.Colours <= 0)
        return std::nullopt;
    // A missing fourth number does not reject the values here: XpmStrings accepts such an image,
    // while DecodeXpmPixels refuses a key length of 0.
    if (!(values >> read.CharsPerPixel))
        read.CharsPerPixel = 0;
    return read;
}

String Lowered(String Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Text;
}

constexpr std::uint32_t Opaque = 0xFF000000u;

// #RGB, #RRGGBB or #RRRRGGGGBBBB: the high byte of each component.
std::optional<std::uint32_t> HexColour(const String& Digits) {
    if (Digits.empty() || Digits.size() % 3 != 0 || Digits.size() > 12 ||
        !std::all_of(Digits.begin(), Digits.end(),
                     [](unsigned char C) { return std::isxdigit(C); }))
        return std::nullopt;
    const std::size_t width = Digits.size() / 3;
    std::uint32_t rgb = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // Only the two leading digits of a component count, so #FFFF80000000 gives FF, 80 and 00.
        const String part = Digits.substr(i * width, std::min<std::size_t>(width, 2));
        unsigned long value = std::strtoul(part.c_str(), nullptr, 16);
        // A single digit is doubled, F to FF and 8 to 88, so that #F80 means the same as #FF8800.
        if (width == 1)
            value *= 0x11;
        rgb = (rgb << 8) | static_cast<std::uint32_t>(value);
    }
    return Opaque | rgb;
}

// grayN: N percent of white, rounded as the window system's colour table has it.
std::optional<std::uint32_t> GrayColour(const String& Percent) {
    if (Percent.empty() || Percent.size() > 3 ||
        !std::all_of(Percent.begin(), Percent.end(),
                     [](unsigned char C) { return std::isdigit(C); }))
        return std::nullopt;
    const int percent = std::atoi(Percent.c_str());
    if (percent > 100)
        return std::nullopt;
    // The cast cuts off the fraction, so adding 0.5 rounds: 33 percent is 84.15, which gives 84
    // and the pixel 0xFF545454.
    const auto level = static_cast<std::uint32_t>(percent * 2.55 + 0.5);
    return Opaque | level << 16 | level << 8 | level;
}

std::optional<std::uint32_t> NamedColour(const String& Name) {
    static const std::map<String, std::uint32_t> names = {
        {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},  {"green", 0x00FF00},
        {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF},
        {"gray", 0xBEBEBE},  {"grey", 0xBEBEBE},
    };
    const String name = Lowered(Name);
    // Zero has no alpha, so this pixel is transparent; the other colours get Opaque added.
    if (name == "none")
        return 0u;
    if (!name.empty() && name.front() == '#')
        return HexColour(name.substr(1));
    // Looked up before the gray prefix is tried: plain "gray" has no digits after it, and
    // GrayColour would refuse it.
    if (const auto known = names.find(name); known != names.end())
        return Opaque | known->second;
    if (name.rfind("gray", 0) == 0 || name.rfind("grey", 0) == 0)
        return GrayColour(name.substr(4));
    return std::nullopt;
}

// The colour that a colour string gives for the colour display ("c"), after its key characters.
std::optional<std::uint32_t> ColourOfLine(const String& Rest) {
    std::istringstream words(Rest);
    String word;
    bool inColour = false;
    String colour;
    static const char* const Keys[] = {"c", "m", "g", "g4", "s"};
    // Collects the words between "c" and the next key, joined by single spaces because a colour
    // name may have several. From "m white c Red s fg" it takes "Red": the words after "m" are
    // skipped, and "s" ends the search.
    while (words >> word) {
        if (std::find_if(std::begin(Keys), std::end(Keys),
                         [&](const char* Key) { return word == Key; }) != std::end(Keys)) {
            if (inColour)
                break;
            inColour = word == "c";
            continue;
        }
        if (inColour)
            colour += (colour.empty() ? "" : " ") + word;
    }
    return colour.empty() ? std::nullopt : NamedColour(colour);
}

} // namespace

std::optional<std::vector<String>> XpmStrings(const String& Text) {
    if (Text.rfind("/* XPM", 0) != 0)
        return std::nullopt;
    std::vector<String> strings = QuotedStrings(Text);
    // The array form reads as many strings as the values announce: fewer must not reach it.
    const std::optional<TXpmValues> values =
        strings.empty() ? std::nullopt : ReadValues(strings.front());
    // Two colours and 16 rows need 1 + 2 + 16 = 19 strings; further strings are let through.
    if (!values || strings.size() < static_cast<std::size_t>(1 + values->Colours + values->Height))
        return std::nullopt;
    return strings;
}

std::optional<TXpmPixels> DecodeXpmPixels(const String& Text) {
    const std::optional<std::vector<String>> strings = XpmStrings(Text);
    if (!strings)
        return std::nullopt;
    // Cannot be empty: XpmStrings has already read the same string with success.
    const TXpmValues values = *ReadValues(strings->front());
    const auto keyLength = static_cast<std::size_t>(values.CharsPerPixel);
    if (keyLength == 0 || keyLength > 4)
        return std::nullopt;
    std::map<String, std::uint32_t> colours;
    for (long i = 1; i <= values.Colours; ++i) {
        const String& line = (*strings)[static_cast<std::size_t>(i)];
        if (line.size() < keyLength)
            return std::nullopt;
        const std::optional<std::uint32_t> colour = ColourOfLine(line.substr(keyLength));
        if (!colour)
            return std::nullopt;
        // The key is cut by position and not by words, so a space can be a key character. If a key
        // is given twice, the later colour wins.
        colours[line.substr(0, keyLength)] = *colour;
    }
    TXpmPixels pixels{static_cast<int>(values.Width), static_cast<int>(values.Height), {}};
    pixels.Argb.reserve(static_cast<std::size_t>(values.Width * values.Height));
    for (long row = 0; row < values.Height; ++row) {
        const String& line = (*strings)[static_cast<std::size_t>(1 + values.Colours + row)];
        // With two characters per pixel and a width of 16, a row needs 32 characters, and column 3
        // starts at character 6. Anything beyond the width is ignored.
        if (line.size() < keyLength * static_cast<std::size_t>(values.Width))
            return std::nullopt;
        for (long column = 0; column < values.Width; ++column) {
            const auto found =
                colours.find(line.substr(static_cast<std::size_t>(column) * keyLength, keyLength));
            if (found == colours.end())
                return std::nullopt;
            pixels.Argb.push_back(found->second);
        }
    }
    return pixels;
}
