// Whether a JACK server answers: a short-lived client under a name of the caller's, opened and
// closed at once.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// Asks on the calling thread; it waits as long as libjack's open does.
bool serverAnswers(const std::string& probeName);

// The same question on a thread of its own, for a caller that must not wait: PipeWire's open waits
// for as long as a stopped daemon stays stopped.
class ServerQuestion {
public:
    explicit ServerQuestion(const std::string& probeName);
    // Joins a question that was answered; one still waiting is left to end with the process.
    ~ServerQuestion();
    ServerQuestion(const ServerQuestion&) = delete;
    ServerQuestion& operator=(const ServerQuestion&) = delete;

    // The answer once there is one; never waits.
    std::optional<bool> answer() const;

private:
    enum Answer : int { kWaiting, kNo, kYes };
    // Shared with the thread, which may outlive this object; acquire/release: nothing else is
    // handed over, but the thread's end is seen before it is joined.
    std::shared_ptr<std::atomic<int>> fAnswer = std::make_shared<std::atomic<int>>(kWaiting);
    std::thread fThread;
};
