/*
 * Builds one-line messages from a bitset in which bit i stands for output out_i. One helper folds
 * the bits into index ranges, and the public functions run it over the joined outputs or over the
 * ones left out. The text is returned to the caller; nothing is printed or kept between calls.
 */
#include "tools/walk/ConnectionReport.h"

#include <vector>

namespace {

// The runs of consecutive indices whose bit is `value`, as "prefixA..prefixB" or "prefixA".
std::string runs(const std::bitset<64>& bits, bool value, const std::string& prefix) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < bits.size();) {
        if (bits[i] != value) {
            ++i;
            continue;
        }
        std::size_t last = i;
        while (last + 1 < bits.size() && bits[last + 1] == value) {
            ++last;
        }
        // With bits 0, 1, 2 and 5 set and the prefix "out_", the parts are "out_0..out_2" and
        // "out_5": a run of one index gets no range.
        parts.push_back(prefix + std::to_string(i) + (last > i ? ".." + prefix + std::to_string(last) : ""));
        i = last + 1;
    }
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

} // namespace

std::string connectionReport(const std::string& client, const std::string& target,
                             const std::bitset<64>& connected) {
    // Handled first because runs() gives empty text for no set bits, which would leave a line
    // naming no ports.
    if (connected.none()) {
        return "not connected: no " + target + ":in_N port took a connection";
    }
    std::string line = "connected " + client + ":" + runs(connected, true, "out_") + " to " + target + ":" +
                       runs(connected, true, "in_");
    if (!connected.all()) {
        line += " (" + runs(connected, false, "out_") + " not connected)";
    }
    return line;
}

std::string matchingPortsReport(const std::string& client, const std::string& pattern,
                                const std::vector<std::string>& destinations,
                                const std::bitset<64>& connected) {
    if (destinations.empty()) {
        return "not connected: no input port matches '" + pattern + "'";
    }
    if (connected.none()) {
        return "not connected: no input port matching '" + pattern + "' took a connection";
    }
    std::string line = "connected " + client + ":" + runs(connected, true, "out_") + " to " +
                       destinations.front() +
                       (destinations.size() > 1 ? ".." + destinations.back() : std::string()) + ", the " +
                       std::to_string(destinations.size()) + " input port" +
                       (destinations.size() > 1 ? "s" : "") + " matching '" + pattern + "'";
    // Only outputs that had a destination can count as failed here. With two destinations and only
    // out_0 joined, the line ends in "(out_1 not connected)"; out_2..out_63 are left to
    // unmatchedOutputsReport().
    std::bitset<64> meant;
    for (std::size_t i = 0; i < destinations.size() && i < meant.size(); ++i) {
        meant.set(i);
    }
    if ((meant & ~connected).any()) {
        line += " (" + runs(meant & ~connected, true, "out_") + " not connected)";
    }
    return line;
}

std::string unmatchedOutputsReport(const std::string& pattern, std::size_t matched) {
    std::bitset<64> unmatched;
    // Ports are handed out from out_0 up, so the outputs without one are the tail: matched = 62
    // sets bits 62 and 63. From 64 on no bit is set and the result is empty.
    for (std::size_t i = matched; i < unmatched.size(); ++i) {
        unmatched.set(i);
    }
    if (unmatched.none()) {
        return {};
    }
    return std::to_string(unmatched.count()) + (unmatched.count() > 1 ? " outputs" : " output") +
           " found no port matching '" + pattern + "': " + runs(unmatched, true, "out_");
}
