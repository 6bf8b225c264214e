// The device file system: system paths ("\Vell\Bin\Vorela.ini") mapped under a device
// root folder on the host, with case-insensitive lookup as on the original device.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace tavplat {

// Sets the host folder that "\" of the device maps to; an empty string means no device:
// every path is then a host path, relative ones taken from the current folder.
TAVPLAT_API void SetDeviceRoot(const std::string& hostFolder);
TAVPLAT_API const std::string& GetDeviceRoot();

// The host path a system path names. A path starting with "/" is a host path as it
// stands. "\" and "/" both separate folders; each component that exists is matched
// exactly first, then case-insensitively (ASCII); the others keep the case given.
TAVPLAT_API std::string HostPath(std::u16string_view path);

// fopen of HostPath(path); null when it cannot be opened.
TAVPLAT_API FILE* OpenFile(std::u16string_view path, const char* mode);

struct DirEntry {
    std::u16string name;
    bool directory = false;
    bool readOnly = false;
    bool hidden = false;  // name starts with "."
};

// The entries of the folder named by `pattern`'s leading part whose names match its last
// component, with "*" and "?" wildcards matched case-insensitively, sorted by name.
// "." and ".." are never listed.
TAVPLAT_API std::vector<DirEntry> FindFiles(std::u16string_view pattern);

// "*" matches any run of units, "?" exactly one; letters compare case-insensitively.
TAVPLAT_API bool WildcardMatch(std::u16string_view pattern, std::u16string_view name);

}  // namespace tavplat
