// A metadata visitor that keeps every entry in the order declared.
#pragma once

#include "controls/Meta.h"

#include <string>
#include <utility>
#include <vector>

class RecordingMeta : public Meta {
public:
    std::vector<std::pair<std::string, std::string>> entries;
    void declare(const char* key, const char* value) override { entries.emplace_back(key, value); }
};
