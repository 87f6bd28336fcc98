// The control address of every channel's meter, in channel order.
#pragma once

#include <array>
#include <string>

// Entry N is "/Meter/N/" followed by channel N's meter label token.
std::array<std::string, 64> meterAddresses();
