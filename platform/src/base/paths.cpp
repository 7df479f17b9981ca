#include "platform/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/codec.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::mutex g_programFolderLock;
std::wstring g_programFolderOverride;
std::wstring g_programPathOverride;

bool EqualsFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::vector<std::string> SplitSteps(std::string_view path)
{
    std::vector<std::string> steps;
    std::string step;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!step.empty()) steps.push_back(std::move(step));
            step.clear();
        } else {
            step += c;
        }
    }
    if (!step.empty()) steps.push_back(std::move(step));
    return steps;
}

// The spelling of `step` inside `dir` as it exists on disk.
std::string ResolveStep(const std::string& dir, const std::string& step)
{
    const std::string exact = dir.empty() ? step : (dir == "/" ? "/" + step : dir + "/" + step);
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (EqualsFolded(name, step)) return dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    }
    // The canonical spelling of the configuration folder on disk.
    if (EqualsFolded(step, "cfg")) return dir.empty() ? "Cfg" : (dir == "/" ? "/Cfg" : dir + "/Cfg");
    return exact;
}

std::string Parent(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool EndsWithUp(const std::string& path)
{
    return path == ".." || (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
}

std::string Join(std::string base, std::string_view relative)
{
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    for (const std::string& step : SplitSteps(relative)) {
        if (step == ".") continue;
        if (step == "..") {
            if (base.empty() || EndsWithUp(base)) base = base.empty() ? ".." : base + "/..";
            else if (base != "/") base = Parent(base);
            continue;
        }
        base = ResolveStep(base, step);
    }
    return base;
}

// The XDG base folder: the variable when it holds an absolute path, else $HOME/<fallback>;
// empty when neither is set.
std::string XdgRoot(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    std::string root;
    if (value && value[0] == '/') {
        root = value;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        root = std::string(home) + "/" + fallback;
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::wstring XdgFolder(const char* variable, const char* fallback)
{
    std::string root = XdgRoot(variable, fallback);
    if (root.empty()) root = std::string("/tmp/") + fallback;
    return Utf8ToWide(root + "/veko");
}

std::wstring ExecutablePath()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return Utf8ToWide(exe.string());
}

std::wstring ExecutableFolder()
{
    const std::string exe = WideToUtf8(ExecutablePath());
    if (exe.empty()) return L".";
    return Utf8ToWide(fs::path(exe).parent_path().string());
}

}  // namespace

std::wstring GetProgramFolder()
{
    std::lock_guard lock(g_programFolderLock);
    if (!g_programFolderOverride.empty()) return g_programFolderOverride;
    static const std::wstring folder = ExecutableFolder();
    return folder;
}

void SetProgramFolderForTesting(std::wstring_view folder)
{
    std::lock_guard lock(g_programFolderLock);
    g_programFolderOverride = folder;
    while (g_programFolderOverride.size() > 1 && g_programFolderOverride.back() == L'/') g_programFolderOverride.pop_back();
}

std::wstring GetProgramPath()
{
    std::lock_guard lock(g_programFolderLock);
    if (!g_programPathOverride.empty()) return g_programPathOverride;
    static const std::wstring path = ExecutablePath();
    return path;
}

void SetProgramPathForTesting(std::wstring_view path)
{
    const std::string folder = Parent(WideToUtf8(path));
    SetProgramFolderForTesting(Utf8ToWide(folder));
    std::lock_guard lock(g_programFolderLock);
    g_programPathOverride = path;
}

std::wstring GetInstallRoot()
{
    const std::string program = WideToUtf8(GetProgramFolder());
    const std::string parent = Parent(program);
    return Utf8ToWide(parent.empty() ? "." : parent);
}

std::wstring GetCfgFolder() { return JoinPath(GetInstallRoot(), L"Cfg"); }
std::wstring GetLogFolder() { return JoinPath(GetInstallRoot(), L"log"); }
std::wstring GetDumpFolder() { return JoinPath(GetInstallRoot(), L"Dump"); }
std::wstring GetComponentsFolder() { return JoinPath(GetProgramFolder(), L"Components"); }

std::wstring GetUserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::wstring GetUserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::wstring GetAppDataFolder() { return Utf8ToWide(XdgRoot("XDG_DATA_HOME", ".local/share")); }

std::wstring JoinPath(std::wstring_view base, std::wstring_view relative)
{
    return Utf8ToWide(Join(WideToUtf8(base), WideToUtf8(relative)));
}

std::filesystem::path ToFileSystemPath(std::wstring_view path)
{
    const std::string utf8 = WideToUtf8(path);
    const bool absolute = !utf8.empty() && (utf8[0] == '/' || utf8[0] == '\\');
    return fs::path(Join(absolute ? "/" : "", utf8));
}

bool IsSafeFileName(std::wstring_view name)
{
    if (name.empty() || name == L"." || name == L"..") return false;
    if (name.size() >= 2 && name[1] == L':') return false;
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\' || c == 0) return false;
    }
    return true;
}

}  // namespace platform
