/*
 * Checks names before they reach JACK and returns the problem as a message, or nothing when the
 * name passes. Lengths count bytes, so a multi-byte character uses up several.
 */
#include "cli/JackNames.h"

#include "cli/CommandLine.h"

#include <cstdlib>

std::optional<std::string> clientNameProblem(std::string_view name) {
    if (name.empty()) {
        return "the client name is empty";
    }
    if (name.size() > kLongestClientName) {
        return quoted(name) + " is longer than " + std::to_string(kLongestClientName) + " characters";
    }
    // JACK's full port names are "client:port", so a colon here would blur where the client part
    // ends.
    if (name.find(':') != std::string_view::npos) {
        return quoted(name) + " contains ':'";
    }
    return std::nullopt;
}

std::optional<std::string> serverNameProblem(std::string_view name) {
    if (name.empty()) {
        return "the server name is empty";
    }
    if (name.size() > kLongestServerName) {
        // Not quoted: a name this long would bury the message.
        return "the server name is " + std::to_string(name.size()) + " characters long, longer than JACK's " +
               std::to_string(kLongestServerName);
    }
    return std::nullopt;
}

std::optional<std::string> environmentServerProblem() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    // Unset and empty both pass here, whereas serverNameProblem rejects an empty name.
    if (!name || std::string_view(name).size() <= kLongestServerName) {
        return std::nullopt;
    }
    return "JACK_DEFAULT_SERVER is " + std::to_string(std::string_view(name).size()) +
           " characters long, longer than JACK's " + std::to_string(kLongestServerName) +
           " for a server name; set it to the name of a running server, or unset it";
}

std::string patchbayClientName(const std::string& owner, std::string_view suffix) {
    constexpr std::size_t kLongestRenamable = kLongestClientName - 4;
    // Only the owner is cut, so the suffix survives whole: with a 10-character suffix, at most the
    // first kLongestClientName - 14 characters of the owner remain. The comparison keeps the
    // unsigned subtraction from wrapping when the suffix is longer.
    const std::size_t kept = kLongestRenamable > suffix.size() ? kLongestRenamable - suffix.size() : 0;
    return owner.substr(0, kept) + std::string(suffix);
}
