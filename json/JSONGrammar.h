// The grammar of a JSON description, read with the reading primitives. Each function reads one
// construct at the read position, advances past what it read, and tells whether it read it all.
#pragma once

#include "json/itemInfo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Groups nested deeper than this are not read: hostile text cannot exhaust the stack.
constexpr int kMaxGroupDepth = 256;

// : [ { "key": "value" }, ... ] into metadata, a later key replacing an earlier one. An entry of
// another shape sets nothing and the list goes on only if a comma follows it.
bool parseMetaData(const char*& p, std::map<std::string, std::string>& metadata);
// The same list, every entry appended in order.
bool parseItemMetaData(const char*& p, std::vector<std::pair<std::string, std::string>>& metadata);

// One top-level entry: "meta" goes straight into metadata; any other key takes a double-quoted
// value, or a list of double-quoted strings. False when the value is neither.
bool parseGlobalMetaData(const char*& p, std::string& key, std::string& value,
                         std::map<std::string, std::string>& metadata, std::vector<std::string>& list);

// One item object with everything nested in it, appended to items in document order with a
// "close" item after each group's children. current is the index of the item that the keys being
// read apply to; keys that come before any "type" apply to nothing and are ignored. A group's
// keys must come before its "items", and any key whose value is not read ends the item as failed,
// and with it every enclosing item.
bool parseUI(const char*& p, std::vector<itemInfo>& items, int& current);

// A whole description: string entries into metadata, list entries into lists, and the first
// object of the "ui" list into items. Stops at the first entry it cannot read; what was read stays.
bool parseJson(const char*& p, std::map<std::string, std::string>& metadata,
               std::map<std::string, std::vector<std::string>>& lists, std::vector<itemInfo>& items);
