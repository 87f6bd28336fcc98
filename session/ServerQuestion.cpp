#include "session/ServerQuestion.h"

#include <jack/jack.h>

namespace {

void silent(const char* /*message*/) {}

} // namespace

bool serverAnswers(const std::string& probeName) {
    // Asked every turn while the server is away: libjack's complaints about a missing server would
    // fill the terminal, so they are silenced for the question and restored after it. Never asked
    // on two threads at once: the rejoin asks apart only while joined, and on its loop only while
    // away.
    jack_set_error_function(silent);
    jack_client_t* probe = jack_client_open(probeName.c_str(), JackNoStartServer, nullptr);
    jack_set_error_function(nullptr);
    if (!probe) {
        return false;
    }
    jack_client_close(probe);
    return true;
}

ServerQuestion::ServerQuestion(const std::string& probeName)
    : fThread([answer = fAnswer, probeName] {
          answer->store(serverAnswers(probeName) ? kYes : kNo, std::memory_order_release);
      }) {}

ServerQuestion::~ServerQuestion() {
    if (answer()) {
        fThread.join();
    } else {
        fThread.detach();
    }
}

std::optional<bool> ServerQuestion::answer() const {
    const int now = fAnswer->load(std::memory_order_acquire);
    return now == kWaiting ? std::nullopt : std::optional<bool>(now == kYes);
}
