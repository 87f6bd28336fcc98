// Whether the JACK library this process runs on is PipeWire's (started through pw-jack, or installed
// in place of JACK's own), which behaves differently from a JACK server in a few ways that users see.
#pragma once

#include "controls/RuntimeExport.h"

// Asks the loaded library, so it can be called before any client is opened.
DOMEGAUGE_API bool runsOnPipeWire();
