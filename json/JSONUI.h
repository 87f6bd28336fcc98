// The JSON description writer for the float control values every processor here uses.
#pragma once

#include "json/JSONUIAux.h"

class JSONUI : public JSONUIAux<float> {
public:
    JSONUI(int inputs, int outputs) : JSONUIAux<float>(inputs, outputs) {}
    JSONUI() = default;
    ~JSONUI() override = default;
};
