#include "audio/PipeWireJack.h"

#include <jack/jack.h>

#include <cstring>

bool runsOnPipeWire() {
    // PipeWire's library names itself in its version text ("3.0.0.0 (using PipeWire 0.3.65)");
    // JACK's own gives its bare version.
    const char* version = jack_get_version_string();
    return version && std::strstr(version, "PipeWire") != nullptr;
}
