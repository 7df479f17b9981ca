// The combination trade panel's layout file "/UICfg/ComboTradeLayoutCfg.json": a default copy in
// the configuration folder and a copy per user. The user's copy is used unless its
// "LatestVersion" is older than the default's or it has no "LayoutCfgs". Versions are numbers
// separated by dots, compared part by part (a part that is no number counts as 0) over the
// shorter length. A layout tree's "switchable" splits (both children and "enableChangeLayoutMode"
// true) follow the trade configuration's "版面设置": 1 stacked, 2 side by side.
//
// Pure functions over JSON, but for the two file functions. Any thread.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace vktframe::tradepanel {

inline constexpr const wchar_t* TradeLayoutFileName = L"/UICfg/ComboTradeLayoutCfg.json";

// The user's version is older than the default's: empty while the default's is not, or the first
// differing part over the shorter length is smaller.
bool IsOlderVersion(const std::wstring& user, const std::wstring& fallback);

struct LayoutFileChoice {
    Json::Value config;     // the whole file in use; null when neither copy is usable
    std::wstring version;   // its "LatestVersion"
};
LayoutFileChoice ChooseLayoutFile(const Json::Value& user, const Json::Value& fallback);

// "LatestVersion" as text; empty when missing or not a text.
std::wstring LayoutFileVersion(const Json::Value& file);

// Some node of the tree (the node, then WinChild1's subtree, then WinChild2's) is a switchable split.
bool HasSwitchableSplit(const Json::Value& node);
// Every switchable split takes `mode` and its children's fold-button bits; 0 changes nothing.
void ApplyLayoutMode(Json::Value& node, int mode);

// Reads a copy; null when missing or not JSON.
Json::Value ReadLayoutFile(const std::wstring& path);
// Writes {"LayoutCfgs", "LatestVersion"} to "<path>-bak" and renames it over `path`, so that a
// crash leaves the old or the new copy whole; false when either step failed.
bool WriteUserLayoutFile(const std::wstring& path, const Json::Value& layoutCfgs, const std::wstring& version);

}  // namespace vktframe::tradepanel
