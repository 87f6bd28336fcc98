// The one line that says which of the walk's outputs were connected to which inputs.
#pragma once

#include <bitset>
#include <string>
#include <vector>

// E.g. "connected domewalk:out_0..out_63 to peakwatch:in_0..in_63", or for some outputs
// "connected domewalk:out_0..out_7 to meter:in_0..in_7 (out_8..out_63 not connected)".
std::string connectionReport(const std::string& client, const std::string& target,
                             const std::bitset<64>& connected);

// For --ports: e.g. "connected domewalk:out_0..out_1 to system:playback_1..system:playback_2, the
// 2 input ports matching 'system:playback_.*'", or "not connected: no input port matches '...'".
// destinations[i] is the port out_i was meant for.
std::string matchingPortsReport(const std::string& client, const std::string& pattern,
                                const std::vector<std::string>& destinations,
                                const std::bitset<64>& connected);

// For --ports when fewer than 64 ports match: e.g. "62 outputs found no port matching
// 'system:playback_.*': out_2..out_63"; empty when every output found one.
std::string unmatchedOutputsReport(const std::string& pattern, std::size_t matched);
