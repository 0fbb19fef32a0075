#include "ReaderTime.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::int64_t UsPerSecond = 1'000'000;

bool IsCalendarDay(int Year, int Month, int Day) {
    using namespace std::chrono;
    return year_month_day(year(Year), month(static_cast<unsigned>(Month)),
                          day(static_cast<unsigned>(Day)))
        .ok();
}

// The longest form a date takes: 0 for a digit, a blank for a blank or a T; the others are its
// first 10 and 16 characters.
constexpr std::string_view LongestDateForm = "0000-00-00 00:00:00";

bool HasDateForm(const std::string& Text) {
    if (Text.size() != 10 && Text.size() != 16 && Text.size() != LongestDateForm.size())
        return false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char form = LongestDateForm[i];
        const char c = Text[i];
        const bool fits = form == '0'   ? std::isdigit(static_cast<unsigned char>(c)) != 0
                          : form == ' ' ? c == ' ' || c == 'T'
                                        : c == form;
        if (!fits)
            return false;
    }
    return true;
}

// The number of Length digits at At, 0 for a part that the date leaves out.
int Field(const std::string& Text, std::size_t At, std::size_t Length) {
    return At < Text.size() ? std::stoi(Text.substr(At, Length)) : 0;
}

// "YYYY-MM-DD HH:MM:SS" of a second. The lines of a log come many to a second, and the C library
// may look at the zone's file for every conversion, so the last second's text is kept.
const std::string& LocalSecondText(std::int64_t Seconds) {
    thread_local std::optional<std::int64_t> lastSeconds;
    thread_local std::string lastText;
    if (lastSeconds == Seconds)
        return lastText;
    const std::time_t time = static_cast<std::time_t>(Seconds);
    const std::tm* local = std::localtime(&time);
    if (!local)
        throw std::out_of_range("time " + std::to_string(Seconds) + " s has no local time");
    char text[32];
    lastText.assign(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local));
    lastSeconds = Seconds;
    return lastText;
}

} // namespace

std::string LocalTimeText(std::int64_t TimeUs) {
    // Whole seconds rounded down, so that a time before 1970 keeps its milliseconds positive.
    std::int64_t seconds = TimeUs / UsPerSecond;
    std::int64_t fraction = TimeUs % UsPerSecond;
    if (fraction < 0) {
        fraction += UsPerSecond;
        --seconds;
    }
    char milliseconds[8];
    std::snprintf(milliseconds, sizeof milliseconds, ".%03d", static_cast<int>(fraction / 1000));
    return LocalSecondText(seconds) + milliseconds;
}

std::optional<std::int64_t> LocalDateUs(const std::string& Text) {
    if (!HasDateForm(Text))
        return std::nullopt;
    std::tm local{};
    local.tm_year = Field(Text, 0, 4) - 1900;
    local.tm_mon = Field(Text, 5, 2) - 1;
    local.tm_mday = Field(Text, 8, 2);
    local.tm_hour = Field(Text, 11, 2);
    local.tm_min = Field(Text, 14, 2);
    local.tm_sec = Field(Text, 17, 2);
    if (!IsCalendarDay(Field(Text, 0, 4), Field(Text, 5, 2), local.tm_mday) || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 59)
        return std::nullopt;
    // Whether daylight saving time is in force then is for mktime to find out; it moves a time
    // that the clocks skip when it begins past the skip.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * UsPerSecond;
}
