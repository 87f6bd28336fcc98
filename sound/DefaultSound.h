// The program-wide sound reader and the silent resource a sound zone gets when its files cannot be
// loaded. Both exist before main and are used on the thread that builds interfaces.
#pragma once

#include "sound/LibsndfileReader.h"
#include "sound/Soundfile.h"

#include <string>
#include <vector>

extern LibsndfileReader reader;
// The empty list defaultsound is built from.
extern std::vector<std::string> path_name_list;
// 256 empty parts on one silent array seen through every channel slot. Never freed: a zone may
// still point to it while the program ends.
extern Soundfile* defaultsound;
