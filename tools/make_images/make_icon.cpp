// Writes the program's desktop icon: make_icon FILE.png
#include "painting/AppIcon.h"

#include <iostream>

// Exits with 2 for wrong usage and 1 when the picture cannot be written, so a build step can tell
// them apart.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon FILE.png\n";
        return 2;
    }
    if (!makeAppIcon().toImage(false).saveToFile(argv[1])) {
        std::cerr << "make_icon: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
