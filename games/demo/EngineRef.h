// Holds one counted reference to an engine object and drops it with Release, so the
// game's objects are returned to the engine on every path.
#pragma once

#include <utility>

namespace starcatch {

template <typename T>
class EngineRef {
public:
    EngineRef() = default;
    // Takes over a reference the caller owns (such as a new object from Create).
    explicit EngineRef(T* object) : object_(object) {}
    ~EngineRef() { Reset(); }
    EngineRef(const EngineRef&) = delete;
    EngineRef& operator=(const EngineRef&) = delete;
    EngineRef(EngineRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    EngineRef& operator=(EngineRef&& other) noexcept
    {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    void Reset()
    {
        if (object_) object_->Release();
        object_ = nullptr;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace starcatch
