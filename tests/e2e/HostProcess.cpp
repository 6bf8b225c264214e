/*
 * Starts the host binary with posix_spawn, sending its stdout and stderr to numbered files in the
 * output folder. Its environment is the caller's variables, then a private XDG_CONFIG_HOME, then
 * the inherited variables not already named. Running polls waitpid without blocking and marks the
 * child reaped. Wait loops on Running until a deadline, and Kill ends and reaps the child, which
 * the destructor also calls.
 */
#include "HostProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tave2e {

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

HostProcess::HostProcess(const std::vector<std::string>& args, const std::string& outputDir,
                         const std::vector<std::string>& environment)
{
    // Numbers processes within this test program: the first gets host-1.out and host-1.err.
    static int counter = 0;
    const std::string tag = std::to_string(++counter);
    outPath_ = outputDir + "/host-" + tag + ".out";
    errPath_ = outputDir + "/host-" + tag + ".err";

    std::vector<std::string> all = {TGSWINCE_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into `all`, which must stay alive and unchanged until posix_spawn returns.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The settings of whoever runs the tests stay out: the host looks for its settings
    // file in a folder of the test's own, unless the test says otherwise.
    std::vector<std::string> variables = environment;
    // Matches a prefix that includes '=', so "PATH=" does not match "PATHX=...".
    auto given = [&](const std::string& name) {
        for (const std::string& v : variables)
            if (v.compare(0, name.size(), name) == 0) return true;
        return false;
    };
    // Added before the inherited variables, so an inherited XDG_CONFIG_HOME is then skipped.
    if (!given("XDG_CONFIG_HOME=")) variables.push_back("XDG_CONFIG_HOME=" + outputDir + "/config");
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!given(entry.substr(0, entry.find('=') + 1))) variables.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    // On failure pid_ is -1, so Started is false and Wait returns -1 at once.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

HostProcess::~HostProcess()
{
    Kill();
}

bool HostProcess::Running()
{
    if (pid_ <= 0 || reaped_) return false;
    // Once reaped, status_ holds the exit status and waitpid is not called again for this pid.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

int HostProcess::Wait(int seconds)
{
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            Kill();
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An exit by a signal is not WIFEXITED and gives -1.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void HostProcess::Kill()
{
    if (!Running()) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
    // Overwrites the killed child's status, so a later Wait reports -1 and not an exit code.
    status_ = -1;
}

std::string HostProcess::Stdout() const
{
    return ReadAll(outPath_);
}

std::string HostProcess::Stderr() const
{
    return ReadAll(errPath_);
}

// Wait already kills on timeout; the destructor at return reaps nothing more.
int RunHost(const std::vector<std::string>& args, const std::string& outputDir, int seconds)
{
    HostProcess host(args, outputDir);
    return host.Wait(seconds);
}

}  // namespace tave2e
