// Any text as a layout file: it is either refused with one line naming the file, or read into
// speakers the plan can show, each real one on its own channel and inside the picture.
#include "layout/DomeProjection.h"
#include "layout/LayoutFileReader.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LayoutReading reading =
        parseLayout(std::string_view(reinterpret_cast<const char*>(data), size), "f");
    if (!reading.layout) {
        if (reading.refusal.rfind("f: ", 0) != 0 || reading.refusal.find('\n') != std::string::npos) {
            __builtin_trap();
        }
        return 0;
    }
    const DomeProjection plan(*reading.layout, 601, 451, 24.0f);
    std::array<bool, 65> taken{};
    bool anyReal = false;
    for (const Speaker& s : reading.layout->speakers) {
        if (!std::isfinite(s.azimuth) || !(s.elevation >= -90.0 && s.elevation <= 90.0)) {
            __builtin_trap();
        }
        if (s.imaginary) {
            continue;
        }
        if (s.channel < 1 || s.channel > 64 || taken[static_cast<std::size_t>(s.channel)]) {
            __builtin_trap();
        }
        taken[static_cast<std::size_t>(s.channel)] = anyReal = true;
        const PlanPoint p = plan.project(s);
        if (!(p.x >= 0.0f && p.x <= 601.0f && p.y >= 0.0f && p.y <= 451.0f)) {
            __builtin_trap();
        }
    }
    if (!anyReal) {
        __builtin_trap();
    }
    return 0;
}
