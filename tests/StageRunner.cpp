/*
 * Runs a program in a temporary folder of its own and reports how it ended, what it printed and
 * what it used. A Stage copies the files once; each run then forks a child that redirects its
 * output to files in that folder and executes the copy, while the parent polls those files and the
 * child's state until exit or timeout. VirtualScreen starts Xvfb in a similar way and learns its
 * display name through a pipe. Copying and both forks share one mutex.
 */
#include "StageRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace velmora::testing {
namespace fs = std::filesystem;

namespace {

// Stages may be built and run from several threads at once. A child forked
// while another thread is still writing a copy of the program inherits that
// file open for writing, and executing the copy then fails with "text file
// busy" for as long as the child lives. So copying and forking never overlap.
std::mutex copyOrForkMutex;

// Gives whatever the file holds at this moment, so it also serves on the output of a child that is
// still writing. A file that cannot be opened reads as empty text.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> buildEnvironment(const Stage::Environment& changes)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // Splits at the first '=' only, so "A=b=c" becomes name A with value "b=c".
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            merged[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            merged[name] = *value;
        } else {
            merged.erase(name);
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : merged) {
        result.push_back(name + "=" + value);
    }
    return result;
}

}  // namespace

bool haveDisplay()
{
    // A DISPLAY that is set but empty counts as no display.
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

std::vector<std::string> RunResult::outLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    // Empty lines in between are kept, and a last line without a newline still counts: "a\n\nb"
    // gives three lines.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

Stage::Stage(const fs::path& source, const std::optional<fs::path>& song, const std::optional<fs::path>& program)
{
    const std::lock_guard lock(copyOrForkMutex);
    std::string pattern = (fs::temp_directory_path() / "velmora-stage-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so afterwards the pattern holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary stage");
    }
    root_ = pattern;
    fs::create_directories(root_ / "bin");
    fs::copy_file(program.value_or(source / "bin" / "velmora"), root_ / "bin" / "velmora");
    fs::copy(source / "shader", root_ / "shader", fs::copy_options::recursive);
    fs::create_directories(root_ / "assets");
    // Copied entry by entry, not as one tree, so that the source's song can be left out.
    for (const auto& entry : fs::directory_iterator(source / "assets")) {
        if (entry.path().filename() == "Gumdrop-Ravik.mp3") {
            continue;
        }
        fs::copy(entry.path(), root_ / "assets" / entry.path().filename(), fs::copy_options::recursive);
    }
    if (song) {
        fs::copy_file(*song, root_ / "assets" / "Gumdrop-Ravik.mp3");
    }
}

Stage::~Stage()
{
    // A test may have locked a folder of the stage; open it again first.
    std::error_code ignored;
    // The error_code overloads keep file system errors from throwing out of the destructor.
    for (const auto& entry : fs::directory_iterator(root_, ignored)) {
        if (entry.is_directory(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(root_, ignored);
}

namespace {

// Whether `out` holds a line that starts with `prefix`.
bool saysLine(const std::string& out, const std::string& prefix)
{
    // The first test covers the very first line, which no newline precedes. An empty prefix would
    // match any output, so callers check for that beforehand.
    return out.rfind(prefix, 0) == 0 || out.find("\n" + prefix) != std::string::npos;
}

}  // namespace

RunResult Stage::run(const Environment& environment, std::chrono::seconds timeout, std::chrono::milliseconds delay,
                     const std::function<void(int pid)>& during) const
{
    const fs::path outPath = root_ / "stdout.txt";
    const fs::path errPath = root_ / "stderr.txt";
    // Every string and pointer array the child needs is built before the fork. In a process with
    // several threads the child may only make async-signal-safe calls, and allocating memory there
    // could deadlock.
    const std::vector<std::string> envStrings = buildEnvironment(environment);
    std::vector<char*> envp;
    for (const std::string& entry : envStrings) {
        // These pointers refer into envStrings, which must stay alive and unchanged until the
        // child has called execve.
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    const std::string binDir = (root_ / startIn_).string();
    const unsigned long long addressSpace = addressSpace_;
    const std::string program = (root_ / "bin" / "velmora").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments_) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    std::unique_lock forkLock(copyOrForkMutex);
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // Opened before the change of user, so that user needs no right to write in the stage's
        // root.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) {
            _exit(127);
        }
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // The user id goes last: once it is given up, the process may no longer change its groups.
        if (user_ && (setgroups(0, nullptr) != 0 || setgid(user_->second) != 0 || setuid(user_->first) != 0)) {
            _exit(126);
        }
        if (chdir(binDir.c_str()) != 0) {
            _exit(127);
        }
        // The program starts as from an interactive shell, whatever this
        // process inherited: its stop signals at their defaults, none blocked.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Set just before execve, which keeps resource limits, so it binds the program and hardly
        // the setup.
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                _exit(127);
            }
        }
        // Returns only on failure; 127 is also what a shell reports for a command it cannot find.
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }

    forkLock.unlock();

    RunResult result;
    // Without a callback there is nothing left to do, so it counts as done.
    bool duringDone = !during;
    auto lookedAt = start;
    int status = 0;
    rusage usage{};
    for (;;) {
        // WNOHANG gives 0 while the child runs. wait4 fills in the usage of this one child, not of
        // all children together.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            break;
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const bool looking = (!timedLine_.empty() && !result.lineSeconds) ||
                             (!timedEndLine_.empty() && result.lineSeconds && !result.endLineSeconds);
        // The left side is the time since the last look. With a look at 85 ms, the next comes once
        // 125 ms have passed. Each look reads the whole output again, hence less often than the 10
        // ms polling.
        if (looking && elapsed - (lookedAt - start) >= std::chrono::milliseconds(40)) {
            lookedAt = std::chrono::steady_clock::now();
            const std::string out = readFile(outPath);
            const double now = std::chrono::duration<double>(elapsed).count();
            if (!result.lineSeconds && saysLine(out, timedLine_)) {
                result.lineSeconds = now;
            } else if (result.lineSeconds && !timedEndLine_.empty() && saysLine(out, timedEndLine_)) {
                result.endLineSeconds = now;
            }
        }
        if (!duringDone && elapsed >= delay && (timedLine_.empty() || result.lineSeconds)) {
            during(pid);
            duringDone = true;
        }
        if (elapsed > timeout) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is reaped, which leaves no zombie and fills in its
            // usage.
            wait4(pid, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts kibibytes
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status) && !result.timedOut) {
        result.crashed = true;
        // The shell's convention: SIGSEGV, signal 11 on Linux, gives 139. A run killed for its
        // timeout is not marked as crashed, so look at timedOut first.
        result.exitCode = 128 + WTERMSIG(status);
    }
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    if (!timedLine_.empty() && !result.lineSeconds && saysLine(result.out, timedLine_)) {
        result.lineSeconds = result.seconds;  // said in the last moments of the run
    }
    // Comes after the check above, so a run too short for any look can still get both times, then
    // equal.
    if (!timedEndLine_.empty() && result.lineSeconds && !result.endLineSeconds && saysLine(result.out, timedEndLine_)) {
        result.endLineSeconds = result.seconds;
    }
    return result;
}

VirtualScreen::VirtualScreen(int width, int height)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the pipe's write end under the same number, so Xvfb can be told it as an
    // argument.
    const std::string displayFd = std::to_string(pipeEnds[1]);
    std::unique_lock forkLock(copyOrForkMutex);
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        close(pipeEnds[0]);
        // Xvfb picks a free display and writes its number to the pipe.
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    forkLock.unlock();
    // With the parent's write end closed, read reports end of file if Xvfb exits early, and the
    // loop below need not wait out its timeout.
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        return;
    }
    // Kept even if Xvfb never starts, because the destructor must still reap the child.
    pid_ = pid;
    std::string number;
    pollfd waiting{pipeEnds[0], POLLIN, 0};
    char c = 0;
    // The ten seconds apply to each wait for a byte, not to the whole number.
    while (poll(&waiting, 1, 10000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    if (!number.empty()) {
        display_ = ":" + number;
    }
}

VirtualScreen::~VirtualScreen()
{
    // Also guards the kill below: a pid of -1 would signal every process this one may reach.
    if (pid_ <= 0) {
        return;
    }
    // Asked to go, an X server still starting on a busy machine may not yet
    // listen to SIGTERM: after a few seconds it is killed outright, so a test
    // never hangs on its screen.
    kill(pid_, SIGTERM);
    int status = 0;
    // 300 waits of 10 ms make about three seconds.
    for (int waited = 0; waited < 300; ++waited) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
}

}  // namespace velmora::testing
