#include "sound/DefaultSound.h"

// Defined together so that they are made in this order.
LibsndfileReader reader;
std::vector<std::string> path_name_list;
Soundfile* defaultsound = reader.createSoundfile(path_name_list, kSoundfileMaxChannels);
