/*
 * Matches whole names in an extension string to set one flag per partial way of presenting, and
 * separately maps each path to its wording.
 */
#include "PresentPath.h"

namespace {

// An extension string holds names separated by spaces; one name may begin another.
bool hasExtension(std::string_view extensions, std::string_view name) {
    // After a partial match the search resumes one character on, so "GLX_EXT_buffer_age_x
    // GLX_EXT_buffer_age" still finds the second name.
    for (std::size_t at = extensions.find(name); at != std::string_view::npos;
         at = extensions.find(name, at + 1)) {
        // Testing for position 0 first keeps at - 1 from wrapping.
        const bool starts = at == 0 || extensions[at - 1] == ' ';
        const std::size_t end = at + name.size();
        if (starts && (end == extensions.size() || extensions[end] == ' ')) {
            return true;
        }
    }
    return false;
}

} // namespace

PresentChoice presentChoiceOf(std::string_view extensions) {
    return {hasExtension(extensions, "GLX_MESA_copy_sub_buffer"),
            hasExtension(extensions, "GLX_EXT_buffer_age")};
}

// The views refer to string literals, so they stay valid after the call.
std::string_view presentPathName(PresentPath path) {
    switch (path) {
    case PresentPath::copySubBuffer:
        return "changed rectangles copied to the front buffer (GLX_MESA_copy_sub_buffer)";
    case PresentPath::bufferAge:
        return "changed rectangles redrawn into the back buffer by its age (GLX_EXT_buffer_age)";
    case PresentPath::wholeFrame:
        break;
    }
    return "whole frames";
}
