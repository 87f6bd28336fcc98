// Any arguments, one a line, as the meter's command line: a run, help or one failure line, never
// a crash, and a port pattern it accepts compiles and matches in bounded time and memory.
#include "app/AppOptions.h"
#include "fuzz/CommandLineInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AppCommand command = parseAppOptions(argumentLines(data, size));
    if (command.action == AppCommand::Action::fail && !isOneLine(command.message)) {
        __builtin_trap();
    }
    if (command.action == AppCommand::Action::run && command.options.connect &&
        !compilesAndMatches(*command.options.connect)) {
        __builtin_trap();
    }
    return 0;
}
