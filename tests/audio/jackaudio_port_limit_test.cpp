// A server that cannot hold the meter's 128 ports: the driver refuses it cleanly and leaves the
// server as it found it.
#include "audio/jackaudio.h"
#include "processing/mydsp.h"

#include "JackTestClient.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(JackAudioPortLimit, ServerWithRoomForSixtyFourPortsRefusesTheMeterAndKeepsNothingOfIt) {
    PrivateJackServer server("domegauge_portmax", 2, 2, {.portMax = 64});
    ASSERT_TRUE(server.ready());
    ScopedDefaultServer use(server.name());
    JackTestClient observer(jacktest::uniqueClientName("dg_portmax_observer"), 0, 0);
    ASSERT_TRUE(observer.opened());
    const auto portsBefore = jacktest::ports(observer.handle(), nullptr);

    mydsp meter;
    jackaudio driver(false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.init("peakwatch", &meter));
    const std::string refusal = testing::internal::GetCapturedStderr();
    // One line naming the first port the server had no room for, and nothing else.
    std::smatch refused;
    ASSERT_TRUE(std::regex_match(refusal, refused, std::regex("Cannot register port in_([0-9]+)\n")))
        << refusal;
    const int taken = std::stoi(refused[1]);
    EXPECT_EQ(meter.getSampleRate(), 0) << "a refused processor must not be initialised";

    EXPECT_EQ(jacktest::ports(observer.handle(), nullptr), portsBefore);
    char* uuid = jack_get_uuid_for_client_name(observer.handle(), "peakwatch");
    EXPECT_EQ(uuid, nullptr) << "the refused client is still open";
    jack_free(uuid);
    // Every port the meter had taken is free again: another client gets as many.
    JackTestClient filler(jacktest::uniqueClientName("dg_portmax_filler"), taken, 0);
    ASSERT_TRUE(filler.opened());
    EXPECT_EQ(jacktest::ports(observer.handle(), ("^" + filler.fullName() + ":").c_str()).size(),
              static_cast<std::size_t>(taken));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.start());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot activate client\n");
    driver.stop();
}

} // namespace
