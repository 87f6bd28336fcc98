// Any arguments, one a line, as the walk's command line: a run, help or one failure line, never a
// crash, and a port pattern it accepts compiles and matches in bounded time and memory.
#include "fuzz/CommandLineInput.h"
#include "tools/walk/WalkOptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WalkCommand command = parseWalkOptions(argumentLines(data, size));
    if (command.action == WalkCommand::Action::fail && !isOneLine(command.message)) {
        __builtin_trap();
    }
    if (command.action == WalkCommand::Action::run && command.options.ports &&
        !compilesAndMatches(*command.options.ports)) {
        __builtin_trap();
    }
    return 0;
}
