// Watches a JACK server's xruns for a test that cannot open a client on that server itself (a
// process talks to one server): prints "ready" once its client is active, then "xrun" for each one
// the server reports, until it is asked to end. Usage: test_xrun_watch CLIENT_NAME
#include <jack/jack.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Called on the client's notification thread: one write, no stdio lock shared with main.
int onXrun(void* /*arg*/) {
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, "xrun\n", 5);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: test_xrun_watch CLIENT_NAME\n", stderr);
        return 2;
    }
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    // Blocked before libjack starts its threads, so that only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, nullptr);
    if (!client) {
        std::fputs("test_xrun_watch: no JACK server\n", stderr);
        return 1;
    }
    jack_set_xrun_callback(client, onXrun, nullptr);
    if (jack_activate(client) != 0) {
        jack_client_close(client);
        return 1;
    }
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, "ready\n", 6);
    int received = 0;
    sigwait(&stops, &received);
    jack_client_close(client);
    return 0;
}
