# Shared by scripts/run and scripts/test: installing, building, and the servers they start.
# Everything a script starts is recorded by PID, clients in DG_PIDS and servers in DG_SERVER_PIDS,
# and stopped by dg_stop_started.

DG_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DG_PIDS=()
DG_SERVER_PIDS=()

dg_say() { printf '%s\n' "$*" >&2; }

# Installs the Debian packages that are not installed yet, non-interactively.
dg_install() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    dg_say "Installing: ${missing[*]}"
    # Two runs on a fresh machine (two clones, CI beside a developer) take turns, as the package
    # manager allows one at a time; apt's own timeout covers anyone else holding it.
    (
        flock -w 1200 9 || dg_say "The package lock stayed taken for 20 minutes; trying anyway"
        # jackd2 otherwise asks whether to enable realtime scheduling.
        echo 'jackd2 jackd/tweak_rt_limits boolean false' | "${sudo[@]}" debconf-set-selections
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q -o DPkg::Lock::Timeout=600 </dev/null
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            -o DPkg::Lock::Timeout=600 "${missing[@]}" </dev/null
    ) 9>"${TMPDIR:-/tmp}/domegauge64-install.lock"
}

# dg_npm_tools DIR: the test tools DIR's package-lock.json names, installed into DIR/node_modules
# from npm's registry with the machine's own node and npm (Debian's npm package conflicts with them).
dg_npm_tools() {
    local dir="$DG_ROOT/$1"
    [ -d "$dir/node_modules" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] && return 0
    if ! command -v npm >/dev/null; then
        dg_say "npm is missing: install Node.js (20 or later) with its npm to run the browser tests"
        return 1
    fi
    dg_say "Installing the test tools of $1 with npm"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error </dev/null)
}

# dg_private_shm SCRIPT [ARGS...]: runs SCRIPT (the caller, by its full path) again in a mount
# namespace of its own with an empty /dev/shm. JACK keeps its table of servers (eight a machine),
# its metadata store and its clients' sockets there, the sockets named by client name alone: two
# runs side by side would otherwise fill the table together and meet whenever both open a client of
# the same name, even on servers of different names. Where no namespace can be made, the run goes
# on beside the others.
dg_private_shm() {
    [ -n "${DG_PRIVATE_SHM:-}" ] && return 0
    local unshare=(unshare --mount --propagation private)
    # Without root, a user namespace grants the mount; inside it the run is root in name only.
    [ "$(id -u)" -ne 0 ] && unshare+=(--map-root-user)
    if ! "${unshare[@]}" -- mount -t tmpfs -o mode=1777 domegauge_shm /dev/shm 2>/dev/null; then
        dg_say "note: no private /dev/shm here (no mount namespace); JACK servers of other runs may meet this one"
        return 0
    fi
    export DG_PRIVATE_SHM=1
    exec "${unshare[@]}" -- sh -c 'mount -t tmpfs -o mode=1777 domegauge_shm /dev/shm && exec "$@"' sh "$@"
}

# dg_build DIR [cmake options...]; DG_TARGETS (space-separated) limits what is built, DG_JOBS sets the
# build's parallel jobs (default: the machine's cores).
dg_build() {
    local dir="$1"
    shift
    cmake -S "$DG_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null || return 1
    local targets=()
    [ -n "${DG_TARGETS:-}" ] && read -r -a targets <<<"--target $DG_TARGETS"
    cmake --build "$dir" -j "${DG_JOBS:-$(nproc)}" "${targets[@]}"
}

# dg_jack_answers [NAME]: a server of that name (else the default one) is reachable.
dg_jack_answers() {
    if [ -n "${1:-}" ]; then
        JACK_NO_START_SERVER=1 jack_lsp -s "$1" >/dev/null 2>&1
    else
        JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1
    fi
}

# dg_unique_server_name STEM: STEM, this shell's process id and a random part, so that two runs on
# one machine (two clones, CI beside a developer) never share or break each other's servers.
dg_unique_server_name() {
    printf '%s_%s_%s\n' "$1" "$$" "$RANDOM$RANDOM"
}

# dg_jack_running NAME: a live jackd serves that name (-n NAME).
dg_jack_running() {
    pgrep -x jackd -a | grep -Eq -- "(-n|--name) $1( |\$)"
}

# dg_start_jack NAME LOG: a dummy-backend server without realtime under a private name. It runs in a
# session of its own, so that a Ctrl-C in the terminal reaches the clients first and never the server:
# the script stops it after them (dg_stop_started).
dg_start_jack() {
    local name="$1" log="$2"
    # A jackd that died uncleanly leaves segments that make a new server of that name fail; those of a
    # live server are never touched.
    if ! dg_jack_running "$name"; then
        rm -f /dev/shm/jack_"$name"_* /dev/shm/jack_sem.*_"$name"_*
    fi
    setsid jackd -r -n "$name" -d dummy -r 48000 -p 256 -C 2 -P 2 >"$log" 2>&1 </dev/null &
    local pid=$!
    DG_SERVER_PIDS+=("$pid")
    local i
    for i in $(seq 500); do
        dg_jack_answers "$name" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    if grep -q "Too many servers already active" "$log"; then
        # JACK's table of eight servers a machine is full, also of servers that died uncleanly.
        dg_say "The JACK server '$name' did not start: Too many servers already active (JACK allows" \
            "eight on a machine; stop one, see them with: pgrep -a jackd)"
    else
        dg_say "The JACK server '$name' did not start; see $log"
    fi
    return 1
}

# dg_start_xvfb LOG: a virtual display; sets DISPLAY. -noreset keeps it accepting connections between
# two clients (it would otherwise reset each time its last client leaves). As large as a usual
# front-of-house screen, so that an enlarged or full-screen window lies on it whole.
dg_start_xvfb() {
    local log="$1" fifo
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" 2>"$log" </dev/null &
    DG_SERVER_PIDS+=("$!")
    local display
    if ! read -r -t 10 display <"$fifo"; then
        rm -f "$fifo"
        dg_say "Xvfb did not start; see $log"
        return 1
    fi
    rm -f "$fifo"
    export DISPLAY=":$display"
}

# dg_stop_pids PID...: asks each to end, then waits for all of them.
dg_stop_pids() {
    local pid
    for pid in "$@"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "$@"; do
        # jackd often ends with SIGPIPE while a client is attached; its status says nothing.
        wait "$pid" 2>/dev/null || true
    done
}

# Clients first and waited for, then the servers they use: a server stopped under its clients makes
# them report broken sockets and leaves their semaphores behind.
dg_stop_started() {
    dg_stop_pids "${DG_PIDS[@]}"
    DG_PIDS=()
    dg_stop_pids "${DG_SERVER_PIDS[@]}"
    DG_SERVER_PIDS=()
}
