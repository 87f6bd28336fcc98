// Which Host and Origin the web view answers: its addresses and the machine's names, as a phone
// reaches it by address or by name; not a page of another site, nor a name pointed at it.
#include "web/HostCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

namespace {

namespace ip = boost::asio::ip;
namespace http = boost::beast::http;

struct HostCase {
    const char* what;
    std::string listening;
    std::string reached;
    std::string host;   // empty: none sent
    std::string origin; // empty: none sent
    bool allowed;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it the struct
// would be shown as raw bytes.
void PrintTo(const HostCase& c, std::ostream* os) {
    *os << c.what;
}

// Asked at run time, so the rows that expect the machine's own name hold on whichever host runs
// the test.
std::string machineName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The buffer starts zeroed and its last byte is kept out of the length, so the name stays
    // terminated even if it is cut short.
    gethostname(name, sizeof name - 1);
    return name;
}

class Requests : public testing::TestWithParam<HostCase> {};

TEST_P(Requests, AreAnsweredOnlyWhenTheyNameTheMeter) {
    // meter.example is the one name allowed by configuration. The rows send it as Meter.Example,
    // which must pass, and as the ending of evilmeter.example, which must not: the whole name is
    // compared, without regard to case.
    const HostCheck check(ip::make_address(GetParam().listening), {"meter.example"});
    // 11 is HTTP/1.1, under which the row without a Host is refused; version 10 has its own test
    // below.
    WebContent::Request request(http::verb::get, "/levels", 11);
    // An empty string leaves the field out altogether. The row for an empty host therefore sends
    // ":8080", a port with no name before it.
    if (!GetParam().host.empty()) {
        request.set(http::field::host, GetParam().host);
    }
    if (!GetParam().origin.empty()) {
        request.set(http::field::origin, GetParam().origin);
    }
    EXPECT_EQ(check.allows(request, ip::make_address(GetParam().reached)), GetParam().allowed);
}

// The lambda at the end names each instance after `what`. gtest accepts only letters, digits and
// underscores there and wants the names unique, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(
    HostAndOrigin, Requests,
    testing::Values(
        HostCase{"TheAddressListenedOn", "127.0.0.1", "127.0.0.1", "127.0.0.1:8080", "", true},
        HostCase{"WithoutAPort", "127.0.0.1", "127.0.0.1", "127.0.0.1", "", true},
        HostCase{"TheAddressReachedOnEveryAddress", "0.0.0.0", "192.168.1.20", "192.168.1.20:8080", "", true},
        HostCase{"AnotherAddressOfTheMachine", "0.0.0.0", "192.168.1.20", "10.0.0.5:8080", "", false},
        HostCase{"IPv4ReachedOnADualStackServer", "::", "::ffff:192.168.1.20", "192.168.1.20:8080", "", true},
        HostCase{"IPv6", "::1", "::1", "[::1]:8080", "http://[::1]:8080", true},
        HostCase{"Localhost", "127.0.0.1", "127.0.0.1", "LocalHost:8080", "http://localhost:8080", true},
        HostCase{"TheMachinesName", "0.0.0.0", "192.168.1.20", machineName() + ":8080", "", true},
        HostCase{"TheMachinesMdnsName", "0.0.0.0", "192.168.1.20", machineName() + ".local.:8080", "", true},
        HostCase{"ANameAllowed", "0.0.0.0", "192.168.1.20", "Meter.Example", "https://meter.example", true},
        HostCase{"ANameReboundToTheMeter", "0.0.0.0", "192.168.1.20", "evil.example:8080", "", false},
        HostCase{"ANameThatEndsInAnAllowedOne", "0.0.0.0", "192.168.1.20", "evilmeter.example", "", false},
        HostCase{"AnotherSitesPage", "127.0.0.1", "127.0.0.1", "127.0.0.1:8080", "http://evil.example",
                 false},
        HostCase{"ASandboxedPage", "127.0.0.1", "127.0.0.1", "127.0.0.1:8080", "null", false},
        HostCase{"AnOriginOfAnotherScheme", "127.0.0.1", "127.0.0.1", "127.0.0.1:8080", "file://127.0.0.1",
                 false},
        HostCase{"APortThatIsNoNumber", "127.0.0.1", "127.0.0.1", "127.0.0.1:80x", "", false},
        HostCase{"AnUnclosedBracket", "::1", "::1", "[::1:8080", "", false},
        HostCase{"AnEmptyHost", "127.0.0.1", "127.0.0.1", ":8080", "", false},
        HostCase{"NoHost", "127.0.0.1", "127.0.0.1", "", "", false}),
    [](const testing::TestParamInfo<HostCase>& c) { return std::string(c.param.what); });

// HTTP/1.0 has no Host; what such a client sends is still checked for an Origin.
TEST(Requests, WithoutHostInHttp10AreAnswered) {
    const HostCheck check(ip::make_address("127.0.0.1"), {});
    WebContent::Request request(http::verb::get, "/", 10);
    EXPECT_TRUE(check.allows(request, ip::make_address("127.0.0.1")));
    // The same request is used again, so the added Origin alone turns the answer from yes to no.
    request.set(http::field::origin, "http://evil.example");
    EXPECT_FALSE(check.allows(request, ip::make_address("127.0.0.1")));
}

} // namespace
