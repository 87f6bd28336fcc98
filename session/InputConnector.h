// Connects other clients' output ports to the meter's inputs at start, as a patchbay would.
#pragma once

#include <string>

// Connects the audio output ports whose full names match `pattern` (a POSIX extended regular
// expression, as JACK matches them), in the server's order, to `client`:in_0, in_1, ... up to
// `inputs` of them; the meter's own ports are left out. Returns the line that reports it.
std::string connectMatchingOutputs(const std::string& pattern, const std::string& client, int inputs);
