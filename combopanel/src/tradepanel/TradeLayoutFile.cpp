#include "combopanel/tradepanel/TradeLayoutFile.h"

#include <cwchar>
#include <filesystem>
#include <vector>

#include "combopanel/dock/DockNode.h"
#include "sdk/files/JsonFile.h"

namespace vktframe::tradepanel {

namespace {

constexpr int StackedBits = StateFoldButtonBottom | StateFoldButtonTop;
constexpr int SideBySideBits = StateFoldButtonRight | StateFoldButtonLeft;

std::vector<std::wstring> VersionParts(const std::wstring& text)
{
    std::vector<std::wstring> parts(1);
    for (const wchar_t c : text) {
        if (c == L'.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A part as a whole number; 0 when it is none (empty, or not all digits).
long long VersionNumber(const std::wstring& part)
{
    if (part.empty() || part.size() > 18) return 0;
    long long value = 0;
    for (const wchar_t c : part) {
        if (c < L'0' || c > L'9') return 0;
        value = value * 10 + (c - L'0');
    }
    return value;
}

bool IsSwitchable(const Json::Value& node)
{
    if (!node.isObject() || !node.isMember(L"WinChild1") || !node.isMember(L"WinChild2")) return false;
    const Json::Value& info = node[L"WinInfo"];
    const Json::Value& flag = info.isObject() ? info[L"enableChangeLayoutMode"] : Json::Value::null;
    return flag.isBool() && flag.asBool();
}

void SetFoldBits(Json::Value& child, int clear, int set)
{
    if (!child.isObject()) return;
    Json::Value& info = child[L"WinInfo"];
    if (!info.isObject()) info = Json::Value(Json::objectValue);
    const Json::Value& state = info[L"state"];
    const int bits = state.isIntegral() ? state.asInt() : 0;
    info[L"state"] = (bits & ~clear) | set;
}

}  // namespace

bool IsOlderVersion(const std::wstring& user, const std::wstring& fallback)
{
    if (user.empty()) return !fallback.empty();
    const std::vector<std::wstring> mine = VersionParts(user);
    const std::vector<std::wstring> theirs = VersionParts(fallback);
    const std::size_t shorter = std::min(mine.size(), theirs.size());
    for (std::size_t i = 0; i < shorter; ++i) {
        const long long a = VersionNumber(mine[i]);
        const long long b = VersionNumber(theirs[i]);
        if (a != b) return a < b;
    }
    return false;
}

std::wstring LayoutFileVersion(const Json::Value& file)
{
    const Json::Value& version = file.isObject() ? file[L"LatestVersion"] : Json::Value::null;
    return version.isString() ? version.asString() : std::wstring();
}

LayoutFileChoice ChooseLayoutFile(const Json::Value& user, const Json::Value& fallback)
{
    LayoutFileChoice choice { user, LayoutFileVersion(user) };
    if (IsOlderVersion(choice.version, LayoutFileVersion(fallback))) choice = { fallback, LayoutFileVersion(fallback) };
    if (!choice.config.isObject() || !choice.config[L"LayoutCfgs"].isObject()) choice.config = fallback;
    return choice;
}

bool HasSwitchableSplit(const Json::Value& node)
{
    if (!node.isObject()) return false;
    return IsSwitchable(node) || HasSwitchableSplit(node[L"WinChild1"]) || HasSwitchableSplit(node[L"WinChild2"]);
}

void ApplyLayoutMode(Json::Value& node, int mode)
{
    if (mode == 0 || !node.isObject()) return;
    if (IsSwitchable(node)) {
        node[L"WinInfo"][L"mode"] = mode;
        if (mode == 1) {
            SetFoldBits(node[L"WinChild1"], SideBySideBits, StateFoldButtonBottom);
            SetFoldBits(node[L"WinChild2"], SideBySideBits, StateFoldButtonTop);
        } else if (mode == 2) {
            SetFoldBits(node[L"WinChild1"], StackedBits, StateFoldButtonRight);
            SetFoldBits(node[L"WinChild2"], StackedBits, StateFoldButtonLeft);
        }
    }
    if (node.isMember(L"WinChild1")) ApplyLayoutMode(node[L"WinChild1"], mode);
    if (node.isMember(L"WinChild2")) ApplyLayoutMode(node[L"WinChild2"], mode);
}

Json::Value ReadLayoutFile(const std::wstring& path) { return Veko::Utility::ReadJsonFile(path, { { L"NoFileCache", L"" } }); }

bool WriteUserLayoutFile(const std::wstring& path, const Json::Value& layoutCfgs, const std::wstring& version)
{
    Json::Value file(Json::objectValue);
    file[L"LayoutCfgs"] = layoutCfgs;
    file[L"LatestVersion"] = version;
    const std::filesystem::path target(path);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    const std::wstring backup = path + L"-bak";
    if (!Veko::Utility::WriteJsonFile(backup, file, { { L"NoFileCache", L"" } })) return false;
    std::filesystem::rename(std::filesystem::path(backup), target, error);
    if (!error) return true;
    std::filesystem::remove(std::filesystem::path(backup), error);
    return false;
}

}  // namespace vktframe::tradepanel
