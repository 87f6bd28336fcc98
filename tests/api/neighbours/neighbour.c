/* Calls the library's own stop from another file, so the call binds at load time as any such call does. */
void stop(void);
int neighbourStops(void);

int neighbourStopOnce(void) {
    stop();
    return neighbourStops();
}
