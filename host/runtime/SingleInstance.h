// Makes sure one host runs per device: a lock file held for the life of the process, in
// a folder only this user can write to, removed when the host ends.
#pragma once

#include <string>

#include "platform/LockFile.h"

class SingleInstance {
public:
    enum class State {
        First,           // this process holds the device
        AlreadyRunning,  // another copy holds it
        Failed,          // the lock cannot be taken at all (see Error)
    };

    // Tries to take the lock for the device root folder.
    explicit SingleInstance(const std::string& deviceRoot);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    State GetState() const { return state_; }
    bool IsFirst() const { return state_ == State::First; }
    // Why the lock could not be taken (State::Failed).
    const std::string& Error() const { return error_; }
    // The lock file (empty when no folder could be found for it).
    const std::string& LockPath() const { return path_; }

private:
    tavplat::LockFile lock_;
    State state_ = State::Failed;
    std::string path_;
    std::string error_;
};
