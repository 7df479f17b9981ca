// A test installation that trades: the shipped component list leaves the trade stand-in VKTrade
// out, so a test tree writes its own list with VKTrade after ZRAccount (whose account managers
// VKTrade looks up when it starts) and before ZRFrame, and shows the futures account's item
// "期货户" in the status bar.
//
// Text edits only (no JSON library), so that every test program can include this.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hosttest {

inline constexpr const char* TradeComponentLine =
    "    <VekoComponent Identity=\"VKTrade\" FileName=\"VKTrade.dll\" Dir=\"VKTrade\"><Name>VKTrade</Name></VekoComponent>";

// The component list with VKTrade's line after ZRAccount's (before ZRFrame's when the list has
// no ZRAccount); a list that has VKTrade already comes back as it is.
inline std::string ListWithTrade(const std::string& list)
{
    if (list.find("Identity=\"VKTrade\"") != std::string::npos) return list;
    const std::string line = std::string(TradeComponentLine) + "\n";
    std::size_t at = list.find("Identity=\"ZRAccount\"");
    if (at != std::string::npos) {
        at = list.find('\n', at);
        return at == std::string::npos ? list + "\n" + line : list.substr(0, at + 1) + line + list.substr(at + 1);
    }
    at = list.find("Identity=\"ZRFrame\"");
    if (at == std::string::npos) at = list.find("</VekoComponents>");
    if (at == std::string::npos) return list;
    at = list.rfind('\n', at);
    at = at == std::string::npos ? 0 : at + 1;
    return list.substr(0, at) + line + list.substr(at);
}

// The status bar settings with {"Item": "期货户", "Visible": true} first in "LayoutCfg".
inline std::string StatebarWithFuturesItem(const std::string& settings)
{
    const std::size_t key = settings.find("\"LayoutCfg\"");
    if (key == std::string::npos) return settings;
    const std::size_t open = settings.find('[', key);
    if (open == std::string::npos) return settings;
    const std::size_t close = settings.find(']', open);
    if (settings.substr(open, close - open).find("\"期货户\"") != std::string::npos) return settings;
    const std::size_t next = settings.find_first_not_of(" \t\r\n", open + 1);
    const bool empty = next == std::string::npos || settings[next] == ']';
    return settings.substr(0, open + 1) + "\n    { \"Item\": \"期货户\", \"Visible\": true }" + (empty ? "" : ",") +
           settings.substr(open + 1);
}

inline std::string ReadTreeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file (a link to the staged one included: the link goes, the staged file stays).
inline void ReplaceTreeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << text;
}

// In the installation at `root`: "bin/Components/ComponentList.xml" with VKTrade, read from
// `shippedList` (by default the tree's own list, which may be a link to the staged one), and
// "Cfg/UICfg/statebarCfg.json" with the "期货户" item. False when either file is missing.
inline bool WriteTradingTree(const std::filesystem::path& root, std::filesystem::path shippedList = {})
{
    const std::filesystem::path list = root / "bin" / "Components" / "ComponentList.xml";
    if (shippedList.empty()) shippedList = list;
    const std::filesystem::path statebar = root / "Cfg" / "UICfg" / "statebarCfg.json";
    if (!std::filesystem::exists(shippedList) || !std::filesystem::exists(statebar)) return false;
    ReplaceTreeFile(list, ListWithTrade(ReadTreeFile(shippedList)));
    ReplaceTreeFile(statebar, StatebarWithFuturesItem(ReadTreeFile(statebar)));
    return true;
}

}  // namespace hosttest
