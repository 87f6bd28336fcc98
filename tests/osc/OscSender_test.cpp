// What a receiver of the meter's OSC is told of whether it runs: a real UDP receiver on the loopback
// and a reading loop of the test's own that publishes, stops publishing, and publishes again.
#include <gtest/gtest.h>

#include "live/SnapshotExchange.h"
#include "osc/OscSender.h"

#include <lo/lo.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every message that arrives, in order: its path and, for /running, its argument.
class Receiver {
public:
    struct Message {
        std::string path;
        int running = -1; // -1: not a /running message
    };

    Receiver() : fServer(lo_server_thread_new(nullptr, nullptr)) {
        lo_server_thread_add_method(fServer, nullptr, nullptr, &Receiver::take, this);
        lo_server_thread_start(fServer);
    }
    ~Receiver() { lo_server_thread_free(fServer); }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    std::string port() const { return std::to_string(lo_server_thread_get_port(fServer)); }
    std::vector<Message> messages() {
        std::lock_guard lock(fLock);
        return fMessages;
    }
    // The messages from `from` on, once `duration` has passed.
    std::vector<Message> after(std::size_t from, std::chrono::milliseconds duration) {
        std::this_thread::sleep_for(duration);
        const auto all = messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }

private:
    static int take(const char* path, const char* types, lo_arg** arguments, int count, lo_message,
                    void* self) {
        auto* receiver = static_cast<Receiver*>(self);
        Message message{path};
        if (std::string(path).ends_with("/running") && count == 1 && types[0] == 'i') {
            message.running = arguments[0]->i;
        }
        std::lock_guard lock(receiver->fLock);
        receiver->fMessages.push_back(message);
        return 0;
    }

    lo_server_thread fServer;
    std::mutex fLock;
    std::vector<Message> fMessages;
};

// A reading loop's publishing: every 10 ms while it goes, a snapshot that says `running`.
class Publisher {
public:
    Publisher(SnapshotExchange& exchange, bool running)
        : fThread([this, &exchange, running] {
              LevelSnapshot snapshot;
              snapshot.running = running;
              snapshot.levels.fill(-20.0f);
              while (!fStop.load(std::memory_order_relaxed)) { // relaxed: only asks it to end
                  exchange.offer(snapshot);
                  std::this_thread::sleep_for(10ms);
              }
          }) {}
    ~Publisher() {
        fStop.store(true, std::memory_order_relaxed);
        fThread.join();
    }
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

private:
    std::atomic<bool> fStop{false};
    std::thread fThread;
};

int countOf(const std::vector<Receiver::Message>& messages, const std::string& path, int running = -1) {
    int count = 0;
    for (const auto& message : messages) {
        count += message.path == path && message.running == running ? 1 : 0;
    }
    return count;
}

// The messages from the first /running that says `running` on; none when there is none.
std::vector<Receiver::Message> fromFirst(const std::vector<Receiver::Message>& messages, int running) {
    for (auto message = messages.begin(); message != messages.end(); ++message) {
        if (message->running == running) {
            return {message, messages.end()};
        }
    }
    return {};
}

TEST(OscSender, SaysWhenTheMeterStopsAndStartsRunningAndSendsNoLevelsBetween) {
    Receiver receiver;
    SnapshotExchange exchange;
    auto publisher = std::make_unique<Publisher>(exchange, true);
    while (exchange.latest().number == 0) {
        std::this_thread::sleep_for(1ms);
    }
    const OscSender sender("127.0.0.1", receiver.port(), "dome", exchange);

    const auto running = receiver.after(0, 1500ms);
    ASSERT_FALSE(running.empty());
    EXPECT_EQ(running.front().path, "/dome/running");
    EXPECT_EQ(running.front().running, 1);
    EXPECT_GE(countOf(running, "/dome/levels"), 1);
    // Once a second at least, though nothing changes.
    EXPECT_GE(countOf(running, "/dome/running", 1), 2);
    EXPECT_EQ(countOf(running, "/dome/running", 0), 0);

    // The reading loop stands still: a second later the meter is not running, and says so.
    publisher.reset();
    const auto stopped = fromFirst(receiver.after(receiver.messages().size(), 3000ms), 0);
    ASSERT_FALSE(stopped.empty()) << "no /dome/running 0 within 3 s of the last snapshot";
    EXPECT_EQ(countOf(stopped, "/dome/levels"), 0) << "levels sent while not running";
    EXPECT_EQ(countOf(stopped, "/dome/running", 1), 0);
    EXPECT_GE(countOf(stopped, "/dome/running", 0), 2) << "not repeated once a second";

    publisher = std::make_unique<Publisher>(exchange, true);
    const auto again = fromFirst(receiver.after(receiver.messages().size(), 500ms), 1);
    ASSERT_FALSE(again.empty()) << "no /dome/running 1 within 0.5 s of publishing again";
    EXPECT_GE(countOf(again, "/dome/levels"), 1);
    EXPECT_EQ(countOf(again, "/dome/running", 0), 0);
}

TEST(OscSender, AMeterWithoutAServerSaysItDoesNotRunAndSendsNoLevels) {
    Receiver receiver;
    SnapshotExchange exchange;
    const Publisher publisher(exchange, false);
    const OscSender sender("127.0.0.1", receiver.port(), "dome", exchange);
    const auto messages = receiver.after(0, 2200ms);
    EXPECT_GE(countOf(messages, "/dome/running", 0), 2);
    EXPECT_EQ(countOf(messages, "/dome/levels"), 0);
    EXPECT_EQ(countOf(messages, "/dome/running", 1), 0);
}

} // namespace
