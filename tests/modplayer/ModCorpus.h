// The corpus of real modules from free games and the figures two reference players give
// for them (expected.tsv beside the files). It lives outside the project's tree, in
// ../shared/corpus from the repository root; TAV_MOD_CORPUS names another folder (a
// worktree sits elsewhere than the checkout). Tests skip, saying where they looked, when
// it is absent.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ModuleWriters.h"

namespace modtest {

inline std::filesystem::path CorpusDir()
{
    if (const char* dir = std::getenv("TAV_MOD_CORPUS")) return dir;
    return std::filesystem::path(TAV_SOURCE_DIR) / ".." / "shared" / "corpus";
}

inline bool HaveCorpus()
{
    return std::filesystem::exists(CorpusDir() / "expected.tsv");
}

// One row of expected.tsv.
struct CorpusEntry {
    std::string file, format;
    int channels, orders, patterns, samples, instruments, speed, tempo;
    int rowsPlayed;
    long lengthMs;      // one pass at 8000 Hz
    std::string agreed;  // "yes" when both reference players gave the same timeline
};

inline std::vector<CorpusEntry> ReadCorpus()
{
    std::vector<CorpusEntry> rows;
    std::ifstream in(CorpusDir() / "expected.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::istringstream f(line);
        CorpusEntry e;
        f >> e.file >> e.format >> e.channels >> e.orders >> e.patterns >> e.samples >>
            e.instruments >> e.speed >> e.tempo >> e.rowsPlayed >> e.lengthMs >> e.agreed;
        if (f) rows.push_back(e);
    }
    return rows;
}

inline Bytes ReadCorpusFile(const std::string& file)
{
    std::ifstream in(CorpusDir() / file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace modtest
