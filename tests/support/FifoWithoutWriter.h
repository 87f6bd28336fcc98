// A FIFO that nobody writes to: opening it for reading blocks until a writer comes, which is how a
// named pipe in place of a file hangs a reader that opens before it checks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

class FifoWithoutWriter {
public:
    explicit FifoWithoutWriter(std::filesystem::path path); // makes it
    ~FifoWithoutWriter();                                   // removes it
    FifoWithoutWriter(const FifoWithoutWriter&) = delete;
    FifoWithoutWriter& operator=(const FifoWithoutWriter&) = delete;

    std::string path() const { return fPath.string(); }

    // Runs `read` on a thread of its own; true when it returned within timeoutMs. When it did not,
    // the FIFO gets writers for a moment, so that every blocked opening returns and the thread ends.
    bool returnsPromptly(const std::function<void()>& read, int timeoutMs = 5000) const;

private:
    std::filesystem::path fPath;
};
