#include "json/CLocale.h"

locale_t classicLocale() {
    // Never freed: threads may still hold it while static objects are destroyed at exit.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}
