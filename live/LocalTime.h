// Wall-clock moments to the millisecond, written in the machine's local time, as the over record
// gives them to people and to other programs.
#pragma once

#include <chrono>
#include <string>

using WallTime = std::chrono::sys_time<std::chrono::milliseconds>;

WallTime wallNow();

// ISO 8601 with milliseconds and the local offset then: "2027-01-04T10:42:13.512+01:00".
std::string isoLocalTime(WallTime time);

// The local time of day, "10:42:13".
std::string clockLocalTime(WallTime time);
