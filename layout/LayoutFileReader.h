// Reads a loudspeaker layout file (the JSON that ambisonic decoders export) and refuses, with one
// line naming the file and the loudspeaker, anything the plan could not show faithfully.
#pragma once

#include "layout/SpeakerLayout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct LayoutReading {
    std::optional<SpeakerLayout> layout; // set when the file was accepted
    std::string refusal;                 // otherwise one line: "FILE: Loudspeakers[i]: what is wrong"
};

// Larger files and longer lists are refused before they are looked into: a layout is a few kB.
inline constexpr std::size_t kLargestLayoutFile = 1 << 20;
inline constexpr std::size_t kMostLoudspeakers = 256;
// Channels a layout may give its real speakers: the meter's 64 inputs.
inline constexpr int kLayoutChannels = 64;

// `fileName` is only used in the refusal.
LayoutReading parseLayout(std::string_view text, const std::string& fileName);

LayoutReading readLayoutFile(const std::string& path);
