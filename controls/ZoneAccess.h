// The one pair of helpers for control-zone accesses that may meet another thread.
#pragma once

#include <atomic>

// Zones stay plain floats in every interface; the audio thread writes passive zones while the
// control thread reads them (and the reverse for active zones). Relaxed atomic_ref accesses keep
// those accesses race-free without any ordering cost: a reader only needs some recent value, and
// nothing else is published through a zone. On x86-64 they compile to plain moves.
inline float loadZone(const float* zone) {
    return std::atomic_ref<float>(*const_cast<float*>(zone)).load(std::memory_order_relaxed);
}

inline void storeZone(float* zone, float value) {
    std::atomic_ref<float>(*zone).store(value, std::memory_order_relaxed);
}
