// Marks what the runtime's shared library offers to programs; everything else stays inside it.
#pragma once

// The runtime is built with hidden visibility, so only what carries this mark is exported: the
// public classes and the flat functions. A plain C name that another library also uses then never
// binds to ours by accident.
#define DOMEGAUGE_API __attribute__((visibility("default")))
