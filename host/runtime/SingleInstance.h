// Makes sure one host runs per device: a lock file held for the life of the process.
#pragma once

#include <string>

class SingleInstance {
public:
    // Tries to take the lock for the device root folder.
    explicit SingleInstance(const std::string& deviceRoot);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool IsFirst() const { return fd_ >= 0; }
    const std::string& LockPath() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};
