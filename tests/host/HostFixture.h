// The host's test fixture: a headless display over a temporary device folder, and the
// recording module, which reports every call the host makes into it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Host.h"
#include "TAVApp.h"
#include "TestSupport.h"
#include "platform/Display.h"

// What the recording module reports and how it answers, per test.
struct Script {
    std::vector<std::string> calls;
    std::map<std::string, std::vector<int>> updateResults;  // by module, by Update index
    std::map<std::string, std::string> next;                 // GETNEXT answers
    std::function<void(const char*, TAVApp*, TAVSystem*)> afterInit;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Descriptor(const std::string& path, const std::string& package, const std::string& library,
                    const std::string& extra = "")
    {
        dir.Write(path, "<Game>\nTAV = " + package + "\nDLL = " + library + "\n" + extra);
    }

    // Makes the host (observing its copies) and starts the launcher.
    void Start();
    // The host without starting it.
    void MakeHost();

    // The calls recorded since the last call of Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(script.calls);
        return out;
    }

    void Send(tavplat::DisplayEvent::Type type, uint32_t code, int x = 0, int y = 0)
    {
        tavplat::DisplayEvent e;
        e.type = type;
        e.code = code;
        e.x = x;
        e.y = y;
        host->HandleEvent(e);
    }

    tavtest::TempDir dir;
    Script script;
    tavplat::Display* display = nullptr;
    std::unique_ptr<Host> host;
};
