// The meter's web address as a QR code in the terminal it was started from, read back by zbarimg.
#include "ChildProcess.h"
#include "JackTestServer.h"
#include "QrPicture.h"
#include "TerminalProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 20000; // generous: sanitizer builds start slowly

class WebAddressCode : public JackTest {};

// Listening on every address, the code shows one a phone can reach, not the loopback one.
TEST_F(WebAddressCode, OnATerminalTheCodeReadsAsAnAddressTheMeterListsAndServes) {
    TerminalProcess meter({DOMEGAUGE_APP, "--no-window", "--web", "0.0.0.0:0", "--name", "dg_qr"});
    ASSERT_TRUE(meter.started());
    ASSERT_TRUE(meter.waitForOutput("web view for a phone: ", kWaitMs)) << meter.output();
    const std::string& output = meter.output();
    const std::size_t at = output.find("web view for a phone: ");
    const fs::path picture = fs::temp_directory_path() / ("dg_qr_meter_" + std::to_string(getpid()) + ".pgm");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!writeTerminalCode(meter.output().substr(at), picture)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no whole code: " << output;
        meter.waitForOutput("\n", 50, output.size());
    }
    const std::size_t start = at + std::string("web view for a phone: ").size();
    const std::string url = output.substr(start, output.find("\r\n", start) - start);
    // The first listed address that is not a loopback one, when the machine has one.
    std::string expected;
    for (std::size_t line = output.find("web view: "); line < at;
         line = output.find("web view: ", line + 1)) {
        const std::size_t begin = line + std::string("web view: ").size();
        const std::string listed = output.substr(begin, output.find("\r\n", begin) - begin);
        const bool loopback = listed.rfind("http://127.", 0) == 0 || listed.rfind("http://[::1]", 0) == 0;
        if (expected.empty() || (!loopback && expected.rfind("http://127.", 0) == 0)) {
            expected = listed;
        }
    }
    EXPECT_EQ(url, expected) << output;

    EXPECT_EQ(readQrCodes(picture), url + "\n");
    fs::remove(picture);

    ChildProcess fetch({CURL_PROGRAM, "-s", "-o", "/dev/null", "-w", "%{http_code}", url + "levels.json"});
    ASSERT_TRUE(fetch.waitForExit(kWaitMs).has_value());
    EXPECT_EQ(fetch.output(), "200") << url;
    meter.signal(SIGTERM);
    EXPECT_EQ(meter.waitForExit(kWaitMs), 0);
}

// A journal or a log file gets the address lines alone.
TEST_F(WebAddressCode, OnAPipeTheMeterDrawsNoCode) {
    ChildProcess meter({DOMEGAUGE_APP, "--no-window", "--web", "127.0.0.1:0", "--name", "dg_qr"});
    ASSERT_TRUE(meter.waitForOutput("web view: http://127.0.0.1:", kWaitMs)) << meter.errors();
    ASSERT_TRUE(meter.waitForOutput("Morva is Running =1\n", kWaitMs)) << meter.errors();
    meter.signal(SIGTERM);
    EXPECT_EQ(meter.waitForExit(kWaitMs), 0);
    EXPECT_EQ(meter.output().find("\x1b["), std::string::npos) << meter.output();
    EXPECT_EQ(meter.output().find("for a phone"), std::string::npos) << meter.output();
}

} // namespace
