#include "FifoWithoutWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

FifoWithoutWriter::FifoWithoutWriter(std::filesystem::path path) : fPath(std::move(path)) {
    mkfifo(fPath.c_str(), 0600);
}

FifoWithoutWriter::~FifoWithoutWriter() {
    std::filesystem::remove(fPath);
}

bool FifoWithoutWriter::returnsPromptly(const std::function<void()>& read, int timeoutMs) const {
    std::future<void> reading = std::async(std::launch::async, read);
    if (reading.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready) {
        return true;
    }
    // A writer that comes and goes releases each blocked opening; it fails harmlessly while no
    // reader waits, and a reader may open the FIFO more than once.
    do {
        const int writer = ::open(fPath.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
    } while (reading.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
    return false;
}
