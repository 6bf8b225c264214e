// The host's single-copy lock, run as a program: where the lock lives, a second copy,
// a copy that was killed, and a lock that cannot be taken at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "DemoDevice.h"
#include "HostProcess.h"
#include "TestSupport.h"

using namespace tave2e;
using tavtest::ScopedEnv;
namespace fs = std::filesystem;

namespace {

size_t FilesIn(const std::string& folder)
{
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

TEST(SingleCopy, TheLockLivesInTheRuntimeFolderAndGoesWithTheHost)
{
    tavtest::TempDir dir, runtime;
    chmod(runtime.Path().c_str(), 0700);
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path());

    const std::string shot = dir.File("first.png");
    HostProcess first({"--root", DemoDevice::Root(), "--headless", "--shot", "0:" + shot}, dir.Path());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(shot) && first.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(first.Running()) << first.Stderr();
    EXPECT_EQ(FilesIn(runtime.Path()), 1u);

    HostProcess second({"--root", DemoDevice::Root(), "--headless", "--frames", "5"}, dir.Path());
    EXPECT_EQ(second.Wait(30), 0);
    EXPECT_NE(second.Stderr().find("already running"), std::string::npos) << second.Stderr();

    // A killed copy leaves its file behind but no lock: the next copy runs and, ending
    // normally, removes the file.
    first.Kill();
    EXPECT_EQ(FilesIn(runtime.Path()), 1u);
    HostProcess third({"--root", DemoDevice::Root(), "--headless", "--frames", "2"}, dir.Path());
    EXPECT_EQ(third.Wait(60), 0) << third.Stderr();
    EXPECT_EQ(FilesIn(runtime.Path()), 0u);
}

TEST(SingleCopy, ALockThatCannotBeTakenIsAnErrorNotAnotherCopy)
{
    tavtest::TempDir dir, tmp;
    // Another user's (or an open) folder where the host would make its private one.
    const std::string open = tmp.File("TGSWinCE-" + std::to_string(geteuid()));
    fs::create_directory(open);
    chmod(open.c_str(), 0777);
    ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    for (const std::string& tmpdir : {dir.File("nonexistent"), tmp.Path()}) {
        ScopedEnv tmpEnv("TMPDIR", tmpdir);
        HostProcess host({"--root", DemoDevice::Root(), "--headless", "--frames", "1"}, dir.Path());
        EXPECT_EQ(host.Wait(30), 1) << tmpdir;
        EXPECT_NE(host.Stderr().find("cannot take the single-instance lock"), std::string::npos)
            << host.Stderr();
        EXPECT_EQ(host.Stderr().find("already running"), std::string::npos) << host.Stderr();
    }
    EXPECT_EQ(FilesIn(open), 0u);
}
