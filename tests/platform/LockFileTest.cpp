// Lock files: one holder at a time, the file removed by its holder, refusals of what is
// not this user's file, and the choice of a folder no other user can write to.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "platform/LockFile.h"

using tavplat::LockFile;
using tavtest::ScopedEnv;
namespace fs = std::filesystem;

namespace {

mode_t Mode(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string UserFolder(const std::string& tmp)
{
    return tmp + "/TGSWinCE-" + std::to_string(geteuid());
}

}  // namespace

TEST(LockFile, OneHolderAtATimeAndTheFileGoesWithIt)
{
    tavtest::TempDir dir;
    const std::string path = dir.File("device.lock");
    std::string error;
    auto first = std::make_unique<LockFile>();
    ASSERT_EQ(first->Take(path, error), LockFile::Result::Taken) << error;
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Mode(path), 0600u);

    LockFile second;
    EXPECT_EQ(second.Take(path, error), LockFile::Result::HeldElsewhere);
    EXPECT_FALSE(second.Held());

    first.reset();
    EXPECT_FALSE(fs::exists(path)) << "the holder removes its file";
    EXPECT_EQ(second.Take(path, error), LockFile::Result::Taken) << error;
    second.Release();
    EXPECT_FALSE(fs::exists(path));
}

TEST(LockFile, WhatCannotBeLockedIsAnErrorNotAnotherHolder)
{
    tavtest::TempDir dir;
    dir.Write("target", "x");
    fs::create_symlink(dir.File("target"), dir.File("link.lock"));
    fs::create_directory(dir.File("folder.lock"));
    const std::string cases[] = {
        dir.File("missing/device.lock"),  // no such folder
        dir.File("link.lock"),            // a link someone placed
        dir.File("folder.lock"),          // not a file
    };
    for (const std::string& path : cases) {
        LockFile lock;
        std::string error;
        EXPECT_EQ(lock.Take(path, error), LockFile::Result::Failed) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_EQ(dir.Read("target"), "x");
}

TEST(PrivateRuntimeFolder, TakesTheUsersRuntimeFolderOrMakesAPrivateOne)
{
    tavtest::TempDir runtime, open, tmp;
    chmod(runtime.Path().c_str(), 0700);
    chmod(open.Path().c_str(), 0777);
    std::string error;
    {
        ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path());
        EXPECT_EQ(tavplat::PrivateRuntimeFolder("TGSWinCE", error), runtime.Path());
    }
    // A runtime folder others may write to, a relative one or none: a folder of our own
    // in the temporary folder, made for the user alone.
    using Value = std::optional<std::string>;
    for (const Value& xdg : {Value(open.Path()), Value("run"), Value()}) {
        ScopedEnv xdgEnv("XDG_RUNTIME_DIR", xdg);
        ScopedEnv tmpEnv("TMPDIR", tmp.Path());
        EXPECT_EQ(tavplat::PrivateRuntimeFolder("TGSWinCE", error), UserFolder(tmp.Path())) << error;
        EXPECT_EQ(Mode(UserFolder(tmp.Path())), 0700u);
    }
}

TEST(PrivateRuntimeFolder, AFolderOthersCouldUseIsAnError)
{
    // Each case prepares a temporary folder and gives the TMPDIR to use with it.
    struct Case {
        const char* name;
        std::function<std::string(const std::string& tmp)> prepare;
    };
    auto folderWithMode = [](mode_t mode) {
        return [mode](const std::string& tmp) {
            fs::create_directory(UserFolder(tmp));
            chmod(UserFolder(tmp).c_str(), mode);
            return tmp;
        };
    };
    const Case cases[] = {
        {"no temporary folder", [](const std::string& tmp) { return tmp + "/nonexistent"; }},
        {"open to others", folderWithMode(0777)},
        {"readable by the group", folderWithMode(0750)},
        {"a link", [](const std::string& tmp) {
             fs::create_directory_symlink(tmp, UserFolder(tmp));
             return tmp;
         }},
        {"a file", [](const std::string& tmp) {
             std::ofstream(UserFolder(tmp)) << "x";
             return tmp;
         }},
    };
    ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    for (const Case& c : cases) {
        tavtest::TempDir tmp;
        ScopedEnv tmpEnv("TMPDIR", c.prepare(tmp.Path()));
        std::string error;
        EXPECT_EQ(tavplat::PrivateRuntimeFolder("TGSWinCE", error), "") << c.name;
        EXPECT_NE(error.find("TGSWinCE-"), std::string::npos) << c.name << ": " << error;
    }
    // A folder another user made first (root can make one to show it).
    if (geteuid() == 0) {
        tavtest::TempDir tmp;
        ScopedEnv tmpEnv("TMPDIR", tmp.Path());
        fs::create_directory(UserFolder(tmp.Path()));
        chmod(UserFolder(tmp.Path()).c_str(), 0700);
        ASSERT_EQ(chown(UserFolder(tmp.Path()).c_str(), 65534, 65534), 0);
        std::string error;
        EXPECT_EQ(tavplat::PrivateRuntimeFolder("TGSWinCE", error), "");
        EXPECT_NE(error.find("not private"), std::string::npos) << error;
    }
}
