// The systemd user unit as systemd reads it, and its own command line, with its options files, run
// against the JACK test server as the service manager would run it.
#include "ChildProcess.h"
#include "JackTestServer.h"

#include <gtest/gtest.h>

#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kWaitMs = 20000; // generous: sanitizer builds start slowly

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;) {
        all.push_back(word);
    }
    return all;
}

// The values of one key of the unit's [Service] section, in the file's order.
std::vector<std::string> serviceSetting(const std::string& unit, const std::string& key) {
    std::istringstream in(unit);
    std::vector<std::string> values;
    bool inService = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[') {
            inService = line == "[Service]";
        } else if (inService && line.rfind(key + "=", 0) == 0) {
            values.push_back(line.substr(key.size() + 1));
        }
    }
    return values;
}

// An environment file as systemd reads it: KEY=VALUE lines, comments, one pair of outer quotes.
void readEnvironmentFile(const std::string& text, std::map<std::string, std::string>& environment) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || line[0] == ';' || equals == std::string::npos) {
            continue;
        }
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        environment[line.substr(0, equals)] = value;
    }
}

// The built unit and a folder of the test's own for what systemd-analyze needs.
class ServiceFiles {
public:
    ServiceFiles()
        : folder(fs::temp_directory_path() / ("dg_service_" + std::to_string(getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name())),
          unit(contentsOf(SERVICE_UNIT)) {
        fs::remove_all(folder);
        fs::create_directories(folder / "runtime");
        fs::permissions(folder / "runtime", fs::perms::owner_all);
    }
    ~ServiceFiles() { fs::remove_all(folder); }

    // The unit with its program, installed under the prefix, replaced by the one just built.
    std::string unitOfThisBuild() const {
        const std::vector<std::string> start = serviceSetting(unit, "ExecStart");
        std::string built = unit;
        if (start.size() == 1) {
            const std::string program = words(start[0]).at(0);
            built.replace(built.find("ExecStart=" + program), ("ExecStart=" + program).size(),
                          std::string("ExecStart=") + DOMEGAUGE_APP);
        }
        return built;
    }

    // ExecStart's command line as systemd makes it: the environment files in order (the packaged
    // default where the unit names its installed place, the user's own under %E), then each $NAME
    // word replaced by that variable's words.
    std::vector<std::string> commandLine(const std::optional<std::string>& userOptions) const {
        std::map<std::string, std::string> environment;
        for (std::string file : serviceSetting(unit, "EnvironmentFile")) {
            if (file.rfind('-', 0) == 0) {
                file.erase(0, 1);
            }
            if (file.rfind("%E/", 0) == 0) {
                if (userOptions) {
                    readEnvironmentFile(*userOptions, environment);
                }
            } else {
                EXPECT_EQ(file, OPTIONS_INSTALLED) << "the unit reads an options file not installed";
                readEnvironmentFile(contentsOf(OPTIONS_SOURCE), environment);
            }
        }
        std::vector<std::string> argv = {DOMEGAUGE_APP};
        const std::vector<std::string> start = words(serviceSetting(unit, "ExecStart").at(0));
        for (std::size_t i = 1; i < start.size(); ++i) {
            if (start[i].rfind('$', 0) == 0) {
                for (const std::string& word : words(environment[start[i].substr(1)])) {
                    argv.push_back(word);
                }
            } else {
                argv.push_back(start[i]);
            }
        }
        return argv;
    }

    const fs::path folder;
    const std::string unit;
};

class Service : public JackTest {
protected:
    ServiceFiles files;
};

TEST(ServiceUnit, PassesSystemdAnalyzeVerifyWithoutAWord) {
    const ServiceFiles files;
    const std::string& unit = files.unit;
    ASSERT_FALSE(unit.empty()) << SERVICE_UNIT;
    const fs::path file = files.folder / "domeGauge64.service";
    std::ofstream(file) << files.unitOfThisBuild();
    ChildProcess verify({SYSTEMD_ANALYZE, "--user", "verify", "--man=no", file.string()}, "",
                        {"XDG_RUNTIME_DIR=" + (files.folder / "runtime").string()});
    const auto status = verify.waitForExit(kWaitMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << verify.errors();
    // systemd only warns of an unknown key or a bad value and goes on: any word is a fault.
    EXPECT_EQ(verify.output() + verify.errors(), "");
    EXPECT_EQ(serviceSetting(unit, "ExecReload"), std::vector<std::string>{}) << "SIGUSR1 clears the overs";
    EXPECT_EQ(serviceSetting(unit, "Restart"), std::vector<std::string>{"on-failure"});
    EXPECT_EQ(serviceSetting(unit, "KillSignal"), std::vector<std::string>{"SIGTERM"});
}

// As installed, the web view and OSC are left for the user to choose (who may see the dome's
// levels is theirs to say): the meter says so in the journal, and the manager does not restart it.
TEST_F(Service, PackagedDefaultAloneAsksForAViewOnceAndIsNotRestarted) {
    ChildProcess meter(files.commandLine(std::nullopt));
    const auto status = meter.waitForExit(kWaitMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 2);
    EXPECT_NE(meter.errors().find("needs --web or --osc"), std::string::npos) << meter.errors();
    EXPECT_EQ(serviceSetting(files.unit, "RestartPreventExitStatus"), std::vector<std::string>{"2"});
}

TEST_F(Service, UsersOptionsStartItServeTheWebViewAndItStopsWithinTwoSecondsOfSigterm) {
    ChildProcess meter(
        files.commandLine("# mine\nDOMEGAUGE64_OPTIONS=\"--web 127.0.0.1:0 --name dg_service\"\n"));
    ASSERT_TRUE(meter.started());
    ASSERT_TRUE(meter.waitForOutput("web view: http://127.0.0.1:", kWaitMs))
        << meter.output() << meter.errors();
    EXPECT_NE(meter.output().find("Morva is Running =1\n"), std::string::npos) << meter.output();

    jack_status_t status;
    jack_client_t* observer = jack_client_open("dg_service_observer", JackNoStartServer, &status);
    ASSERT_NE(observer, nullptr);
    EXPECT_NE(jack_port_by_name(observer, "dg_service:in_63"), nullptr);
    jack_client_close(observer);

    const std::string& output = meter.output();
    const std::size_t at = output.find("http://127.0.0.1:");
    const std::string url = output.substr(at, output.find('\n', at) - at) + "levels.json";
    ChildProcess fetch({CURL_PROGRAM, "-s", "-o", "/dev/null", "-w", "%{http_code}", url});
    ASSERT_TRUE(fetch.waitForExit(kWaitMs).has_value());
    EXPECT_EQ(fetch.output(), "200") << url;

    const auto sent = Clock::now();
    meter.signal(SIGTERM);
    const auto exitStatus = meter.waitForExit(kWaitMs);
    const auto stopped = Clock::now() - sent;
    ASSERT_TRUE(exitStatus.has_value()) << "killed by the signal, or still running";
    EXPECT_EQ(*exitStatus, 0) << meter.errors();
    EXPECT_LT(stopped, std::chrono::seconds(2));
    // The exit lines reach the journal: the meter says it stopped.
    EXPECT_NE(meter.output().find("Morva is Running =0\n"), std::string::npos) << meter.output();
}

} // namespace
