/*
 * Turns a processor's visit into text in two growing streams, one for the "ui" array and one for
 * the "meta" array. JSON then closes both and joins them behind the top-level values. Each item
 * writes the pending separator before itself and leaves a comma for its next sibling, while fDepth
 * carries the indentation from call to call. Per-control metadata waits in fItemMeta until a group
 * or control writes it out. Call init before the visit, since it empties both streams, and JSON
 * after it.
 */
#include "json/JSONUIAux.h"

#include "json/JSONEscape.h"

#include <locale>

template <typename REAL>
JSONUIAux<REAL>::JSONUIAux(int inputs, int outputs) {
    // Opens both arrays with blank top-level values, so a visit can start even if init is never
    // called again.
    init("", "", inputs, outputs, "", "", "", "", {}, {}, "", {});
}

template <typename REAL>
JSONUIAux<REAL>::JSONUIAux() : JSONUIAux(-1, -1) {}

template <typename REAL>
JSONUIAux<REAL>::~JSONUIAux() = default;

template <typename REAL>
void JSONUIAux<REAL>::init(const std::string& name, const std::string& filename, int inputs, int outputs,
                           const std::string& sha_key, const std::string& code, const std::string& version,
                           const std::string& compile_options, const std::vector<std::string>& library_list,
                           const std::vector<std::string>& include_pathnames, const std::string& size,
                           const std::map<std::string, int>& path_table) {
    // The array keys sit at depth 1 and their entries at depth 2, which is where the visit begins.
    // The finished document, the queued item metadata and the open group labels are not reset
    // here.
    fDepth = 1;
    fMetaText.str("");
    writeArrayOpener(fMetaText, fDepth, "meta");
    // A space means that nothing has been written to the array yet. The first entry therefore gets
    // no comma, and JSON uses the same mark to leave out an empty "meta" array.
    fMetaSeparator = ' ';
    fUIText.str("");
    writeArrayOpener(fUIText, fDepth, "ui");
    fUISeparator = ' ';
    fDepth = 2;

    fName = name;
    fFileName = filename;
    fInputs = inputs;
    fOutputs = outputs;
    fSHAKey = sha_key;
    fCode = code;
    fVersion = version;
    fCompileOptions = compile_options;
    fLibraryList = library_list;
    fIncludePathnames = include_pathnames;
    fSize = size;
    fPathTable = path_table;
}

// ---- groups

template <typename REAL>
void JSONUIAux<REAL>::openGenericGroup(const char* label, const char* name) {
    // closeBox removes this label again, so with paired calls the list holds just the groups now
    // open.
    fGroupLabels.emplace_back(label);
    fUIText << fUISeparator;
    tab(fDepth, fUIText);
    fUIText << '{';
    // A group opened at depth 2 puts its brace at 2, its keys at 3 and its children at 4. closeBox
    // steps back the same way, to 3 for the bracket and 2 for the brace.
    fDepth += 1;
    writeKey(fUIText, fDepth, "type", name, true);
    writeKey(fUIText, fDepth, "label", label, true);
    // The comma is always right here because "items" follows, even for a group without children.
    addMeta(fDepth + 1, true);
    writeArrayOpener(fUIText, fDepth, "items");
    fUISeparator = ' ';
    fDepth += 1;
}

template <typename REAL>
void JSONUIAux<REAL>::openTabBox(const char* label) {
    openGenericGroup(label, "tgroup");
}

template <typename REAL>
void JSONUIAux<REAL>::openHorizontalBox(const char* label) {
    openGenericGroup(label, "hgroup");
}

template <typename REAL>
void JSONUIAux<REAL>::openVerticalBox(const char* label) {
    openGenericGroup(label, "vgroup");
}

// Must pair with an earlier open call, since fDepth drops by two whether or not a label was there
// to remove.
template <typename REAL>
void JSONUIAux<REAL>::closeBox() {
    if (!fGroupLabels.empty()) {
        fGroupLabels.pop_back();
    }
    fDepth -= 1;
    tab(fDepth, fUIText);
    fUIText << ']';
    fDepth -= 1;
    tab(fDepth, fUIText);
    fUIText << '}';
    // An empty group leaves the separator as a space, so without this line its next sibling would
    // follow without a comma.
    fUISeparator = ',';
}

// ---- items

template <typename REAL>
void JSONUIAux<REAL>::addGenericButton(const char* label, const char* name) {
    // No keys follow those of beginControl, so it must end its last one without a comma.
    beginControl(name, label, false);
    endItem();
}

// The zone goes unused, as in the other controls below: the text describes the control, not its
// present value.
template <typename REAL>
void JSONUIAux<REAL>::addButton(const char* label, float*) {
    addGenericButton(label, "button");
}

template <typename REAL>
void JSONUIAux<REAL>::addCheckButton(const char* label, float*) {
    addGenericButton(label, "checkbox");
}

template <typename REAL>
void JSONUIAux<REAL>::addGenericEntry(const char* label, const char* name, REAL init, REAL min, REAL max,
                                      REAL step) {
    beginControl(name, label, true);
    writeKey(fUIText, fDepth + 1, "init", number(init), true);
    writeKey(fUIText, fDepth + 1, "min", number(min), true);
    writeKey(fUIText, fDepth + 1, "max", number(max), true);
    // The last key of the object, hence no comma; beginControl was told that more keys would
    // follow, so its own last key has one.
    writeKey(fUIText, fDepth + 1, "step", number(step), false);
    endItem();
}

template <typename REAL>
void JSONUIAux<REAL>::addVerticalSlider(const char* label, float*, float init, float min, float max,
                                        float step) {
    addGenericEntry(label, "vslider", init, min, max, step);
}

template <typename REAL>
void JSONUIAux<REAL>::addHorizontalSlider(const char* label, float*, float init, float min, float max,
                                          float step) {
    addGenericEntry(label, "hslider", init, min, max, step);
}

template <typename REAL>
void JSONUIAux<REAL>::addNumEntry(const char* label, float*, float init, float min, float max, float step) {
    addGenericEntry(label, "nentry", init, min, max, step);
}

// There is no "init" or "step" in this shape, so "max" is the key that ends the object.
template <typename REAL>
void JSONUIAux<REAL>::addGenericBargraph(const char* label, const char* name, REAL min, REAL max) {
    beginControl(name, label, true);
    writeKey(fUIText, fDepth + 1, "min", number(min), true);
    writeKey(fUIText, fDepth + 1, "max", number(max), false);
    endItem();
}

template <typename REAL>
void JSONUIAux<REAL>::addHorizontalBargraph(const char* label, float*, float min, float max) {
    addGenericBargraph(label, "hbargraph", min, max);
}

template <typename REAL>
void JSONUIAux<REAL>::addVerticalBargraph(const char* label, float*, float min, float max) {
    addGenericBargraph(label, "vbargraph", min, max);
}

template <typename REAL>
void JSONUIAux<REAL>::addSoundfile(const char* label, const char* url, Soundfile**) {
    const std::string address = buildPath(label);
    // Uses beginItem directly, as "url" goes ahead of the address and the metadata queue must stay
    // untouched.
    beginItem("soundfile", label);
    writeKey(fUIText, fDepth + 1, "url", url, true);
    writeKey(fUIText, fDepth + 1, "address", address, !fPathTable.empty());
    if (!fPathTable.empty()) {
        writeKey(fUIText, fDepth + 1, "index", getAddressIndex(address), false);
    }
    endItem();
}

// ---- metadata

template <typename REAL>
void JSONUIAux<REAL>::declare(float*, const char* key, const char* value) {
    // The zone is not recorded, so only call order ties metadata to a control: declare it just
    // before the control or group it belongs to.
    fItemMeta.emplace_back(key, value);
}

template <typename REAL>
void JSONUIAux<REAL>::declare(const char* key, const char* value) {
    fMetaText << fMetaSeparator;
    const std::string k = key;
    // A value already given to init wins as well: with "osc" from init, a declared "name" of
    // "lead" leaves the top level at "osc". The pair still goes into the "meta" array, as does
    // every repeat.
    if (k == "name" && fName.empty()) {
        fName = value;
    } else if (k == "filename" && fFileName.empty()) {
        fFileName = value;
    }
    tab(fDepth, fMetaText);
    writeMetaEntry(fMetaText, k, value);
    fMetaSeparator = ',';
}

template <typename REAL>
void JSONUIAux<REAL>::addMeta(int depth, bool comma) {
    // Writing nothing is safe for the commas only because beginControl has already counted the
    // queue as empty.
    if (fItemMeta.empty()) {
        return;
    }
    writeArrayOpener(fUIText, depth, "meta");
    for (std::size_t i = 0; i < fItemMeta.size(); ++i) {
        if (i > 0) {
            fUIText << ',';
        }
        tab(depth + 1, fUIText);
        writeMetaEntry(fUIText, fItemMeta[i].first, fItemMeta[i].second);
    }
    tab(depth, fUIText);
    fUIText << (comma ? "]," : "]");
    // Without this the next control would repeat the same metadata.
    fItemMeta.clear();
}

// ---- the document

template <typename REAL>
std::string JSONUIAux<REAL>::JSON(bool flat) {
    // fDocument is written only here, so a non-empty one means the arrays are already closed.
    if (fDocument.tellp() == 0) {
        fDepth = 0;
        fDocument << '{';
        fDepth = 1;
        // The name and filename are written even when empty; the optional values after them appear
        // only when set.
        writeKey(fDocument, fDepth, "name", fName, true);
        writeKey(fDocument, fDepth, "filename", fFileName, true);
        if (!fVersion.empty()) {
            writeKey(fDocument, fDepth, "version", fVersion, true);
        }
        if (!fCompileOptions.empty()) {
            writeKey(fDocument, fDepth, "compile_options", fCompileOptions, true);
        }
        if (!fLibraryList.empty()) {
            writeArrayOpener(fDocument, fDepth, "library_list");
            writeStringList(fDocument, fLibraryList);
        }
        if (!fIncludePathnames.empty()) {
            writeArrayOpener(fDocument, fDepth, "include_pathnames");
            writeStringList(fDocument, fIncludePathnames);
        }
        if (!fSize.empty()) {
            writeKey(fDocument, fDepth, "size", fSize, true);
        }
        if (!fSHAKey.empty()) {
            writeKey(fDocument, fDepth, "sha_key", fSHAKey, true);
        }
        if (!fCode.empty()) {
            writeKey(fDocument, fDepth, "code", fCode, true);
        }
        // The counts go through writeKey like any other value, so they appear as quoted strings:
        // two inputs give "inputs": "2".
        writeKey(fDocument, fDepth, "inputs", std::to_string(fInputs), true);
        writeKey(fDocument, fDepth, "outputs", std::to_string(fOutputs), true);

        // The closing brackets are added to the streams themselves, so this must run only once per
        // document. The "meta" array ends in a comma because "ui" always follows it.
        tab(1, fMetaText);
        fMetaText << "],";
        tab(1, fUIText);
        fUIText << ']';
        fDepth = 0;
        if (fMetaSeparator == ',') {
            fDocument << fMetaText.str();
        }
        fDocument << fUIText.str();
        tab(0, fDocument);
        fDocument << '}';
    }
    // The indented form is what is kept, and the flat one is derived on request, so both can be
    // asked for in either order.
    return flat ? flatten(fDocument.str()) : fDocument.str();
}

template <typename REAL>
void JSONUIAux<REAL>::tab(int n, std::ostream& out) const {
    out << '\n';
    for (int i = 0; i < n; ++i) {
        out << '\t';
    }
}

template <typename REAL>
std::string JSONUIAux<REAL>::getAddressIndex(const std::string& address) const {
    const auto it = fPathTable.find(address);
    return it == fPathTable.end() ? "-1" : std::to_string(it->second);
}

// Dropping every tab and line feed removes layout only: those inside strings were already turned
// into two-character escapes by escapeJSON.
template <typename REAL>
std::string JSONUIAux<REAL>::flatten(const std::string& text) {
    std::string flat;
    flat.reserve(text.size());
    for (const char c : text) {
        if (c == '\t' || c == '\n') {
            continue;
        }
        if (c == '\'') {
            flat += '\\';
        }
        flat += c;
    }
    return flat;
}

// ---- text pieces

template <typename REAL>
void JSONUIAux<REAL>::writeKey(std::ostream& out, int depth, const char* key, const std::string& value,
                               bool comma) const {
    tab(depth, out);
    out << '"' << key << "\": \"" << escapeJSON(value) << '"';
    if (comma) {
        out << ',';
    }
}

template <typename REAL>
void JSONUIAux<REAL>::writeArrayOpener(std::ostream& out, int depth, const char* key) const {
    tab(depth, out);
    out << '"' << key << "\": [";
}

// Ends with a comma after the bracket, so another key has to follow; in JSON the input and output
// counts do.
template <typename REAL>
void JSONUIAux<REAL>::writeStringList(std::ostream& out, const std::vector<std::string>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out << ',';
        }
        out << '"' << escapeJSON(list[i]) << '"';
    }
    out << "],";
}

template <typename REAL>
void JSONUIAux<REAL>::writeMetaEntry(std::ostream& out, const std::string& key, const std::string& value) {
    out << "{ \"" << escapeJSON(key) << "\": \"" << escapeJSON(value) << "\" }";
}

template <typename REAL>
std::string JSONUIAux<REAL>::number(REAL value) {
    // A default stream, but with the classic locale so that the decimal point is always '.'.
    std::ostringstream text;
    // The stream keeps its default precision of six significant digits: 0.1f gives 0.1, while
    // 1234567 gives 1.23457e+06.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

// Leaves the object open and ends on a comma, so the caller must write at least one more key and
// then call endItem. fDepth stays at the brace's level, which is why keys use fDepth + 1.
template <typename REAL>
void JSONUIAux<REAL>::beginItem(const char* name, const char* label) {
    fUIText << fUISeparator;
    tab(fDepth, fUIText);
    fUIText << '{';
    writeKey(fUIText, fDepth + 1, "type", name, true);
    writeKey(fUIText, fDepth + 1, "label", label, true);
}

template <typename REAL>
void JSONUIAux<REAL>::beginControl(const char* name, const char* label, bool more) {
    const std::string address = buildPath(label);
    const bool hasIndex = !fPathTable.empty();
    // Taken before anything is written, because the comma after the address depends on it and
    // addMeta later empties the queue.
    const bool hasMeta = !fItemMeta.empty();
    beginItem(name, label);
    // The last key written goes without a comma; more says whether the caller writes keys after these.
    writeKey(fUIText, fDepth + 1, "address", address, hasIndex || hasMeta || more);
    if (hasIndex) {
        writeKey(fUIText, fDepth + 1, "index", getAddressIndex(address), hasMeta || more);
    }
    addMeta(fDepth + 1, more);
}

template <typename REAL>
void JSONUIAux<REAL>::endItem() {
    tab(fDepth, fUIText);
    fUIText << '}';
    fUISeparator = ',';
}

// The member definitions are in this source file, so another REAL would need its own instantiation
// here to link.
template class JSONUIAux<float>;
