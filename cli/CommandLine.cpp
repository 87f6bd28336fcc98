/*
 * Walks the arguments once, looks each name up in the caller's option table and passes name and
 * value to the caller's handler, which does the storing. Nothing is rolled back: options handled
 * before a failure have already taken effect. The number readers return an empty optional on bad
 * text, leaving the message to their caller.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace {

template <typename T>
std::optional<T> parsed(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success: "12x"
    // yields 12 with `end` at the 'x', so only the end check rejects it. A number out of range for
    // T comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

CommandLineResult failed(std::string message) {
    return {"", std::move(message)};
}

} // namespace

CommandLineResult readCommandLine(const std::vector<std::string>& arguments,
                                  std::span<const OptionSpec> options, const OptionHandler& handle) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const std::size_t equals = argument.find('=');
        // Only the first '=' splits, so "--name=a=b" has the value "a=b".
        const bool joined = argument.rfind("--", 0) == 0 && equals != std::string_view::npos;
        const std::string_view name = joined ? argument.substr(0, equals) : argument;
        const auto known =
            std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
        if (known == options.end()) {
            return failed(name.rfind("-", 0) == 0 ? "unknown option " + quoted(name)
                                                  : "unexpected argument " + quoted(name));
        }
        std::string_view value;
        if (known->kind != OptionSpec::Kind::value) {
            if (joined) {
                return failed(std::string(name) + ": takes no value");
            }
        } else if (joined) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even if it looks like an option; advancing `i` keeps it
            // from being read again as a name.
            value = arguments[++i];
        } else {
            return failed(std::string(name) + ": needs a value");
        }
        if (auto message = handle(name, value)) {
            return failed(std::string(name) + ": " + *message);
        }
        if (known->kind == OptionSpec::Kind::stop) {
            return {std::string(name), std::nullopt};
        }
    }
    return {};
}

std::optional<int> wholeNumber(std::string_view text) {
    return parsed<int>(text);
}

std::optional<double> decimalNumber(std::string_view text) {
    return parsed<double>(text);
}

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '\'';
    result += text;
    result += '\'';
    return result;
}
