// Counts what is open against a limit; a slot taken is given back when its holder goes.
// Used on the network thread alone.
#pragma once

#include <cstddef>
#include <memory>

class ConnectionSlots {
public:
    explicit ConnectionSlots(std::size_t limit) : fLimit(limit) {}

    class Slot {
    public:
        explicit Slot(ConnectionSlots& slots) : fSlots(&slots) { ++fSlots->fOpen; }
        ~Slot() { --fSlots->fOpen; }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

    private:
        ConnectionSlots* fSlots;
    };

    // A slot, or none when all are taken.
    std::unique_ptr<Slot> take() { return fOpen < fLimit ? std::make_unique<Slot>(*this) : nullptr; }
    std::size_t open() const { return fOpen; }

private:
    std::size_t fLimit;
    std::size_t fOpen = 0;
};
