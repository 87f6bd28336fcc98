/*
 * Brings up the network views that the options ask for and passes them the meter's state turn by
 * turn. Starting goes in a fixed order, web server, OSC sender, then OSC receiver, and the first
 * failure gives up the whole set. The web server and the sender are both given the one exchange
 * that publish() fills, so the reading loop hands over a snapshot without calling either of them.
 * Clears travel the other way, from the network straight into the caller's LatchClears. The
 * helpers before start() prepare what the web view needs: the speakers' places, the pictures and
 * the addresses to open.
 */
#include "app/RemoteViews.h"

#include "dome/MeterLayout.h"
#include "osc/OscAddress.h"
#include "osc/OscClearReceiver.h"
#include "osc/OscSender.h"
#include "painting/LayoutPlan.h"
#include "processing/MeterKernels.h"
#include "qr/QrCode.h"
#include "qr/TerminalQrCode.h"
#include "web/WebServer.h"

#include <ifaddrs.h>
#include <netdb.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

// The picture as a PNG file's bytes; empty when it cannot be written. The graphics library writes
// PNG only to files, so it goes through a temporary one.
std::string pngOf(const Canvas& canvas, bool dither) {
    // mkstemps replaces the six X's in place, so path then names the file really created. The 4 is
    // the length of ".png", which has to stay at the end, after the X's.
    std::string path = (std::filesystem::temp_directory_path() / "domeGauge64-view-XXXXXX.png").string();
    const int file = mkstemps(path.data(), 4);
    if (file < 0) {
        return {};
    }
    // Only the unique name is needed: the picture is written and read back through the path, so
    // the descriptor would otherwise leak.
    close(file);
    std::string bytes;
    if (canvas.toImage(dither).saveToFile(path)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The error_code form does not throw when the file cannot be removed, so bytes already read
    // are still returned.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return bytes;
}

// The speakers where the window shows them; a layout's plan and numbers painted as the window
// paints them.
ViewLayout windowLayout(const MeterPlacement& placement) {
    ViewLayout layout{kWindowWidth, kWindowHeight, {}, {}, {}};
    // An input without a speaker is skipped, so a place in the list is not an input's index. Each
    // entry therefore carries its index n beside the number shown to people.
    for (std::size_t n = 0; n < MeterPlacement::kInputs; ++n) {
        if (const auto& meter = placement[n]) {
            layout.speakers.push_back(
                {static_cast<int>(n), std::to_string(meter->number), meter->at.x, meter->at.y});
        }
    }
    // Without a layout both pictures stay empty. Only the plan is dithered, not the labels.
    if (placement.layout()) {
        layout.backgroundPng = pngOf(paintLayoutPlan(*placement.layout()), true);
        layout.labelsPng = pngOf(paintLayoutLabels(*placement.layout()), false);
    }
    return layout;
}

std::string urlHost(const boost::asio::ip::address& address) {
    return address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
}

// A server on every address is reached through each of the machine's own: list those to open.
std::vector<std::string> hostsToOpen(const boost::asio::ip::address& listening) {
    if (!listening.is_unspecified()) {
        return {urlHost(listening)};
    }
    std::vector<std::string> hosts;
    ifaddrs* interfaces = nullptr;
    // If the interfaces cannot be listed, the unspecified address itself is returned, so that the
    // caller still has a line to print.
    if (getifaddrs(&interfaces) != 0) {
        return {urlHost(listening)};
    }
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6) ||
            (listening.is_v4() && i->ifa_addr->sa_family != AF_INET)) {
            continue;
        }
        char name[NI_MAXHOST];
        // getnameinfo wants the length that belongs to the address family. NI_NUMERICHOST makes it
        // write digits instead of looking up a name, so nothing here waits on DNS.
        const socklen_t size = i->ifa_addr->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        if (getnameinfo(i->ifa_addr, size, name, sizeof name, nullptr, 0, NI_NUMERICHOST) == 0) {
            boost::system::error_code error;
            const auto address = boost::asio::ip::make_address(name, error);
            // Link-local IPv6 addresses are left out because they mean something only together
            // with an interface. Loopback ones stay in, which is why urlForPhones() has to pass
            // over them.
            if (!error && !address.is_unspecified() &&
                !(address.is_v6() && address.to_v6().is_link_local())) {
                hosts.push_back(urlHost(address));
            }
        }
    }
    freeifaddrs(interfaces);
    return hosts;
}

// A phone cannot reach this machine's loopback address: the code shows the first other one.
std::string urlForPhones(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. When
        // each URL is a loopback one, the first is returned after all.
        if (url.rfind("http://127.", 0) != 0 && url.rfind("http://[::1]", 0) != 0) {
            return url;
        }
    }
    return urls.empty() ? std::string() : urls.front();
}

// What the views are told while the meter has heard nothing: the floor, and no over. A channel
// without a speaker (NaN) stays without a level.
LevelSnapshot silence(bool running, const std::array<float, 64>& levelsDb) {
    LevelSnapshot snapshot;
    snapshot.running = running;
    for (std::size_t n = 0; n < LevelSnapshot::kMeters; ++n) {
        // NaN is copied to both fields, while any other level becomes the floor: -12 dB gives
        // kMeterFloorDb, not -12. The all-zero array that start() passes holds no NaN, so that
        // first snapshot has every channel at the floor, with or without a speaker.
        snapshot.levels[n] = snapshot.highest[n] = std::isnan(levelsDb[n]) ? levelsDb[n] : kMeterFloorDb;
    }
    return snapshot;
}

} // namespace

// Returning null destroys the half-built object, so a web server already listening ends when OSC
// then fails to start. Only std::runtime_error is turned into a message and null; other exceptions
// pass to the caller.
std::unique_ptr<RemoteViews> RemoteViews::start(const AppOptions& options, const std::string& clientName,
                                                const MeterPlacement& placement, LatchClears& clears) {
    std::unique_ptr<RemoteViews> views(new RemoteViews);
    // Until the reading loop's first turn, a viewer that comes at once reads this.
    views->fExchange.offer(silence(false, {}));
    if (options.web) {
        try {
            const ViewLayout layout = windowLayout(placement);
            views->fWeb = std::make_unique<WebServer>(
                options.web->host, options.web->port, WebContent(clientName, layout, views->fExchange),
                OverRoutes(layout, {views->fExchange, views->fHistory, clears}, options.webReadOnly),
                static_cast<std::size_t>(options.webViewers), options.webAllowHosts);
        } catch (const std::runtime_error& error) {
            std::cerr << "domeGauge64: --web: cannot listen on " << options.web->host << ":"
                      << options.web->port << ": " << error.what() << std::endl;
            return nullptr;
        }
        // The address and port come from the running server rather than from the options, so the
        // printed URLs name what it really listens on.
        const auto endpoint = views->fWeb->endpoint();
        std::vector<std::string> urls;
        for (const std::string& host : hostsToOpen(endpoint.address())) {
            urls.push_back("http://" + host + ":" + std::to_string(endpoint.port()) + "/");
            std::cout << "web view: " << urls.back() << std::endl;
        }
        views->fPhoneAddress = urlForPhones(urls);
        // Only for a person at a console: a journal or a log file gets the lines alone.
        const auto code = isatty(STDOUT_FILENO) ? QrCode::encode(views->fPhoneAddress) : std::nullopt;
        if (code) {
            std::cout << "web view for a phone: " << views->fPhoneAddress << "\n"
                      << terminalQrCode(*code) << std::flush;
        }
    }
    if (options.osc) {
        try {
            views->fOsc = std::make_unique<OscSender>(options.osc->host, std::to_string(options.osc->port),
                                                      clientName, views->fExchange);
        } catch (const std::runtime_error& error) {
            std::cerr << "domeGauge64: --osc: " << error.what() << std::endl;
            return nullptr;
        }
        std::cout << "OSC: /" << oscAddressPart(clientName) << "/levels and /" << oscAddressPart(clientName)
                  << "/over to " << options.osc->host << ":" << options.osc->port << std::endl;
    }
    if (options.oscListen) {
        try {
            views->fOscClears = std::make_unique<OscClearReceiver>(
                options.oscListen->host, options.oscListen->port, oscAddressPart(clientName), clears);
        } catch (const std::runtime_error& error) {
            std::cerr << "domeGauge64: --osc-listen: " << error.what() << std::endl;
            return nullptr;
        }
        std::cout << "OSC: " << views->fOscClears->path() << " received on " << options.oscListen->host << ":"
                  << views->fOscClears->port() << std::endl;
    }
    return views;
}

// The receiver is stopped first, and stop() returns the count to report. The members then go in
// reverse order of declaration: the receiver, the sender and the web server before the history and
// the exchange.
RemoteViews::~RemoteViews() {
    if (fOscClears) {
        const std::uint64_t ignored = fOscClears->stop();
        if (ignored > 0) {
            std::cerr << "domeGauge64: --osc-listen: ignored " << ignored << " messages that were no "
                      << fOscClears->path() << std::endl;
        }
    }
}

void RemoteViews::publish(const DomeScene& scene, const std::array<float, 64>& levelsDb,
                          const std::array<float, 64>& highestDb, const OverLatch& overs,
                          Clock::time_point now) {
    // True only on the turn where running goes from false to true, so each new start on a server
    // gets its own fall time.
    if (scene.running && !fWasRunning) {
        // From the meter's start-up reading down to the floor, as the over latch reckons the fall.
        fFallEnds = now + OverLatch::startSweepFor(kMeterFloorDb);
    }
    // Must be set before the early return below. Otherwise it would stay false throughout the
    // fall, and each turn would move fFallEnds further ahead, so that no level was ever published.
    fWasRunning = scene.running;
    if (!scene.running || now < fFallEnds) {
        fExchange.offer(silence(scene.running, levelsDb));
        return;
    }
    // Reached only with audio running and the fall over, so neither the history nor the record
    // counter takes anything from the start-up sweep.
    fHistory.record(now, highestDb);
    const OverRecord record = overs.record();
    // The counter goes up once per difference, not once per turn: records A, A, B, B, A after an
    // initial A count 2 changes. A return to an earlier record thus still shows as a change.
    if (record != fRecord) {
        fRecord = record;
        ++fRecordChanges;
    }
    LevelSnapshot snapshot;
    snapshot.running = scene.running;
    snapshot.levels = levelsDb;
    snapshot.bands = scene.bands;
    snapshot.held = scene.held;
    snapshot.truePeak = overs.truePeak();
    for (std::size_t n = 0; n < LevelSnapshot::kMeters; ++n) {
        snapshot.highest[n] = overs.highestSinceReset(n);
        snapshot.latest[n] = overs.reading(n);
        snapshot.overs[n] = overs.latched(n) ? overs.overCount(n) : 0;
    }
    snapshot.record = fRecord;
    snapshot.recordChanges = fRecordChanges;
    fExchange.offer(snapshot);
}
