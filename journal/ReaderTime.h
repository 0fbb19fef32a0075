// Journal times (microseconds since 1970-01-01 UTC) as ba-journal shows and takes them: in local
// time, as the TZ setting gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// "YYYY-MM-DD HH:MM:SS.mmm". Each thread keeps the text of the last second it showed, so the zone
// is not to change while a thread shows times.
std::string LocalTimeText(std::int64_t TimeUs);

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS", a blank or a T between date and
// time: the first microsecond of it. Nothing for any other text or a date that does not exist.
std::optional<std::int64_t> LocalDateUs(const std::string& Text);
