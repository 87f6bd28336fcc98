// Runs the meter in a JACK client until the server goes away; the test kills the server and
// checks how this process ends.
#include "audio/jackaudio.h"
#include "processing/mydsp.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main() {
    mydsp meter;
    jackaudio driver(false);
    if (!driver.init("dg_probe", &meter) || !driver.start()) {
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(20));
    return 3; // the server was not shut down
}
