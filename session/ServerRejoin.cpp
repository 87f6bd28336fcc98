#include "session/ServerRejoin.h"

#include "audio/PipeWireJack.h"
#include "cli/JackNames.h"
#include "session/ServerQuestion.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace {

// The meter's own ports carry its client name, which the server may give differently next time.
std::vector<std::pair<std::string, std::string>>
renamed(std::vector<std::pair<std::string, std::string>> connections, const std::string& from,
        const std::string& to) {
    if (from == to) {
        return connections;
    }
    const auto rename = [&](std::string& port) {
        if (port.rfind(from + ":", 0) == 0) {
            port = to + port.substr(from.size());
        }
    };
    for (auto& [source, destination] : connections) {
        rename(source);
        rename(destination);
    }
    return connections;
}

} // namespace

ServerRejoin::ServerRejoin(std::optional<std::string> clientName, bool truePeak, bool portLines)
    : fName(std::move(clientName)), fTruePeak(truePeak), fPortLines(portLines),
      fWatchCycles(runsOnPipeWire()) {}

ServerRejoin::~ServerRejoin() {
    if (fClosing && !fClosing->closedWithin(kCloseAtExit)) {
        static_cast<void>(fClosingMeter.release());
    }
}

MeterFacade* ServerRejoin::openMeter(bool joinServer) {
    fServerGone.store(false, std::memory_order_relaxed);
    fDriver = new ConnectionKeepingDriver(joinServer);
    fCyclesSeen = 0;
    fCyclesMoved = Clock::now();
    fQuestion.reset();
    fDriver->setShutdownCallback(serverGone, this);
    fDriver->setPortLines(fPortLines);
    MeterFacade* meter = new MeterFacade(fDriver, fName ? fName->c_str() : nullptr, fTruePeak);
    if (*meter->getClientName()) {
        fName = meter->getClientName();
    }
    return meter;
}

void ServerRejoin::serverGone(const char* /*reason*/, void* self) {
    // JACK's notification thread: only the flag; the owner's thread does the rest.
    static_cast<ServerRejoin*>(self)->fServerGone.store(true, std::memory_order_release);
}

bool ServerRejoin::update(MeterFacade*& meter, Clock::time_point now) {
    if (now < fNextTurn) {
        return false;
    }
    fNextTurn = now + kTurn;
    if (fWatchCycles && !fClosing && meter->isRunning() && goneUnannounced(now)) {
        fDriver->serverGoneUnannounced();
    }
    if (fServerGone.load(std::memory_order_acquire)) {
        std::cout << "The JACK server is gone: waiting for it to come back" << std::endl;
        // The dead client is closed apart; until then a meter without a client takes its place.
        fClosing = std::make_unique<ClientCloser>(fDriver->takeDeadClients());
        fClosingEnds = now + kCloseDeadline;
        fClosingMeter.reset(meter);
        meter = openMeter(false);
        return true;
    }
    if (fClosing && !fClosing->closed()) {
        if (now >= fClosingEnds) {
            std::cerr
                << "domeGauge64: closing the JACK client of the server that went away did not end within "
                << kCloseDeadline.count() << " s: its handle is abandoned, and the meter cannot rejoin "
                << "until it is started again" << std::endl;
            fAbandoned = true;
            fClosing.reset();
            static_cast<void>(fClosingMeter.release());
        }
        return false;
    }
    fClosing.reset();
    fClosingMeter.reset();
    if (fAbandoned) {
        return false;
    }
    if (meter->isRunning()) {
        if (!fPending.empty()) {
            fPending = fDriver->connect(fPending);
        }
        rememberConnections();
        return false;
    } else if (!serverAnswers(probeName())) {
        return false;
    }
    // There is a server to join: a new meter takes the place of the one without a client, and
    // should the server be gone again by then, it is one without a client too.
    delete meter;
    fDriver = nullptr;
    meter = rejoin();
    return true;
}

std::string ServerRejoin::probeName() const {
    return patchbayClientName(fName.value_or(kDefaultClientName), "-probe");
}

bool ServerRejoin::goneUnannounced(Clock::time_point now) {
    if (fQuestion) {
        const std::optional<bool> answered = fQuestion->answer();
        if (!answered) {
            return false; // a stopped daemon answers once it goes on
        }
        fQuestion.reset();
        fCyclesMoved = now; // a server that answers is asked again only after as long again
        return !*answered;
    }
    const std::uint64_t cycles = fDriver->processCycles();
    if (cycles != fCyclesSeen) {
        fCyclesSeen = cycles;
        fCyclesMoved = now;
    } else if (now - fCyclesMoved >= kCyclesStill) {
        fQuestion = std::make_unique<ServerQuestion>(probeName());
    }
    return false;
}

MeterFacade* ServerRejoin::rejoin() {
    const std::string before = fName.value_or("");
    MeterFacade* meter = openMeter();
    if (!meter->start()) {
        return meter;
    }
    fPending = renamed(fRemembered, before, fName.value_or(""));
    std::cout << "Rejoined the JACK server as '" << meter->getClientName() << "': restoring "
              << fPending.size() << " connection" << (fPending.size() == 1 ? "" : "s") << std::endl;
    fPending = fDriver->connect(fPending);
    fRemembered.clear();
    rememberConnections();
    return meter;
}

void ServerRejoin::rememberConnections() {
    // Those not made again yet are still wanted: they stay remembered until their ports are back.
    std::vector<Connection> now = fDriver->connections();
    for (const Connection& pending : fPending) {
        if (std::find(now.begin(), now.end(), pending) == now.end()) {
            now.push_back(pending);
        }
    }
    fRemembered = std::move(now);
}
