#include "live/LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using namespace std::chrono_literals;

struct ZoneCase {
    const char* zone;
    WallTime time;
    const char* iso;
    const char* clock;
};

// The offset is that of the moment written, summer time or not, and a zone west of Greenwich
// with half hours writes its sign and minutes; milliseconds keep their leading zeros.
TEST(LocalTime, WritesTheLocalTimeWithTheOffsetOfThatMoment) {
    const ZoneCase cases[] = {
        {"UTC", WallTime{1'799'055'733'512ms}, "2027-01-04T09:42:13.512+00:00", "09:42:13"},
        {"Europe/Berlin", WallTime{1'799'055'733'512ms}, "2027-01-04T10:42:13.512+01:00", "10:42:13"},
        {"Europe/Berlin", WallTime{1'814'000'000'004ms}, "2027-06-26T10:53:20.004+02:00", "10:53:20"},
        {"America/St_Johns", WallTime{1'799'055'733'050ms}, "2027-01-04T06:12:13.050-03:30", "06:12:13"},
    };
    const char* before = std::getenv("TZ");
    const std::string kept = before ? before : "";
    for (const ZoneCase& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(isoLocalTime(c.time), c.iso) << c.zone;
        EXPECT_EQ(clockLocalTime(c.time), c.clock) << c.zone;
    }
    if (before) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace
