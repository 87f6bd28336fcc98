// dg-window: finds, photographs or closes a window by its title (for scripts and tests).
//   dg-window wait TITLE [SECONDS]   exits 0 once the window is shown
//   dg-window shot TITLE FILE.png    writes the window's pixels
//   dg-window close TITLE            sends the window manager's close request
#include "WindowProbe.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: dg-window wait|shot|close TITLE [SECONDS|FILE]\n", stderr);
        return 2;
    }
    const std::string command = argv[1];
    WindowProbe probe;
    if (!probe.connected()) {
        std::fputs("dg-window: cannot open the X display\n", stderr);
        return 1;
    }
    const int timeoutMs = command == "wait" && argc > 3 ? static_cast<int>(std::atof(argv[3]) * 1000) : 0;
    const auto window = probe.find(argv[2], timeoutMs);
    if (!window) {
        std::fprintf(stderr, "dg-window: no window titled '%s'\n", argv[2]);
        return 1;
    }
    if (command == "wait") {
        return 0;
    }
    if (command == "shot" && argc > 3) {
        const auto image = probe.capture(*window);
        return image && image->saveToFile(argv[3]) ? 0 : 1;
    }
    if (command == "close") {
        return probe.requestClose(*window) ? 0 : 1;
    }
    std::fputs("usage: dg-window wait|shot|close TITLE [SECONDS|FILE]\n", stderr);
    return 2;
}
