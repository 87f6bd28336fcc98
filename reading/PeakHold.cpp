/*
 * Stamps every band up to the present one, so that once a peak's stamp expires the ring falls to
 * the highest band still within the hold.
 */
#include "reading/PeakHold.h"

void PeakHold::update(Clock::time_point now, const std::array<int, kMeters>& bands) {
    for (std::size_t n = 0; n < kMeters; ++n) {
        auto& last = fLastAtLeast[n];
        for (int b = 1; b <= bands[n] && b <= kBands; ++b) {
            last[b - 1] = now;
        }
        fHeld[n] = 0;
        for (int b = kBands; b >= 1; --b) {
            if (last[b - 1] && now - *last[b - 1] <= fHold) {
                fHeld[n] = b;
                break;
            }
        }
    }
}
