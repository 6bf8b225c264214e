// Shared libraries through the dynamic loader, after a check of the file's ELF headers.
#include "platform/SharedLibrary.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavplat {

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);

constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kNativeData =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// The processor this program was built for; 0 where it is not listed here (the loader
// then makes that check itself, before it maps anything).
constexpr uint16_t NativeMachine()
{
#if defined(__x86_64__)
    return EM_X86_64;
#elif defined(__i386__)
    return EM_386;
#elif defined(__aarch64__)
    return EM_AARCH64;
#elif defined(__arm__)
    return EM_ARM;
#elif defined(__riscv)
    return EM_RISCV;
#elif defined(__powerpc64__)
    return EM_PPC64;
#else
    return 0;
#endif
}

// Reads exactly `size` bytes at `offset`; false on a short read or an error.
bool ReadAt(int fd, void* out, size_t size, uint64_t offset)
{
    auto* p = static_cast<unsigned char*>(out);
    while (size > 0) {
        ssize_t n = pread(fd, p, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
}

// True when [offset, offset + length) lies inside a file of `fileSize` bytes.
bool InsideFile(uint64_t offset, uint64_t length, uint64_t fileSize)
{
    return offset <= fileSize && length <= fileSize - offset;
}

// What is wrong with the ELF file open as `fd` (of `fileSize` bytes), said of the file
// ("is damaged: ..."), or empty.
std::string ElfProblem(int fd, uint64_t fileSize)
{
    Ehdr eh;
    if (fileSize < sizeof eh || !ReadAt(fd, &eh, sizeof eh, 0))
        return "is damaged: shorter than an ELF header";
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return "is not an ELF file";
    if (eh.e_ident[EI_CLASS] != kNativeClass || eh.e_ident[EI_DATA] != kNativeData ||
        eh.e_ident[EI_VERSION] != EV_CURRENT ||
        (NativeMachine() != 0 && eh.e_machine != NativeMachine()))
        return "is built for another kind of machine";
    if (eh.e_type != ET_DYN) return "is not a shared library";
    if (eh.e_phentsize != sizeof(Phdr) || eh.e_phnum == 0 || eh.e_phnum == PN_XNUM)
        return "is damaged: bad program header table";
    const uint64_t tableBytes = uint64_t(eh.e_phnum) * sizeof(Phdr);
    if (!InsideFile(eh.e_phoff, tableBytes, fileSize))
        return "is damaged: its program headers lie past the end of the file";

    std::vector<Phdr> headers(eh.e_phnum);
    if (!ReadAt(fd, headers.data(), size_t(tableBytes), eh.e_phoff))
        return "cannot be read";
    int loadable = 0;
    for (const Phdr& ph : headers) {
        if (ph.p_type == PT_LOAD) ++loadable;
        // The loader maps these bytes and reads them as it pleases: every one must exist.
        if (!InsideFile(ph.p_offset, ph.p_filesz, fileSize))
            return "is damaged: a segment lies past the end of the file";
    }
    if (loadable == 0) return "is damaged: it has no loadable segment";
    return {};
}

}  // namespace

bool IsRegularFile(const std::string& hostPath)
{
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CheckSharedObjectFile(const std::string& hostPath, std::string& why)
{
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st;
    std::string problem = fstat(fd, &st) != 0   ? "cannot be examined"
                          : !S_ISREG(st.st_mode) ? "is not a regular file"
                                                 : ElfProblem(fd, uint64_t(st.st_size));
    close(fd);
    why = problem;
    return problem.empty();
}

std::unique_ptr<SharedLibrary> SharedLibrary::Load(const std::string& hostPath, std::string& error)
{
    std::string why;
    if (!CheckSharedObjectFile(hostPath, why)) {
        error = hostPath + " " + why;
        return nullptr;
    }
    // dlopen searches the library path for names without a slash: make the name a path.
    std::string path = hostPath.find('/') == std::string::npos ? "./" + hostPath : hostPath;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = path + " cannot be loaded: " + (reason ? reason : "the loader refused it");
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary()
{
    dlclose(handle_);
}

void* SharedLibrary::Find(const char* name) const
{
    return dlsym(handle_, name);
}

}  // namespace tavplat
