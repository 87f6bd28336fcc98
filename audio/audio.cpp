/*
 * Stores the driver's callbacks as bare function and argument pairs, so whoever registers one must
 * keep its argument valid while it can still be called.
 */
#include "audio/audio.h"

void audio::setShutdownCallback(ShutdownCallback callback, void* arg) {
    fShutdownCallback = callback;
    fShutdownArg = arg;
}

void audio::addControlCallback(ControlCallback callback, void* arg) {
    fControlCallbacks.emplace(callback, arg);
}

void audio::removeControlCallback(ControlCallback callback, void* arg) {
    // Erasing an absent pair does nothing.
    fControlCallbacks.erase({callback, arg});
}

void audio::runControlCallbacks() {
    // Audio thread: walks the set without allocating or locking.
    for (const auto& [callback, arg] : fControlCallbacks) {
        callback(arg);
    }
}
