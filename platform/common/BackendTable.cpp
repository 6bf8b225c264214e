#include "BackendTable.h"

#include <array>

#include "DisplayBackends.h"
#include "WaveOutBackends.h"

namespace tavplat {

namespace {

// Set up on first use, so that backends installed from other libraries' start-up code
// never find it unmade.
std::array<BackendEntry, BACKEND_COUNT>& Table()
{
    static std::array<BackendEntry, BACKEND_COUNT> table = [] {
        std::array<BackendEntry, BACKEND_COUNT> t{};
        t[size_t(Backend::Headless)] = {headless_display::Open, headless_audio::Query,
                                        headless_audio::Open};
        return t;
    }();
    return table;
}

}  // namespace

const BackendEntry& FindBackend(Backend backend)
{
    return Table()[size_t(backend)];
}

void InstallBackend(Backend backend, const BackendEntry& entry)
{
    Table()[size_t(backend)] = entry;
}

}  // namespace tavplat
