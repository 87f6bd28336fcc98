// The labels of the 64 meter bargraphs, shared by the level meter and anything that addresses it.
#pragma once

#include <array>

// Entry N labels channel N's meter: "0x" and 12 lowercase hex digits, distinct, increasing with N.
// Channel N's control address is "/Meter/N/" followed by entry N.
inline constexpr std::array<const char*, 64> kMeterTokens = {
    "0x5c17a93e0400", "0x5c17a93e17a0", "0x5c17a93e2350", "0x5c17a93e2dd0", "0x5c17a93e3ae0",
    "0x5c17a93e3b40", "0x5c17a93e40b0", "0x5c17a93e4df0", "0x5c17a93e66c0", "0x5c17a93e67e0",
    "0x5c17a93e7710", "0x5c17a93e7b10", "0x5c17a93e7fa0", "0x5c17a93e8d80", "0x5c17a93e8e70",
    "0x5c17a93e9130", "0x5c17a93ea180", "0x5c17a93eb020", "0x5c17a93eb2d0", "0x5c17a93eb850",
    "0x5c17a93ecc60", "0x5c17a93edfc0", "0x5c17a93ef430", "0x5c17a93f0070", "0x5c17a93f0440",
    "0x5c17a93f1060", "0x5c17a93f2690", "0x5c17a93f3190", "0x5c17a93f3920", "0x5c17a93f4a00",
    "0x5c17a93f51f0", "0x5c17a93f53b0", "0x5c17a93f6b00", "0x5c17a93f6ca0", "0x5c17a93f7e50",
    "0x5c17a93f8ed0", "0x5c17a93f95e0", "0x5c17a93f9840", "0x5c17a93fb3b0", "0x5c17a93fbaf0",
    "0x5c17a93fd5c0", "0x5c17a93ff0e0", "0x5c17a93ffa10", "0x5c17a93ffc10", "0x5c17a93ffea0",
    "0x5c17a9400680", "0x5c17a9402170", "0x5c17a9402230", "0x5c17a9403080", "0x5c17a9404520",
    "0x5c17a94055d0", "0x5c17a9406950", "0x5c17a9407760", "0x5c17a94080c0", "0x5c17a9409b30",
    "0x5c17a940b570", "0x5c17a940c340", "0x5c17a940c560", "0x5c17a940d990", "0x5c17a940f290",
    "0x5c17a940f420", "0x5c17a9410b00", "0x5c17a94120f0", "0x5c17a9412cb0",
};
