// Runs the real host program as a child process, its output going to files.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tave2e {

class HostProcess {
public:
    // Starts the host with `args`; its stdout and stderr go to files in `outputDir`. It
    // looks for its settings file in `outputDir`/config (XDG_CONFIG_HOME), so the settings
    // of the user running the tests never apply; `environment` ("NAME=VALUE") replaces
    // or adds variables.
    HostProcess(const std::vector<std::string>& args, const std::string& outputDir,
                const std::vector<std::string>& environment = {});
    // Kills the host if it still runs.
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Waits for the end; the exit code, or -1 when the host was killed by a signal or
    // did not end within `seconds` (it is then killed).
    int Wait(int seconds);
    // True while the host runs.
    bool Running();
    void Kill();

    std::string Stdout() const;
    std::string Stderr() const;

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    std::string outPath_;
    std::string errPath_;
};

// Runs the host to its end (at most `seconds`) and returns its exit code (-1 as above).
int RunHost(const std::vector<std::string>& args, const std::string& outputDir, int seconds = 120);

}  // namespace tave2e
