// Visitor for a processor's global key/value metadata.
#pragma once

#include "controls/RuntimeExport.h"

class DOMEGAUGE_API Meta {
public:
    // One processor-wide entry, key then value; both texts are only valid during the call.
    virtual void declare(const char* key, const char* value) = 0;
    virtual ~Meta() = default;
};
