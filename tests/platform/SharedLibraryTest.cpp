// Shared libraries: a real module loads; damaged copies of it are refused before the
// loader maps them (a library cut short used to kill the process inside the loader).
#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "platform/SharedLibrary.h"

using tavplat::SharedLibrary;

namespace {

// Reads the module whole, byte for byte; if it cannot be opened the string is empty, and the size
// assertion in the damage test fails.
std::string SampleBytes()
{
    std::ifstream in(SAMPLE_MODULE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Treats the first bytes as an ELF header of this build's word size; cases write fields through it
// in place, so the string must hold a whole header.
ElfW(Ehdr)* Header(std::string& bytes)
{
    return reinterpret_cast<ElfW(Ehdr)*>(bytes.data());
}

}  // namespace

TEST(SharedLibrary, AWholeModuleLoadsAndFindsItsSymbols)
{
    std::string error;
    auto library = SharedLibrary::Load(SAMPLE_MODULE, error);
    ASSERT_NE(library, nullptr) << error;
    auto f = reinterpret_cast<int (*)()>(library->Find("NotAFactory"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f(), 42);
    // A name the module does not export gives null from Find.
    EXPECT_EQ(library->Find("_CreateTAVApp"), nullptr);
}

TEST(SharedLibrary, DamagedFilesAreRefusedWithTheReason)
{
    const std::string whole = SampleBytes();
    // Above 8192 bytes, so the cut to 4096 drops segment data rather than leaving the file whole.
    ASSERT_GT(whole.size(), 8192u);
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* reason;
    };
    // Each damage is paired with words the error must contain. Setting e_phoff to the size minus 8
    // leaves 8 bytes, too few for one program header; ~0 as the offset checks that the table's end
    // is found without wrapping past 2^64.
    const Case cases[] = {
        {"cut to 4 KB", [](std::string& b) { b.resize(4096); }, "a segment lies past the end"},
        {"cut inside the header", [](std::string& b) { b.resize(40); }, "shorter than an ELF header"},
        {"empty", [](std::string& b) { b.clear(); }, "shorter than an ELF header"},
        {"text", [](std::string& b) { b.replace(0, 4, "#!/b"); }, "not an ELF file"},
        {"other class", [](std::string& b) { b[EI_CLASS] = ELFCLASSNONE; }, "another kind of machine"},
        {"other byte order", [](std::string& b) { b[EI_DATA] = ELFDATA2MSB; }, "another kind of machine"},
        {"other processor", [](std::string& b) { Header(b)->e_machine = EM_SPARC; }, "another kind of machine"},
        {"a program", [](std::string& b) { Header(b)->e_type = ET_EXEC; }, "not a shared library"},
        {"no program headers", [](std::string& b) { Header(b)->e_phnum = 0; }, "program header table"},
        {"odd header size", [](std::string& b) { Header(b)->e_phentsize = 8; }, "program header table"},
        {"headers past the end", [](std::string& b) { Header(b)->e_phoff = b.size() - 8; }, "program headers lie past"},
        {"headers far past the end", [](std::string& b) { Header(b)->e_phoff = ~0ull; }, "program headers lie past"},
        {"a segment past the end",
         [](std::string& b) {
             // The last program header gets offset 2^64 - 5 and size 16; their sum, 2^64 + 11,
             // wraps to 11 in 64-bit arithmetic, yet the segment must still be reported as past
             // the end.
             auto* ph = reinterpret_cast<ElfW(Phdr)*>(b.data() + Header(b)->e_phoff);
             ph[Header(b)->e_phnum - 1].p_offset = ~0ull - 4;
             ph[Header(b)->e_phnum - 1].p_filesz = 16;
         },
         "a segment lies past the end"},
    };
    tavtest::TempDir dir;
    for (const Case& c : cases) {
        // A fresh copy for each case, so damages never build on one another.
        std::string bytes = whole;
        c.damage(bytes);
        dir.Write("module.so", bytes);
        std::string error;
        EXPECT_EQ(SharedLibrary::Load(dir.File("module.so"), error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // The error must also name the file it refers to.
        EXPECT_NE(error.find(dir.File("module.so")), std::string::npos) << c.name << ": " << error;
    }
}

TEST(SharedLibrary, WhatIsNoFileIsRefused)
{
    tavtest::TempDir dir;
    std::filesystem::create_directory(dir.File("folder.so"));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {dir.File("missing.so"), "cannot be opened"},
        {dir.File("folder.so"), "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SharedLibrary::Load(c.path, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Neither a missing path nor a folder counts as a regular file.
        EXPECT_FALSE(tavplat::IsRegularFile(c.path));
    }
    EXPECT_TRUE(tavplat::IsRegularFile(SAMPLE_MODULE));
}
