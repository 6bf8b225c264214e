/*
 * Maps paths as programs write them onto the host file system, and lists folders by wildcard.
 * HostPath splits a path at either slash and resolves "." and "..". It replaces each component
 * with an existing entry that matches ignoring ASCII case, so a name written in other case still
 * opens the host's file. Relative paths land under the device root when one is set.
 */
#include "platform/Files.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/Utf.h"

namespace tavplat {

namespace {

// Empty until SetDeviceRoot is called; while it is empty, relative paths resolve against the
// working folder.
std::string g_deviceRoot;

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat is used, so a dangling link still counts as an existing name.
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // Sorted, so when several entries differ only in case, MatchComponent picks the first by byte
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

// The name of an existing entry of `folder` equal to `component` ignoring ASCII case, or
// the component as given when there is none (a file about to be created keeps its case).
std::string MatchComponent(const std::string& folder, const std::string& component)
{
    // The exact name is tried first, so the common case needs no folder listing.
    if (Exists(folder + "/" + component)) return component;
    for (const std::string& name : ListFolder(folder))
        if (EqualsIgnoreCase(name, component)) return name;
    return component;
}

std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

}  // namespace

void SetDeviceRoot(const std::string& hostFolder)
{
    // Trailing slashes are stripped so that joining with "/" never doubles them; a root of "/"
    // alone is kept.
    g_deviceRoot = hostFolder;
    while (g_deviceRoot.size() > 1 && g_deviceRoot.back() == '/') g_deviceRoot.pop_back();
}

const std::string& GetDeviceRoot()
{
    return g_deviceRoot;
}

std::string HostPath(std::u16string_view path)
{
    std::string text = ToUtf8(path);
    bool hostAbsolute = !text.empty() && text[0] == '/';
    // A host-absolute path starts from "", a relative one from the device root when set, and
    // otherwise from ".".
    bool onDevice = !hostAbsolute && !g_deviceRoot.empty();

    // Device paths may not climb above the device root; host paths resolve ".." normally.
    std::string base = hostAbsolute ? "" : onDevice ? g_deviceRoot : ".";
    std::vector<std::string> resolved;
    bool missing = false;  // once a component does not exist, nothing below it can
    for (const std::string& part : SplitComponents(text)) {
        if (part == ".") continue;
        if (part == "..") {
            // A leading ".." is kept on host paths but dropped on device paths: device "a/../../b"
            // pushes a, pops it, drops the second "..", and ends as root/b.
            if (!resolved.empty() && resolved.back() != "..")
                resolved.pop_back();
            else if (!onDevice)
                resolved.push_back(part);
            continue;
        }
        // The folder is rebuilt from the parts already matched, so each lookup follows the case
        // corrections made above it.
        std::string folder = base;
        for (const std::string& r : resolved) folder += "/" + r;
        if (folder.empty()) folder = "/";
        resolved.push_back(missing ? part : MatchComponent(folder, part));
        if (!missing && !Exists(folder + "/" + resolved.back())) missing = true;
    }

    std::string out = base;
    for (const std::string& r : resolved) out += "/" + r;
    if (out.empty()) out = "/";
    // Example: relative "x" with no device root builds "./x" and returns "x"; an empty path
    // returns ".".
    if (!hostAbsolute && !onDevice && out.size() > 2) out.erase(0, 2);  // drop "./"
    return out;
}

FILE* OpenFile(std::u16string_view path, const char* mode)
{
    std::string host = HostPath(path);
    struct stat st;
    if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    return std::fopen(host.c_str(), mode);
}

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name)
{
    auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; };
    // Iterative match with backtracking to the last "*".
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

std::vector<DirEntry> FindFiles(std::u16string_view pattern)
{
    size_t cut = pattern.find_last_of(u"\\/");
    std::u16string_view folderPart = cut == std::u16string_view::npos ? u"" : pattern.substr(0, cut + 1);
    std::u16string mask(cut == std::u16string_view::npos ? pattern : pattern.substr(cut + 1));
    // "*.*" names every entry, also those without a dot, as on the original device.
    if (mask == u"*.*") mask.resize(1);  // keeps the leading "*"

    std::string folder = folderPart.empty() ? (g_deviceRoot.empty() ? "." : g_deviceRoot)
                                            : HostPath(folderPart);
    std::vector<DirEntry> found;
    // A pattern ending in a slash leaves an empty mask and finds nothing.
    if (mask.empty()) return found;
    for (const std::string& name : ListFolder(folder)) {
        std::u16string wide = FromUtf8(name);
        if (!WildcardMatch(mask, wide)) continue;
        struct stat st;
        if (stat((folder + "/" + name).c_str(), &st) != 0) continue;  // dangling link
        DirEntry e;
        e.name = wide;
        e.directory = S_ISDIR(st.st_mode);
        // Read-only means no write bit for owner, group or others; hidden means the name starts
        // with a dot.
        e.readOnly = (st.st_mode & 0222) == 0;
        e.hidden = name[0] == '.';
        found.push_back(std::move(e));
    }
    return found;
}

}  // namespace tavplat
