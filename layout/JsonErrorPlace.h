// Where in a JSON text its parser gave up: the keys and list positions that lead there, so that a
// refusal can name the loudspeaker whose number does not fit a double.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

class JsonErrorPlace : public nlohmann::json_sax<nlohmann::json> {
public:
    struct Step {
        bool inList = false;
        std::size_t index = 0; // elements of the list before the current one
        std::string key;       // of the object's current member
    };

    // Walks the text up to its first error; `path()` is then the place of the value that failed.
    explicit JsonErrorPlace(std::string_view text);

    const std::vector<Step>& path() const { return fPath; }

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t) override;
    bool end_array() override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // A value ends: the list it sits in moves on to its next element.
    bool value();

    std::vector<Step> fPath;
};
