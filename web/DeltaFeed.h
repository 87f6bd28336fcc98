// The states the viewers are sent, numbered, and the messages that bring a viewer from the state
// it was sent last to the latest: the whole state, or only the channels that changed since. Each
// message is made once and shared by every viewer that needs it, so a hundred viewers in step cost
// one encoding a frame. Used on the network thread alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DeltaFeed {
public:
    using Message = std::shared_ptr<const std::string>;

    // `timing`: the members that say when a state was taken rather than what it shows (the
    // snapshot's age): a change in them alone is no new state, and every message carries them as
    // the latest state has them.
    explicit DeltaFeed(std::vector<std::string> timing = {});
    ~DeltaFeed();
    DeltaFeed(const DeltaFeed&) = delete;
    DeltaFeed& operator=(const DeltaFeed&) = delete;

    // A new state: a JSON object whose per-channel members are arrays of one value per channel.
    // False, and nothing is numbered, when it says what the latest says.
    bool publish(const std::string& state);

    // The latest state's number: 0 before the first, then counting up.
    std::uint64_t latest() const { return fLatest; }

    // The latest state whole, or none before the first.
    Message whole();

    // What turns state `from` into the latest: {"delta": [the changed channels], then for each
    // per-channel member the new values of those channels in that order, and every other member
    // that changed, whole}. The whole state when `from` is too old to be remembered; none when
    // `from` is the latest.
    struct Step {
        Message message;
        bool whole = false;
    };
    Step since(std::uint64_t from);

    // Where one viewer stands: the state it was sent last, and when it was last sent a whole one.
    class Cursor {
    public:
        // The message to send the viewer now, or none when it has the latest state. Its first
        // message is whole, and so is one every `wholeEvery` at least, so that a page set wrong
        // by anything is set right again.
        std::optional<Message> next(DeltaFeed& feed, std::chrono::steady_clock::time_point now,
                                    std::chrono::steady_clock::duration wholeEvery);
        // True when the viewer was sent the latest state.
        bool upToDate(const DeltaFeed& feed) const { return fShown == feed.latest(); }

    private:
        std::uint64_t fShown = 0;
        std::chrono::steady_clock::time_point fLastWhole;
    };

private:
    struct States;
    std::vector<std::string> fTiming;
    std::unique_ptr<States> fStates; // keeps the JSON library out of this header
    std::uint64_t fLatest = 0;
};
