/*
 * Reads a JSON description by recursive descent, with every function moving the same read position
 * p. parseJson loops over the top-level entries and lets parseGlobalMetaData try each one; when
 * that fails with the key "ui", the entry is handed to parseUI instead. From there parseItem calls
 * itself for nested groups and flattens the tree into one vector, where a "close" item marks the
 * end of each group. The index current ties the keys being read to an item in that vector.
 */
#include "json/JSONGrammar.h"

#include "json/ReadingPrimitives.h"

namespace {

// : [ { "key": "value" }, ... ] with every complete entry handed to store.
template <typename Store>
bool parseMetaList(const char*& p, Store store) {
    if (!parseChar(p, ':') || !parseChar(p, '[')) {
        return false;
    }
    // The strings are made anew for each entry, because store moves them away and a failed entry
    // may leave one half filled.
    do {
        std::string key;
        std::string value;
        if (parseChar(p, '{') && parseDQString(p, key) && parseChar(p, ':') && parseDQString(p, value) &&
            parseChar(p, '}')) {
            store(std::move(key), std::move(value));
        }
    } while (tryChar(p, ','));
    return parseChar(p, ']');
}

// The item text that key names, or null for a key that is not one of them.
std::string itemInfo::*itemField(const std::string& key) {
    // Pointers to members let parseItem treat all the plain string fields in one branch. "type",
    // "meta" and "items" are absent because they need steps of their own.
    static const std::pair<const char*, std::string itemInfo::*> kFields[] = {
        {"label", &itemInfo::label}, {"url", &itemInfo::url},   {"address", &itemInfo::address},
        {"index", &itemInfo::index}, {"init", &itemInfo::init}, {"min", &itemInfo::min},
        {"max", &itemInfo::max},     {"step", &itemInfo::step}};
    for (const auto& [name, field] : kFields) {
        if (key == name) {
            return field;
        }
    }
    return nullptr;
}

// An index outside the vector is a normal state meaning that no item is current, so callers must
// be ready for null. The pointer is good only until the next append to items, which may move the
// storage.
itemInfo* currentItem(std::vector<itemInfo>& items, int current) {
    return current >= 0 && static_cast<std::size_t>(current) < items.size() ? &items[current] : nullptr;
}

// Serves real items and "close" markers alike, and makes the new element the current one.
void appendItem(std::vector<itemInfo>& items, int& current, std::string type) {
    items.emplace_back();
    items.back().type = std::move(type);
    current = static_cast<int>(items.size()) - 1;
}

// depth counts the groups around the item; each level of nesting is one call deeper, so the
// depth limit bounds the recursion.
bool parseItem(const char*& p, std::vector<itemInfo>& items, int& current, int depth) {
    if (!parseChar(p, '{')) {
        return false;
    }
    std::string key;
    do {
        if (!parseDQString(p, key)) {
            return false;
        }
        if (key == "type") {
            // Moves past the current item first, so that if no type can be read the keys that
            // follow apply to no item rather than to the one before.
            if (!items.empty()) {
                // With three items current is 2 and becomes 3, one past the end, so currentItem
                // gives null until appendItem sets it again. With no items, index 0 is already out
                // of range.
                current += 1;
            }
            std::string type;
            if (parseChar(p, ':') && parseDQString(p, type)) {
                appendItem(items, current, std::move(type));
            }
        } else if (std::string itemInfo::*field = itemField(key)) {
            itemInfo* item = currentItem(items, current);
            // Without a current item the value is still read, into this throwaway string, so that
            // p moves past it and the following keys can be parsed.
            std::string ignored;
            if (parseChar(p, ':')) {
                parseDQString(p, item != nullptr ? item->*field : ignored);
            }
        } else if (key == "meta") {
            itemInfo* item = currentItem(items, current);
            std::vector<std::pair<std::string, std::string>> ignored;
            if (!parseItemMetaData(p, item != nullptr ? item->meta : ignored)) {
                return false;
            }
        } else if (key == "items") {
            if (parseChar(p, ':') && parseChar(p, '[')) {
                // parseUI starts at depth 0, so groups at depths 0 to 255 may open their lists. An
                // item at depth 256 is still read, but its "items" key makes the whole chain of
                // calls fail.
                if (depth >= kMaxGroupDepth) {
                    return false;
                }
                // A group without children is written with an empty list, and is read in full.
                bool closed = tryChar(p, ']');
                if (!closed) {
                    do {
                        if (!parseItem(p, items, current, depth + 1)) {
                            return false;
                        }
                    } while (tryChar(p, ','));
                    closed = parseChar(p, ']');
                }
                if (closed) {
                    // A group holding one button yields the group, the button and "close". The
                    // marker is now current, so a plain key read after the list would be stored in
                    // the marker, not in the group.
                    appendItem(items, current, "close");
                }
            }
        }
    } while (tryChar(p, ','));
    return parseChar(p, '}');
}

} // namespace

bool parseMetaData(const char*& p, std::map<std::string, std::string>& metadata) {
    return parseMetaList(p, [&metadata](std::string key, std::string value) {
        metadata.insert_or_assign(std::move(key), std::move(value));
    });
}

bool parseItemMetaData(const char*& p, std::vector<std::pair<std::string, std::string>>& metadata) {
    return parseMetaList(p, [&metadata](std::string key, std::string value) {
        metadata.emplace_back(std::move(key), std::move(value));
    });
}

bool parseGlobalMetaData(const char*& p, std::string& key, std::string& value,
                         std::map<std::string, std::string>& metadata, std::vector<std::string>& list) {
    // key is filled before the value is tried, and parseJson relies on seeing it even when this
    // function returns false.
    if (!parseDQString(p, key)) {
        return false;
    }
    if (key == "meta") {
        return parseMetaData(p, metadata);
    }
    return parseChar(p, ':') && (parseDQString(p, value) || parseList(p, list));
}

bool parseUI(const char*& p, std::vector<itemInfo>& items, int& current) {
    return parseItem(p, items, current, 0);
}

bool parseJson(const char*& p, std::map<std::string, std::string>& metadata,
               std::map<std::string, std::vector<std::string>>& lists, std::vector<itemInfo>& items) {
    // The result is ignored, so a missing opening brace does not by itself stop the reading.
    tryChar(p, '{');
    do {
        std::string key;
        std::string value;
        // A list left over from an earlier entry would make a later string entry look like a list,
        // hence a new one each time round.
        std::vector<std::string> list;
        if (parseGlobalMetaData(p, key, value, metadata, list)) {
            if (key == "meta") {
                // The pairs are already in metadata. In a do-while loop, continue jumps to the
                // condition, so the comma after the entry is still consumed.
                continue;
            }
            if (!list.empty()) {
                lists.insert_or_assign(std::move(key), std::move(list));
            } else {
                metadata.insert_or_assign(std::move(key), std::move(value));
            }
        } else if (key == "ui") {
            int current = 0;
            // Reached after the value has failed to read as a string or list; it works only if
            // that attempt left p in front of the '['.
            if (tryChar(p, '[')) {
                parseUI(p, items, current);
            }
        }
    } while (tryChar(p, ','));
    return parseChar(p, '}');
}
