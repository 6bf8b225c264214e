// Running a program with its stderr on a pseudo-terminal, for output that programs only
// give to a terminal (progress lines).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tavtest {

// Runs `args` (args[0] is the program's path) in `folder` with stdout discarded and
// stderr on a pseudo-terminal; returns everything the terminal received, and the exit code
// in `code` (-1 when it could not run).
inline std::string RunWithTerminalStderr(const std::vector<std::string>& args, const std::string& folder, int& code)
{
    code = -1;
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "";
    int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (terminal < 0) {
        ::close(master);
        return "";
    }
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        if (::chdir(folder.c_str()) != 0 || null < 0) ::_exit(127);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(terminal, STDERR_FILENO);
        ::close(master);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(terminal);
    std::string received;
    char buf[4096];
    // Reading ends with EIO once the child, the terminal's last user, is gone.
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) received.append(buf, size_t(n));
    ::close(master);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) code = WEXITSTATUS(status);
    return received;
}

}  // namespace tavtest
