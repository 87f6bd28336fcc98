// Base fixture for tests that need both the JACK test server and an X display: skips, never hangs,
// when either is missing, unless the test script announced both.
#pragma once

#include "JackTestServer.h"
#include "WindowProbe.h"

#include <cstdlib>

class JackDisplayTest : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (!std::getenv("DISPLAY") || !probe.connected()) {
            if (jacktest::announcedByTestScript()) {
                FAIL() << "the test script started an X display but it cannot be opened";
            }
            GTEST_SKIP() << "no X display: run scripts/test, or start Xvfb and export DISPLAY";
        }
    }

    WindowProbe probe;
};
