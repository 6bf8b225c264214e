// TAVRef<T>: holds one reference to a reference-counted engine object and releases it
// when the holder goes out of scope.
//
// Engine objects start with a count of 1 from their Create(); whoever created one owns
// that reference. A holder either adopts such an owned reference (TAVRef<T>::Adopt, or
// the explicit constructor) or takes a new one on an object somebody else keeps
// (TAVRef<T>::Share, which increments the count). Works with every class that has a
// public `refCount` field and a Release() that frees the object at zero.
#pragma once

#include <cstddef>
#include <utility>

template <typename T>
class TAVRef {
public:
    TAVRef() = default;
    TAVRef(std::nullptr_t) {}
    // Adopts a reference the caller owns (the result of a Create(), for one).
    explicit TAVRef(T* owned) : p_(owned) {}
    ~TAVRef() { reset(); }

    static TAVRef Adopt(T* owned) { return TAVRef(owned); }
    // Takes a new reference on an object that stays owned by somebody else.
    static TAVRef Share(T* p)
    {
        if (p) ++p->refCount;
        return TAVRef(p);
    }

    TAVRef(const TAVRef& o) : p_(o.p_)
    {
        if (p_) ++p_->refCount;
    }
    TAVRef(TAVRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    TAVRef& operator=(TAVRef o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }

    // Releases the held reference and adopts `owned` instead.
    void reset(T* owned = nullptr)
    {
        T* old = std::exchange(p_, owned);
        if (old) old->Release();
    }
    // Gives the reference up to the caller without releasing it.
    [[nodiscard]] T* release() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const TAVRef& r, std::nullptr_t) { return r.p_ == nullptr; }

private:
    T* p_ = nullptr;
};
