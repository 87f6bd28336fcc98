/*
 * Turns wall-clock moments into local date and time text. Both formatters break the moment into
 * calendar parts through localParts, and the ISO one adds the milliseconds and the UTC offset,
 * which those parts supply.
 */
#include "live/LocalTime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::tm localParts(WallTime time) {
    // floor, not a truncating cast: 1 ms before the epoch belongs to second -1 with 999 ms, so the
    // milliseconds never come out negative.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

} // namespace

WallTime wallNow() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string isoLocalTime(WallTime time) {
    const std::tm parts = localParts(time);
    const long millis = static_cast<long>((time - std::chrono::floor<std::chrono::seconds>(time)).count());
    // The offset of that moment, not of today: a session can span a change of summer time.
    const long offsetMinutes = parts.tm_gmtoff / 60;
    // The sign is printed apart from the digits, since -30 minutes / 60 is 0 and would lose it:
    // -210 becomes "-03:30".
    const long offset = std::labs(offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ld%c%02ld:%02ld", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis,
                  offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::string clockLocalTime(WallTime time) {
    const std::tm parts = localParts(time);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}
