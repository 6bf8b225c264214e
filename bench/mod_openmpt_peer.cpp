/*
 * Wraps one libopenmpt module: the constructor reads the whole file and loads it with a discarding
 * log, a load error leaves no module, which Ok reports, and Render forwards to the module's mono
 * read.
 */
#include "mod_openmpt_peer.h"

#include <libopenmpt/libopenmpt.hpp>

#include <fstream>
#include <iterator>
#include <ostream>
#include <streambuf>
#include <vector>

namespace openmptpeer {

namespace {

// Swallows libopenmpt's load messages.
class NullBuffer : public std::streambuf {
protected:
    // Returning c, not EOF, counts each character as written.
    int overflow(int c) override { return c; }
};

}  // namespace

struct Player::Impl {
    NullBuffer nullBuffer;
    // Declared after nullBuffer so the buffer exists before the stream uses it.
    std::ostream log{&nullBuffer};
    std::unique_ptr<openmpt::module> module;
};

Player::Player(const std::string& path) : impl_(std::make_unique<Impl>())
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        impl_->module = std::make_unique<openmpt::module>(bytes, impl_->log);
        impl_->module->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
        impl_->module->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, 0);
        impl_->module->set_repeat_count(-1);
    } catch (const openmpt::exception&) {
        impl_->module.reset();
    }
}

Player::~Player() = default;

bool Player::Ok() const
{
    return impl_->module != nullptr;
}

size_t Player::Render(int rate, size_t frames, int16_t* out)
{
    // Requires Ok(); the module is dereferenced without a check.
    return impl_->module->read(rate, frames, out);
}

}  // namespace openmptpeer
