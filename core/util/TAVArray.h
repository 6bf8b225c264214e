// Growable arrays. TAVFArray is untyped (the element size is passed to each operation);
// TAVTArray<T> is the typed view over the same three fields. Elements are moved as raw
// bytes, so only plain records and pointers may be stored.
#pragma once

#include "TAVExport.h"
#include "TAVMem.h"

class TAV_API TAVFArray {
public:
    void* data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    // Removes n elements at index; removing up to or past the end truncates to index.
    // Storage is never shrunk here.
    void Remove(int index, int n, int elementSize);

    // Capacity for a request of n elements: n + 3n/8 + 32, so that appending one element
    // at a time is amortised.
    static int32_t GrownCapacity(int32_t n) { return n + (n * 3) / 8 + 32; }

protected:
    // Makes the storage match `capacity` (frees it when capacity is 0); count is untouched.
    void Realloc(int elementSize);
};

template <typename T>
class TAVTArray : public TAVFArray {
public:
    TAVTArray() = default;
    TAVTArray(const TAVTArray&) = delete;
    TAVTArray& operator=(const TAVTArray&) = delete;
    ~TAVTArray()
    {
        Remove(0, count, sizeof(T));
        if (data) TAVMem::Free(data);
        data = nullptr;
        count = 0;
        capacity = 0;
    }

    T* Data() { return static_cast<T*>(data); }
    const T* Data() const { return static_cast<const T*>(data); }
    T& operator[](int i) { return Data()[i]; }
    const T& operator[](int i) const { return Data()[i]; }
    int GetCount() const { return count; }

    // Appends n uninitialised elements and returns the index of the first one.
    int Grow(int n)
    {
        int first = count;
        count += n;
        if (count > capacity) {
            capacity = GrownCapacity(count);
            Realloc(sizeof(T));
        }
        return first;
    }

    // Opens n uninitialised elements at index, moving the tail up.
    void InsertAt(int index, int n)
    {
        int oldCount = count;
        Grow(n);
        TAVMem::Move(Data() + index + n, Data() + index, (oldCount - index) * int(sizeof(T)));
    }

    void SetSize(int n)
    {
        count = n;
        capacity = n;
        Realloc(sizeof(T));
    }

    void Clear()
    {
        count = 0;
        capacity = 0;
        Realloc(sizeof(T));
    }

    void Init(int elementSize, int initialCapacity)
    {
        capacity = initialCapacity;
        count = 0;
        Realloc(elementSize);
    }

    void Remove(int index, int n) { TAVFArray::Remove(index, n, sizeof(T)); }
    using TAVFArray::Remove;
};
