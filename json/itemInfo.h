// One control item of a JSON description as read: its key texts and its metadata.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Each text stays empty until its key is read. Groups end with an item of type "close".
struct itemInfo {
    std::string type;
    std::string label;
    std::string url;
    std::string address;
    std::string index;
    std::string init;
    std::string min;
    std::string max;
    std::string step;
    // In document order, repeated keys kept.
    std::vector<std::pair<std::string, std::string>> meta;
};
