// Runs the meter in a JACK client until the server goes away; the test kills the server and
// checks how this process ends. With --stall-stdout the main thread then blocks for ever inside a
// write to a pipe that nobody reads, holding the standard output's lock.
#include "audio/jackaudio.h"
#include "processing/mydsp.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

void stallStandardOutput() {
    int unread[2];
    if (pipe(unread) != 0 || dup2(unread[1], STDOUT_FILENO) < 0) {
        std::perror("pipe");
        std::_Exit(4);
    }
    static const char line[] = "filling a pipe that nobody reads\n";
    for (;;) {
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool stall = argc > 1 && std::strcmp(argv[1], "--stall-stdout") == 0;
    mydsp meter;
    jackaudio driver(false);
    if (!driver.init("dg_probe", &meter) || !driver.start()) {
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    if (stall) {
        stallStandardOutput();
    }
    std::this_thread::sleep_for(std::chrono::seconds(20));
    return 3; // the server was not shut down
}
