// How much the web view takes from anyone on the network, at most.
#pragma once

#include <chrono>
#include <cstddef>

namespace weblimits {

inline constexpr std::size_t kHeaderBytes = 8 * 1024; // a request's header; more is refused with 431
inline constexpr std::size_t kBodyBytes = 4 * 1024;   // nothing takes a body; more is refused with 413
// Plain HTTP connections open at once, at most; beyond this a new one is closed at once. A few
// hundred idle browsers' connections; fewer when the open-file limit leaves less (ConnectionBudget.h).
inline constexpr std::size_t kConnections = 768;
// Connections of any kind from one address: a page and its pictures, a viewer and a few tabs
// besides. Beyond this a new one from there is closed at once.
inline constexpr std::size_t kConnectionsPerAddress = 16;
// A connection that sends no complete request for this long is closed.
inline constexpr std::chrono::seconds kIdle{15};
// A plain HTTP connection is closed after this long whatever it sends, so that kept-alive
// connections cannot hold their places for ever; a browser opens a new one when it needs one.
inline constexpr std::chrono::seconds kConnectionLifetime{30};
// A viewer that answers no ping (or sends nothing) for this long is closed.
inline constexpr std::chrono::seconds kViewerIdle{20};
// The WebSocket sends a changed state at most this often, and an unchanged one at least once a second.
inline constexpr std::chrono::microseconds kFrameInterval{33'334};
inline constexpr std::chrono::seconds kLongestSilence{1};
// How often the state is looked at for a change.
inline constexpr std::chrono::milliseconds kChangeLookInterval{4};
inline constexpr std::size_t kViewerMessageBytes = 1024; // what a viewer may send in one message
// The system's buffer for what a viewer has not taken yet: some ten frames (ample for a network
// across the world at 30 frames a second), instead of the megabytes it would otherwise grow to
// for each stalled viewer.
inline constexpr int kViewerSendBufferBytes = 16 * 1024;

} // namespace weblimits
