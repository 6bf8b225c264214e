// Shared libraries loaded at run time (application modules).
//
// A library file is checked before the system loader sees it: the loader maps the file
// and trusts its headers, so a damaged file (one cut short by a failed copy, say) would
// take the whole process down instead of failing to load. Only an ELF shared object of
// this machine's class, byte order and processor, whose program headers and segments lie
// inside the file, is handed on.
#pragma once

#include <memory>
#include <string>

namespace tavplat {

// True when `hostPath` names a regular file (following links).
bool IsRegularFile(const std::string& hostPath);

// Checks the file at `hostPath` as described above. False with `why` saying what is wrong
// with it, as a predicate of the file ("is damaged: ...", "cannot be opened (...)").
bool CheckSharedObjectFile(const std::string& hostPath, std::string& why);

class SharedLibrary {
public:
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Checks and loads the library at `hostPath` (every symbol bound now, none made
    // visible to other libraries). Null when the file is missing, damaged or refused by
    // the loader, with `error` naming the file and saying why.
    static std::unique_ptr<SharedLibrary> Load(const std::string& hostPath, std::string& error);

    // Address of the exported symbol `name`, or null.
    void* Find(const char* name) const;

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace tavplat
