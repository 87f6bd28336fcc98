// The limits JACK puts on the names a program hands it: checked here, because libjack copies some
// of them into fixed buffers without checking their length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The client name the meter runs under without --name: its processor's own name, which the speaker
// walk also connects to by default.
inline constexpr const char* kDefaultClientName = "peakwatch";

// A client name: 63 bytes at most (JACK's size with its terminator is 64), and no ':', which
// separates client from port in a port's full name.
inline constexpr std::size_t kLongestClientName = 63;
// A server name: libjack keeps it in buffers of 256 bytes and overruns its stack on longer ones.
inline constexpr std::size_t kLongestServerName = 255;

// What is wrong with a name given by option, as the rest of a message after the option's name;
// nothing when it is good.
std::optional<std::string> clientNameProblem(std::string_view name);
std::optional<std::string> serverNameProblem(std::string_view name);

// The line to print when JACK_DEFAULT_SERVER, which libjack reads whenever no server is named,
// holds a name JACK cannot take; nothing when it is unset or good.
std::optional<std::string> environmentServerProblem();

// The name of the short-lived client that patches connections for the client `owner`: the owner's
// name cut so that JACK can still add its "-NN" when two such clients meet (it does so only for
// names of up to 59 bytes).
std::string patchbayClientName(const std::string& owner, std::string_view suffix);
