#include "tools/walk/KeyTerminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

KeyTerminal::KeyTerminal() {
    if (tcgetattr(STDIN_FILENO, &fSaved) != 0) {
        return; // not a terminal: bytes come as they are written
    }
    termios keys = fSaved;
    // Ctrl-C still sends SIGINT (ISIG stays), which ends the walk like any stop request.
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    fRestore = tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
}

KeyTerminal::~KeyTerminal() {
    if (fRestore) {
        tcsetattr(STDIN_FILENO, TCSANOW, &fSaved);
    }
}

bool KeyTerminal::read(int timeoutMs, std::string& bytes) {
    bytes.clear();
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&in, 1, timeoutMs);
    if (ready < 0) {
        return errno == EINTR;
    }
    if (ready == 0) {
        return true;
    }
    char buffer[64];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
        bytes.assign(buffer, static_cast<std::size_t>(n));
        return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}
