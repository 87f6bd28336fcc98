// Writes what a processor tells its visitors (controls, per-control and processor-wide metadata)
// as one JSON description text.
#pragma once

#include "controls/Meta.h"
#include "controls/PathBuilder.h"
#include "controls/UI.h"

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// REAL is the type in which control numbers are written; only the float form is built.
// Every string goes out as a JSON string, so any label or metadata text gives valid JSON.
// A writer is visited, then asked for its text; later calls of JSON return that same text.
template <typename REAL>
class JSONUIAux : public PathBuilder, public Meta, public UI {
public:
    JSONUIAux(int inputs, int outputs);
    JSONUIAux();
    ~JSONUIAux() override;

    // The specific operations reach these through virtual dispatch, so a derived writer reshapes
    // every group or item of one shape by overriding one of them.
    virtual void openGenericGroup(const char* label, const char* name);
    void openTabBox(const char* label) override;
    void openHorizontalBox(const char* label) override;
    void openVerticalBox(const char* label) override;
    void closeBox() override;

    virtual void addGenericButton(const char* label, const char* name);
    void addButton(const char* label, float* zone) override;
    void addCheckButton(const char* label, float* zone) override;

    virtual void addGenericEntry(const char* label, const char* name, REAL init, REAL min, REAL max,
                                 REAL step);
    void addVerticalSlider(const char* label, float* zone, float init, float min, float max,
                           float step) override;
    void addHorizontalSlider(const char* label, float* zone, float init, float min, float max,
                             float step) override;
    void addNumEntry(const char* label, float* zone, float init, float min, float max, float step) override;

    virtual void addGenericBargraph(const char* label, const char* name, REAL min, REAL max);
    void addHorizontalBargraph(const char* label, float* zone, float min, float max) override;
    void addVerticalBargraph(const char* label, float* zone, float min, float max) override;

    // Writes no metadata: what was declared before a sound item waits for the next group or control.
    void addSoundfile(const char* label, const char* url, Soundfile** zone) override;

    void declare(float* zone, const char* key, const char* value) override;
    // Processor-wide; the first "name" and the first "filename" also become the top-level values.
    void declare(const char* key, const char* value) override;

    // Stores the top-level values and the path table, then starts the "meta" and "ui" arrays afresh.
    // A non-empty path table gives every item an "index" (-1 for an address it lacks).
    void init(const std::string& name, const std::string& filename, int inputs, int outputs,
              const std::string& sha_key, const std::string& code, const std::string& version,
              const std::string& compile_options, const std::vector<std::string>& library_list,
              const std::vector<std::string>& include_pathnames, const std::string& size,
              const std::map<std::string, int>& path_table);

    // The document, indented (false) or flat (true). The first call closes the arrays and builds the
    // document; later calls return that document again, ignoring visits made after the first call.
    std::string JSON(bool flat = false);

protected:
    // A line feed, then n tabs.
    void tab(int n, std::ostream& out) const;
    // Writes the queued item metadata as a "meta" array at depth, then empties the queue.
    void addMeta(int depth, bool comma);
    std::string getAddressIndex(const std::string& address) const;
    // Tabs and line feeds removed, apostrophes preceded by a backslash.
    static std::string flatten(const std::string& text);

    std::ostringstream fDocument;
    std::ostringstream fUIText;
    std::ostringstream fMetaText;
    std::vector<std::pair<std::string, std::string>> fItemMeta;
    std::string fVersion;
    std::string fCompileOptions;
    std::vector<std::string> fLibraryList;
    std::vector<std::string> fIncludePathnames;
    std::string fName;
    std::string fFileName;
    std::string fCode;
    std::string fSHAKey;
    std::string fSize;
    std::map<std::string, int> fPathTable;
    char fUISeparator = ' ';
    char fMetaSeparator = ' ';
    int fDepth = 0;
    int fInputs = -1;
    int fOutputs = -1;

private:
    void writeKey(std::ostream& out, int depth, const char* key, const std::string& value, bool comma) const;
    void writeArrayOpener(std::ostream& out, int depth, const char* key) const;
    static void writeStringList(std::ostream& out, const std::vector<std::string>& list);
    static void writeMetaEntry(std::ostream& out, const std::string& key, const std::string& value);
    static std::string number(REAL value);
    void beginItem(const char* name, const char* label);
    // beginItem, then the control's address, its index when there is a path table, and its metadata.
    void beginControl(const char* name, const char* label, bool more);
    void endItem();
};
