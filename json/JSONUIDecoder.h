// Reads a JSON description back into control items and zones of its own, and replays it to any
// control or metadata visitor in place of the processor that wrote it.
#pragma once

#include "controls/Meta.h"
#include "controls/UI.h"
#include "json/itemInfo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct Soundfile;

// Built once from a text; it never fails, it simply holds what it could read. Its members are for
// reading: the zone arrays are sized once and their addresses stay valid while the decoder lives.
// One thread at a time.
class JSONUIDecoder {
public:
    explicit JSONUIDecoder(const std::string& json);
    virtual ~JSONUIDecoder();
    JSONUIDecoder(const JSONUIDecoder&) = delete;
    JSONUIDecoder& operator=(const JSONUIDecoder&) = delete;

    // The same visitor calls the processor made when the description was written, bound to the
    // decoder's zones; every input zone is set to its initial value, every output zone to its
    // "init" (0 for bargraphs). Numbers are converted in the "C" locale on the calling thread only.
    void buildUserInterface(UI* ui);
    // Every entry of fGlobalMeta, in ascending byte order of the keys.
    void metadata(Meta* m);
    // Every input zone back to its initial value.
    void resetUserInterface();

    static bool isInput(const std::string& type);
    static bool isOutput(const std::string& type);
    static bool isSoundfile(const std::string& type);

    std::string fProcName;
    std::string fProcFile;
    // Every top-level string entry and "meta" entry except the header keys taken out above and below.
    std::map<std::string, std::string> fGlobalMeta;
    std::vector<itemInfo> fItems;
    std::vector<float> fInZones;
    std::vector<float> fOutZones;
    // Null until a sound resource visitor fills them; the resources are not the decoder's.
    std::vector<Soundfile*> fSoundZones;
    std::string fText;
    int fNumIns = -1;
    int fNumOuts = -1;
    int fInZoneCount = 0;
    int fOutZoneCount = 0;
    int fSoundZoneCount = 0;
    std::string fProcVersion;
    std::string fCompileFlags;
    std::vector<std::string> fLibraries;
    std::vector<std::string> fIncludeDirs;
    int fProcSize = -1;
    // Control address to (its "index" value, its zone).
    std::map<std::string, std::pair<int, float*>> fInputPaths;
    std::map<std::string, std::pair<int, float*>> fOutputPaths;
};
