// The page and its pictures, built into the program: the web view serves these and nothing else.
#pragma once

#include <span>
#include <string_view>

struct EmbeddedFile {
    std::string_view path;  // the request path it answers, e.g. "/background.png"
    std::string_view bytes; // its contents
};

// Made at build time from the page's sources and the generated pictures.
std::span<const EmbeddedFile> embeddedFiles();
