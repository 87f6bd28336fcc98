/*
 * Builds the strings afresh on each call, pairing each index, from 0, with the token at that
 * index.
 */
#include "dome/MeterAddresses.h"

#include "processing/MeterTokens.h"

std::array<std::string, 64> meterAddresses() {
    std::array<std::string, 64> addresses;
    for (std::size_t n = 0; n < addresses.size(); ++n) {
        addresses[n] = "/Meter/" + std::to_string(n) + "/" + kMeterTokens[n];
    }
    return addresses;
}
