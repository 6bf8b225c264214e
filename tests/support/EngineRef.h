// Holds one reference to a reference-counted engine object and releases it at the end
// of the scope.
#pragma once

namespace tavtest {

template <typename T>
class Ref {
public:
    explicit Ref(T* p = nullptr) : p_(p) {}
    ~Ref()
    {
        if (p_) p_->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return p_; }
    T* operator->() const { return p_; }

private:
    T* p_;
};

}  // namespace tavtest
