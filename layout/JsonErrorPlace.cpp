/*
 * Keeps a stack of the open objects and lists; a parse error ends the walk and leaves it standing.
 */
#include "layout/JsonErrorPlace.h"

JsonErrorPlace::JsonErrorPlace(std::string_view text) {
    nlohmann::json::sax_parse(text, this);
}

bool JsonErrorPlace::value() {
    if (!fPath.empty() && fPath.back().inList) {
        ++fPath.back().index;
    }
    return true;
}

bool JsonErrorPlace::start_object(std::size_t) {
    fPath.push_back({});
    return true;
}

bool JsonErrorPlace::key(string_t& name) {
    fPath.back().key = name;
    return true;
}

bool JsonErrorPlace::end_object() {
    // Popped first, so that value() counts the closed object in the list around it.
    fPath.pop_back();
    return value();
}

bool JsonErrorPlace::start_array(std::size_t) {
    Step list;
    list.inList = true;
    fPath.push_back(list);
    return true;
}

bool JsonErrorPlace::end_array() {
    // After [[1,2] the outer list's index goes from 0 to 1.
    fPath.pop_back();
    return value();
}
