// What one received OSC packet asks of the over latches: `path` with no argument clears every
// channel, with one int32 N channel N. Anything else (another path, other arguments, a bundle, bytes
// that are no OSC message) asks nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct ClearMessage {
    bool every = false;
    int channel = -1; // when not every
};

std::optional<ClearMessage> clearMessage(const std::string& path, const void* data, std::size_t size);
