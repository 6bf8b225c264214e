// tavpak: builds, lists, extracts and checks package files, and packs single files.
#include "Commands.h"

int main(int argc, char** argv)
{
    using tavtool::Verb;
    const std::string methods = "1 LZ, 2 deflate level 6, 3 deflate level 2, 4 deflate level 9";
    std::vector<Verb> verbs = {
        {"create", "OUT.TAV DIR", "make a package of the folder tree DIR",
         "Each file is compressed with the method that makes it smallest, or stored as it is\n"
         "when compression does not help. PATTERNs use * and ? and ignore ASCII case; a\n"
         "pattern with \\ or / is matched against the path in the package, any other against\n"
         "the file name. When several patterns match a file, the last one given wins.",
         {{"store", "PATTERN", "store matching files as they are (entry type 0)"},
          {"memory", "PATTERN", "store matching files, served from memory (entry type 1)"},
          {"method", "N", "compress with method N only (" + methods + ")"}},
         2, 2, tavpak::RunCreate},
        {"list", "PKG", "show the folders and entries of a package with sizes and storage",
         "PKG may name a package inside a package: outer.TAV@inner.TAV.", {}, 1, 1, tavpak::RunList},
        {"extract", "PKG DIR [ENTRY...]", "write the entries (all, or the ENTRY files and folders) under DIR",
         "ENTRY paths use \\ or / and ignore ASCII case.", {}, 2, -1, tavpak::RunExtract},
        {"verify", "PKG", "read and decode every entry of a package", "", {}, 1, 1, tavpak::RunVerify},
        {"pack", "SRC DST", "compress the file SRC into the packed single-file format",
         "", {{"method", "N", methods + " (default 2)"}}, 2, 2, tavpak::RunPack},
        {"unpack", "SRC DST", "restore a packed single file", "", {}, 2, 2, tavpak::RunUnpack},
    };
    tavtool::Tool tool("tavpak", "Package files and packed single files for the game runtime.", std::move(verbs));
    return tool.Run(argc, argv);
}
