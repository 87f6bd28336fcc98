#include "layout/LayoutFileReader.h"

#include "layout/JsonErrorPlace.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using nlohmann::json;

// A refusal in the making: thrown inside this file only, caught by parseLayout.
struct Refusal {
    std::string what;
};

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string at(std::size_t index) {
    return "Loudspeakers[" + std::to_string(index) + "]: ";
}

// The parser refuses a number too large for a double (1e999) before the document exists, so the
// place of a loudspeaker's field is found by walking the text once more.
Refusal overflowAt(std::string_view text) {
    const std::vector<JsonErrorPlace::Step> path = JsonErrorPlace(text).path();
    if (path.size() == 4 && path[0].key == "LoudspeakerLayout" && path[1].key == "Loudspeakers" &&
        path[2].inList) {
        return {at(path[2].index) + path[3].key + " is not finite"};
    }
    return {"a number is not finite"};
}

const json& field(const json& speaker, const char* name, std::size_t index) {
    const auto found = speaker.find(name);
    if (found == speaker.end()) {
        throw Refusal{at(index) + "no " + name};
    }
    return *found;
}

double finiteNumber(const json& speaker, const char* name, std::size_t index) {
    const json& value = field(speaker, name, index);
    if (!value.is_number()) {
        throw Refusal{at(index) + name + " is not a number"};
    }
    const double read = value.get<double>();
    if (!std::isfinite(read)) {
        throw Refusal{at(index) + name + " is not finite"};
    }
    return read;
}

Speaker readSpeaker(const json& entry, std::size_t index) {
    if (!entry.is_object()) {
        throw Refusal{at(index) + "not an object"};
    }
    Speaker speaker;
    speaker.azimuth = finiteNumber(entry, "Azimuth", index);
    speaker.elevation = finiteNumber(entry, "Elevation", index);
    // Distance and gain matter to a decoder, not to a plan seen from above; checked all the same,
    // so that a damaged file is not half believed.
    finiteNumber(entry, "Radius", index);
    finiteNumber(entry, "Gain", index);
    const json& imaginary = field(entry, "IsImaginary", index);
    if (!imaginary.is_boolean()) {
        throw Refusal{at(index) + "IsImaginary is not true or false"};
    }
    speaker.imaginary = imaginary.get<bool>();
    if (speaker.elevation < -90.0 || speaker.elevation > 90.0) {
        throw Refusal{at(index) + "Elevation " + number(speaker.elevation) + " is outside -90..90"};
    }
    const double channel = finiteNumber(entry, "Channel", index);
    if (channel != std::floor(channel)) {
        throw Refusal{at(index) + "Channel " + number(channel) + " is not a whole number"};
    }
    // Imaginary speakers play nothing, so decoders number them past the real outputs at will.
    if (!speaker.imaginary && (channel < 1.0 || channel > kLayoutChannels)) {
        throw Refusal{at(index) + "Channel " + number(channel) + " is outside 1.." +
                      std::to_string(kLayoutChannels)};
    }
    speaker.channel = speaker.imaginary ? 0 : static_cast<int>(channel);
    return speaker;
}

SpeakerLayout readLayout(const json& document) {
    const json* list = nullptr;
    if (document.is_object()) {
        const auto inner = document.find("LoudspeakerLayout");
        if (inner != document.end() && inner->is_object()) {
            const auto speakers = inner->find("Loudspeakers");
            list = speakers != inner->end() && speakers->is_array() ? &*speakers : nullptr;
        }
    }
    if (!list) {
        throw Refusal{"no LoudspeakerLayout.Loudspeakers array"};
    }
    if (list->size() > kMostLoudspeakers) {
        throw Refusal{"more than " + std::to_string(kMostLoudspeakers) + " loudspeakers"};
    }
    SpeakerLayout layout;
    if (const auto name = document.find("Name"); name != document.end() && name->is_string()) {
        layout.name = name->get<std::string>();
    }
    std::array<std::size_t, kLayoutChannels + 1> owner{}; // index + 1 of the speaker on a channel
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Speaker speaker = readSpeaker((*list)[i], i);
        if (!speaker.imaginary) {
            std::size_t& taken = owner[static_cast<std::size_t>(speaker.channel)];
            if (taken != 0) {
                throw Refusal{at(i) + "Channel " + std::to_string(speaker.channel) + " is Loudspeakers[" +
                              std::to_string(taken - 1) + "]'s too"};
            }
            taken = i + 1;
        }
        layout.speakers.push_back(speaker);
    }
    if (std::all_of(layout.speakers.begin(), layout.speakers.end(),
                    [](const Speaker& s) { return s.imaginary; })) {
        throw Refusal{"no real loudspeaker"};
    }
    return layout;
}

} // namespace

LayoutReading parseLayout(std::string_view text, const std::string& fileName) {
    LayoutReading reading;
    try {
        if (text.size() > kLargestLayoutFile) {
            throw Refusal{"larger than " + std::to_string(kLargestLayoutFile / 1024) + " kB"};
        }
        json document;
        try {
            document = json::parse(text);
        } catch (const json::parse_error& e) {
            throw Refusal{"not JSON (at byte " + std::to_string(e.byte) + ")"};
        } catch (const json::out_of_range&) {
            throw overflowAt(text);
        }
        reading.layout = readLayout(document);
    } catch (const Refusal& refusal) {
        reading.refusal = fileName + ": " + refusal.what;
    }
    return reading;
}

LayoutReading readLayoutFile(const std::string& path) {
    // Opened without blocking and looked at before anything is read: a FIFO would wait for a
    // writer for ever, and a folder or a device is no layout.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return {std::nullopt, path + ": cannot be read (" + std::strerror(errno) + ")"};
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fdopen(descriptor, "rb"), &std::fclose);
    if (!file) {
        ::close(descriptor);
        return {std::nullopt, path + ": cannot be read (" + std::strerror(errno) + ")"};
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return {std::nullopt, path + ": cannot be read (" + std::strerror(errno) + ")"};
    }
    if (S_ISDIR(status.st_mode)) {
        return {std::nullopt, path + ": is a directory"};
    }
    if (!S_ISREG(status.st_mode)) {
        return {std::nullopt, path + ": not a regular file"};
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // One byte past the limit is enough to refuse the file without reading all of it.
    std::string text(kLargestLayoutFile + 1, '\0');
    const std::size_t read = std::fread(text.data(), 1, text.size(), file.get());
    if (std::ferror(file.get())) {
        return {std::nullopt, path + ": cannot be read"};
    }
    text.resize(read);
    return parseLayout(text, path);
}
