/* Another project's library with an internal function that happens to share a flat function's name. */
static int stops;

void stop(void) {
    ++stops;
}

int neighbourStops(void) {
    return stops;
}
