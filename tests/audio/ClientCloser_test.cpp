// Closing a client apart from its owner: the owner learns when the close returned, and neither it
// nor its end waits for a close that never does, as libjack's close of a dead server's client now
// and then never returns.
#include "audio/ClientCloser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;

TEST(ClientCloser, TellsWhenTheCloseReturned) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ClientCloser closer([released] { released.wait(); });
    EXPECT_FALSE(closer.closed());
    release.set_value();
    EXPECT_TRUE(closer.closedWithin(10s));
    const ClientCloser nothing(static_cast<jack_client_t*>(nullptr));
    EXPECT_TRUE(nothing.closedWithin(10s));
}

// The owner's end leaves a close that has not returned behind instead of waiting for it.
TEST(ClientCloser, ThatNeverReturnsHoldsNothingUp) {
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto closer = std::make_unique<ClientCloser>([released] { released.wait(); });
    EXPECT_FALSE(closer->closedWithin(20ms));
    closer.reset();
    // Let the thread left behind end before the test program does.
    release->set_value();
}

} // namespace
