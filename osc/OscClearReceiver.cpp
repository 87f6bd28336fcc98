/*
 * Binds a UDP socket and serves it from one thread that waits on two descriptors at once, the
 * socket and an eventfd. Each packet goes through clearMessage, and what it asks for is handed to
 * the latch clears or, when it asks nothing, adds to the ignored count. stop() writes to the
 * eventfd, joins the thread and only then reads that count, so the count needs no lock.
 */
#include "osc/OscClearReceiver.h"

#include "osc/ClearMessage.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

OscClearReceiver::OscClearReceiver(const std::string& host, unsigned short port, const std::string& name,
                                   LatchClears& clears)
    : fPath("/" + name + "/clear"), fClears(clears) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    // Only numeric addresses pass, so no name lookup can delay the start; a host name ends in the
    // exception below.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
        throw std::runtime_error(std::string("cannot listen on ") + host + ": " + gai_strerror(error));
    }
    fSocket = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, 0);
    const bool bound = fSocket >= 0 && bind(fSocket, found->ai_addr, found->ai_addrlen) == 0;
    // Kept here because freeing the list may change errno before the error text is built.
    const int bindError = errno;
    freeaddrinfo(found);
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (!bound || getsockname(fSocket, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        if (fSocket >= 0) {
            close(fSocket);
        }
        throw std::runtime_error("cannot listen on " + host + ":" + service + ": " +
                                 std::strerror(bindError));
    }
    // Asked of the socket, not copied from the argument, since with port 0 the system picks the
    // number.
    fPort = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    fWake = eventfd(0, EFD_CLOEXEC);
    // Started last, because run() uses both descriptors from its first step.
    fThread = std::thread([this] { run(); });
}

OscClearReceiver::~OscClearReceiver() {
    stop();
    close(fWake);
    close(fSocket);
}

std::uint64_t OscClearReceiver::stop() {
    if (fThread.joinable()) {
        // Nothing reads the eventfd, so it stays readable and a wake written before the thread
        // reaches poll() is not lost.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(fWake, &one, sizeof one);
        fThread.join();
    }
    return fIgnored;
}

void OscClearReceiver::run() {
    // The largest UDP payload: a longer packet would be cut short, and then read as malformed.
    std::array<unsigned char, 65536> packet;
    std::array<pollfd, 2> waits = {pollfd{fSocket, POLLIN, 0}, pollfd{fWake, POLLIN, 0}};
    for (;;) {
        if (poll(waits.data(), waits.size(), -1) < 0) {
            continue; // interrupted
        }
        if (waits[1].revents != 0) {
            return;
        }
        // A datagram that poll() announced can still be dropped, for a bad checksum for instance;
        // a blocking recv() would then wait where the wake cannot reach it.
        const ssize_t size = recv(fSocket, packet.data(), packet.size(), MSG_DONTWAIT);
        if (size < 0) {
            continue;
        }
        const auto asked = clearMessage(fPath, packet.data(), static_cast<std::size_t>(size));
        if (!asked) {
            ++fIgnored;
        } else if (asked->every) {
            fClears.clearAll();
        } else {
            fClears.clear(asked->channel);
        }
    }
}
