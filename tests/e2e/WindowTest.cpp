// The host in a window (SDL's dummy video driver, which needs no display), on a machine
// where the sound device cannot be opened: a scale too large for the screen is lowered
// with a note, the host says once that it runs silent (ALSA's own error lines kept off
// stderr), and the games run as usual.
#include <gtest/gtest.h>

#include "DemoDevice.h"
#include "HostProcess.h"
#include "TestSupport.h"

using namespace tave2e;

namespace {

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(WindowTest, TooLargeAScaleIsLoweredAndMissingSoundIsSaidOnce)
{
    tavtest::TempDir dir;
    dir.Write("tour.txt", "60 key a down\n61 key a up\n110 key b down\n");
    // ALSA is asked for a card no machine has, so it fails with its usual complaints.
    HostProcess host({"--root", DemoDevice::Root(), "--scale", "8", "--frames", "150", "--script", dir.File("tour.txt"),
                      "--shot", "150:" + dir.File("end.png")},
                     dir.Path(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:TavroNoSuchCard"});
    ASSERT_EQ(host.Wait(60), 0) << host.Stderr();
    const std::string err = host.Stderr();
    EXPECT_NE(err.find("scale 8 does not fit the screen; using "), std::string::npos) << err;
    // The launcher, a game and the launcher again each opened the sound output.
    EXPECT_EQ(Count(err, "no sound device can be opened; running silent"), 1) << err;
    EXPECT_EQ(Count(err, "ALSA"), 0) << err;
    EXPECT_NE(host.Stdout().find("screenshot of frame 150"), std::string::npos);
}
