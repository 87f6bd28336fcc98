// The "C" locale as an object of its own, so that numbers are read and written with a full stop
// whatever locale the process or any other thread has chosen.
#pragma once

#include <clocale>
#include <locale.h>

// Made on first use and kept for the life of the process; safe to use from any thread.
locale_t classicLocale();

// Switches the calling thread (only) to the "C" locale for the guard's lifetime, then back to the
// thread's previous locale. The process locale and other threads never see the change.
class ScopedClassicLocale {
public:
    ScopedClassicLocale() : fPrevious(uselocale(classicLocale())) {}
    ~ScopedClassicLocale() { uselocale(fPrevious); }
    ScopedClassicLocale(const ScopedClassicLocale&) = delete;
    ScopedClassicLocale& operator=(const ScopedClassicLocale&) = delete;

private:
    locale_t fPrevious;
};
