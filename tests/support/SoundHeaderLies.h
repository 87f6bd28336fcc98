// Sound file headers rewritten to claim far more frames than the file holds, as a hostile file
// does: a FLAC stream header or an MP3's Xing header. Formats whose count libsndfile checks against
// the file's size (WAV, AIFF, ...) need no such file.
#pragma once

#include <cstdint>
#include <string>

// FLAC's stream header holds the total sample count in 36 bits from the low half of byte 21 on.
inline std::string claimFlacFrames(std::string flac, std::uint64_t frames) {
    if (flac.size() < 26) {
        return flac;
    }
    flac[21] = static_cast<char>((static_cast<unsigned char>(flac[21]) & 0xF0) | ((frames >> 32) & 0x0F));
    for (int byte = 0; byte < 4; byte++) {
        flac[22 + byte] = static_cast<char>((frames >> (24 - 8 * byte)) & 0xFF);
    }
    return flac;
}

// An MP3's Xing header counts its MPEG frames in the 4 bytes after its flags, big-endian; the
// decoder takes the length in samples from it. A file without one is returned as it is.
inline std::string claimMp3Frames(std::string mp3, std::uint32_t mpegFrames) {
    const std::size_t xing = mp3.find("Xing");
    if (xing == std::string::npos || xing + 12 > mp3.size()) {
        return mp3;
    }
    for (int byte = 0; byte < 4; byte++) {
        mp3[xing + 8 + static_cast<std::size_t>(byte)] =
            static_cast<char>((mpegFrames >> (24 - 8 * byte)) & 0xFF);
    }
    return mp3;
}
