// scripts/render-farm.sh on a farm of its own: an ssh server on the loopback
// with keys made for the test, and every "host" an ssh name for it, the path
// a real farm takes (GNU parallel, ssh, rsync). No display is needed: the
// hosts render off screen.
//
// The hosts: farm-a works; farm-flaky loses its connection two seconds into
// its first login, as a host that disappears does; farm-locked wants a
// password, which batch mode never types.
#include "DecodedMedia.h"
#include "StageRunner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path stageSource = VELMORA_STAGE_DIR;
const fs::path shortSong = VELMORA_TEST_SONG;
const fs::path farmScript = VELMORA_FARM_SCRIPT;
constexpr int fps = 10;

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct ShellRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    std::string describe() const
    {
        return "exit " + std::to_string(exitCode) + "\n--- stdout ---\n" + out + "--- stderr ---\n" + err;
    }
};

// Runs `command` with sh, with no display, its output kept in `folder`.
ShellRun runShell(const std::string& command, const fs::path& folder)
{
    const fs::path out = folder / "run.out";
    const fs::path err = folder / "run.err";
    const int status = std::system(("env -u DISPLAY sh -c " + quoted(command) + " </dev/null >" + quoted(out.string()) +
                                    " 2>" + quoted(err.string()))
                                       .c_str());
    ShellRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

bool haveProgram(const std::string& path)
{
    return access(path.c_str(), X_OK) == 0;
}

int freeLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = -1;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(socket);
    return port;
}

bool accepts(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(socket);
    return connected;
}

// An sshd of the test's own on a free loopback port, and an ssh
// configuration naming the hosts. problem() says why there is none.
class LoopbackHosts {
public:
    explicit LoopbackHosts(const fs::path& folder) : folder_(folder)
    {
        for (const char* program :
             {"/usr/sbin/sshd", "/usr/bin/ssh", "/usr/bin/ssh-keygen", "/usr/bin/parallel", "/usr/bin/rsync"}) {
            if (!haveProgram(program)) {
                problem_ = std::string(program) + " is not installed (scripts/install-deps.sh installs it)";
                return;
            }
        }
        // As root, sshd wants its privilege separation folder, which the
        // system's own service would make at start.
        std::error_code ignored;
        if (geteuid() == 0) {
            fs::create_directories("/run/sshd", ignored);
        }
        fs::create_directories(folder_);
        for (const char* key : {"host", "user", "flaky", "stranger"}) {
            const std::string command = "ssh-keygen -q -t ed25519 -N '' -f " + quoted((folder_ / key).string());
            if (std::system(command.c_str()) != 0) {
                problem_ = "ssh-keygen could not make the test's keys";
                return;
            }
        }
        writeFile(folder_ / "flaky.sh", "#!/bin/sh\n"
                                        "if [ -e " +
                                            quoted((folder_ / "flaky-lost").string()) +
                                            " ]; then exec sh -c \"$SSH_ORIGINAL_COMMAND\"; fi\n"
                                            "touch " +
                                            quoted((folder_ / "flaky-lost").string()) +
                                            "\n"
                                            "sh -c \"$SSH_ORIGINAL_COMMAND\" &\n"
                                            "sleep 2\n"
                                            "kill -9 $PPID\n");
        fs::permissions(folder_ / "flaky.sh", fs::perms::owner_all);
        writeFile(folder_ / "authorized_keys", readFile(folder_ / "user.pub") + "command=\"" +
                                                   (folder_ / "flaky.sh").string() + "\" " +
                                                   readFile(folder_ / "flaky.pub"));
        port_ = freeLoopbackPort();
        writeFile(folder_ / "sshd_config", "Port " + std::to_string(port_) +
                                               "\nListenAddress 127.0.0.1\n"
                                               "HostKey " +
                                               (folder_ / "host").string() + "\nAuthorizedKeysFile " +
                                               (folder_ / "authorized_keys").string() + "\nPidFile " +
                                               (folder_ / "sshd.pid").string() +
                                               "\nStrictModes no\nUsePAM no\nPasswordAuthentication yes\n"
                                               "PermitRootLogin yes\nKbdInteractiveAuthentication yes\n");
        std::string config = "Host *\n  HostName 127.0.0.1\n  Port " + std::to_string(port_) +
                             "\n  UserKnownHostsFile " + (folder_ / "known_hosts").string() +
                             "\n  StrictHostKeyChecking accept-new\n  IdentitiesOnly yes\n";
        for (const auto& [host, key] :
             {std::pair{"farm-a", "user"}, std::pair{"farm-flaky", "flaky"}, std::pair{"farm-locked", "stranger"}}) {
            config += std::string("Host ") + host + "\n  IdentityFile " + (folder_ / key).string() + "\n";
        }
        writeFile(folder_ / "ssh_config", config);

        pid_ = fork();
        if (pid_ == 0) {
            const std::string configPath = (folder_ / "sshd_config").string();
            const std::string logPath = (folder_ / "sshd.log").string();
            execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-f", configPath.c_str(), "-E", logPath.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100 && !accepts(port_); ++i) {
            std::this_thread::sleep_for(50ms);
        }
        if (!accepts(port_)) {
            problem_ = "sshd did not start: " + readFile(folder_ / "sshd.log");
        }
    }

    ~LoopbackHosts()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    LoopbackHosts(const LoopbackHosts&) = delete;
    LoopbackHosts& operator=(const LoopbackHosts&) = delete;

    const std::string& problem() const { return problem_; }
    fs::path config() const { return folder_ / "ssh_config"; }

private:
    fs::path folder_;
    std::string problem_;
    int port_ = -1;
    pid_t pid_ = -1;
};

// The test's folder, its hosts and a stage every host reaches by a path with
// spaces and shell characters in it.
class RenderFarm : public ::testing::Test {
protected:
    void SetUp() override
    {
        hosts_.emplace(stage_.root() / ".." / (stage_.root().filename().string() + "-ssh"));
        if (!hosts_->problem().empty()) {
            GTEST_SKIP() << "no farm on the loopback: " << hosts_->problem();
        }
        // The hosts run velmora-capture from their stage's bin/; here, the
        // farm checks and joins the parts with this build's.
        fs::copy_file(stageSource / "bin" / "velmora-capture", stage_.root() / "bin" / "velmora-capture");
        setenv("VELMORA_CAPTURE", VELMORA_CAPTURE_PROGRAM, 1);
        folder_ = stage_.root() / "farm $(touch pwned) 'x'";
        fs::create_directories(folder_);
        hostStage_ = folder_ / "the stage `touch pwned`";
        fs::create_directory_symlink(stage_.root(), hostStage_);
        fs::create_directories(folder_ / "out");
    }

    void TearDown() override
    {
        hosts_.reset();
        std::error_code ignored;
        fs::remove_all(stage_.root() / ".." / (stage_.root().filename().string() + "-ssh"), ignored);
    }

    // `environment`: assignments put before the script ("TMPDIR=/proc").
    ShellRun farm(const std::vector<std::string>& arguments, const std::string& hosts,
                  const std::string& environment = "")
    {
        writeFile(folder_ / "hosts", hosts);
        std::string command = "cd " + quoted(folder_.string()) + " && " + environment + " " +
                              quoted(farmScript.string()) + " --hosts hosts --ssh-config " +
                              quoted(hosts_->config().string()) + " --stage " + quoted(hostStage_.string()) +
                              " --work " + quoted(work().string());
        for (const std::string& argument : arguments) {
            command += " " + quoted(argument);
        }
        return runShell(command, stage_.root());
    }

    fs::path work() const { return folder_ / "work $HOME 'w'"; }

    std::vector<std::string> filesIn(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    bool somethingRanAsACommand() const
    {
        return fs::exists(folder_ / "pwned") || fs::exists(stage_.root() / "pwned") ||
               fs::exists(stage_.root() / "bin" / "pwned");
    }

    Stage stage_{stageSource, shortSong};
    std::optional<LoopbackHosts> hosts_;
    fs::path folder_;
    fs::path hostStage_;
};

// Three parts on three hosts: one loses its connection during its first part
// and one never lets the farm in. The lost part is rendered again, and the
// joined video is the whole capture, frame for frame.
TEST_F(RenderFarm, PartsLostOnTheWayAreRenderedAgainAndTheVideoIsWhole)
{
    const std::string output = "out/the video $(touch pwned).mp4";
    const ShellRun run = farm({"--parts", "3", "--size", "160x120", "--fps", std::to_string(fps), output},
                              "farm-a\nfarm-flaky\n# a comment, then a host that wants a password\nfarm-locked\n");
    ASSERT_EQ(run.exitCode, 0) << run.describe();
    EXPECT_NE(run.err.find("failed on farm-flaky"), std::string::npos) << run.describe();
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.describe();
    EXPECT_NE(run.out.find("joined from 3 parts"), std::string::npos) << run.describe();
    // The report: one line a host that rendered, and the farm's.
    EXPECT_NE(run.out.find("\nfarm-a "), std::string::npos) << run.describe();
    EXPECT_NE(run.out.find("\nthe farm                      3       40 "), std::string::npos) << run.describe();

    // Nothing but the video beside it, nothing left on the hosts, and no name
    // ever ran as a command.
    EXPECT_EQ(filesIn(folder_ / "out"), std::vector<std::string>{"the video $(touch pwned).mp4"});
    EXPECT_FALSE(fs::exists(work())) << "the hosts' work folder is removed";
    EXPECT_FALSE(somethingRanAsACommand());

    // The same capture made whole on this machine.
    const ShellRun whole =
        runShell("cd " + quoted((stage_.root() / "bin").string()) + " && ./velmora-capture --size 160x120 --fps " +
                     std::to_string(fps) + " ../whole.mp4",
                 stage_.root());
    ASSERT_EQ(whole.exitCode, 0) << whole.describe();
    const DecodedMedia expected = decodeMedia(stage_.root() / "whole.mp4");
    const DecodedMedia joined = decodeMedia(folder_ / output);
    ASSERT_EQ(joined.error, "");
    ASSERT_EQ(joined.frames.size(), expected.frames.size());
    ASSERT_EQ(joined.frames.size(), 40u);
    for (std::size_t i = 0; i < joined.frames.size(); ++i) {
        // As the parts' own test: bit for bit but for the fountains' sparks,
        // which GPU work groups append in any order.
        EXPECT_LT(meanDifference(joined.frames[i], expected.frames[i]), 4.0) << "frame " << i;
        EXPECT_NEAR(joined.frameSeconds[i], static_cast<double>(i) / fps, 0.002) << "frame " << i;
    }
    EXPECT_NEAR(joined.audioSeconds, expected.audioSeconds, 1.0 / fps);
}

// A farm stopped while its parts render (a terminal closed, a job killed)
// stops them, and leaves neither a video nor anything on the hosts.
TEST_F(RenderFarm, AStoppedFarmLeavesNothingBehind)
{
    writeFile(folder_ / "hosts", "farm-a\n");
    const std::string command = "cd " + quoted(folder_.string()) + " && exec " + quoted(farmScript.string()) +
                                " --hosts hosts --ssh-config " + quoted(hosts_->config().string()) + " --stage " +
                                quoted(hostStage_.string()) + " --work " + quoted(work().string()) +
                                " --size 640x480 out/stopped.mp4 >/dev/null 2>" +
                                quoted((stage_.root() / "stopped.err").string());
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        execl("/usr/bin/env", "env", "-u", "DISPLAY", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Once the host has made its work folder, its capture is under way.
    for (int i = 0; i < 600 && !fs::exists(work()); ++i) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(fs::exists(work()));
    std::this_thread::sleep_for(3s);
    kill(-pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143) << readFile(stage_.root() / "stopped.err");
    EXPECT_NE(readFile(stage_.root() / "stopped.err").find("no video written"), std::string::npos);
    EXPECT_TRUE(filesIn(folder_ / "out").empty());
    EXPECT_FALSE(fs::exists(work())) << "the hosts' work folder is removed";
    // No capture goes on rendering on the host.
    // (A pattern that does not match its own shell's command line.)
    const int found = std::system(("pgrep -f -- " + quoted("[-]-size 640x480 part-1[.]mp4") + " >/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(found) && WEXITSTATUS(found) == 1) << "pgrep found the capture, or failed";
}

// With --overwrite an existing output is replaced by the joined video: the
// option reaches the join.
TEST_F(RenderFarm, OverwriteReplacesAnExistingOutput)
{
    writeFile(folder_ / "out" / "old.mp4", "the user's own file");
    const ShellRun run =
        farm({"--size", "160x120", "--fps", "1", "--parts", "2", "--overwrite", "out/old.mp4"}, "farm-a\n");
    ASSERT_EQ(run.exitCode, 0) << run.describe();
    EXPECT_EQ(filesIn(folder_ / "out"), std::vector<std::string>{"old.mp4"});
    const DecodedMedia joined = decodeMedia(folder_ / "out" / "old.mp4");
    EXPECT_EQ(joined.error, "");
    EXPECT_EQ(joined.frames.size(), 4u) << "the short song at 1 frame a second";
}

// What cannot work ends with a line that says why, and no video.
TEST_F(RenderFarm, WhatCannotWorkEndsWithoutAVideo)
{
    writeFile(folder_ / "out" / "kept.mp4", "the user's own file");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* hosts;
        int exitCode;
        const char* says;  // in the last line on standard error
        const char* environment = "";
    } cases[] = {
        {"an existing output", {"out/kept.mp4"}, "farm-a\n", 1, "exists (--overwrite replaces it)"},
        {"no host", {"out/new.mp4"}, "# none yet\n\n", 1, "names no host"},
        {"no parts", {"--parts", "0", "out/new.mp4"}, "farm-a\n", 2, "must be a whole number"},
        {"more parts than frames",
         {"--fps", "1", "--parts", "5000", "out/new.mp4"},
         "farm-a\n",
         2,
         "frames the video has"},
        {"a size every host refuses", {"--size", "161x120", "out/new.mp4"}, "farm-a\n", 2, "must be even"},
        {"a host line with a space",
         {"out/new.mp4"},
         "farm-a\nfarm-a -p 22\n",
         2,
         "line 2 of the host list hosts is not a login"},
        {"a host line with shell characters",
         {"out/new.mp4"},
         "farm-a;touch x\n",
         2,
         "line 1 of the host list hosts is not a login"},
        {"a missing output folder", {"no-such-folder/new.mp4"}, "farm-a\n", 1, "does not exist"},
        {"a read-only TMPDIR", {"out/new.mp4"}, "farm-a\n", 1, "for the job's own files", "TMPDIR=/proc"},
        {"a stage no host has",
         {"--stage", "no/such/stage", "--retries", "1", "out/new.mp4"},
         "farm-a\n",
         1,
         "could not be rendered"},
        {"only hosts that refuse",
         {"--size", "160x120", "--fps", "1", "out/new.mp4"},
         "farm-locked\n",
         1,
         "could not be rendered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellRun run = farm(c.arguments, c.hosts, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.describe();
        std::string last = run.err;
        while (!last.empty() && last.back() == '\n') {
            last.pop_back();
        }
        last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
        EXPECT_NE(last.find(c.says), std::string::npos) << run.describe();
        EXPECT_EQ(filesIn(folder_ / "out"), std::vector<std::string>{"kept.mp4"});
        EXPECT_EQ(readFile(folder_ / "out" / "kept.mp4"), "the user's own file");
        EXPECT_FALSE(fs::exists(work()));
    }
}

}  // namespace
}  // namespace velmora::testing
