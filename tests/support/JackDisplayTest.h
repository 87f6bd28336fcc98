// Base fixture for tests that need both the JACK test server and an X display: skips, never hangs,
// when either is missing.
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
            GTEST_SKIP() << "no X display: run scripts/test, or start Xvfb and export DISPLAY";
        }
    }

    WindowProbe probe;
};
