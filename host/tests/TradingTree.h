// The trade stand-in VKTrade in a test installation. The shipped component list names it after
// ZRAccount (whose account managers it looks up when it starts) and before ZRFrame, and the
// shipped status bar shows the futures account's item "期货户": a test tree trades as shipped.
// A test that needs an installation without a trade engine takes VKTrade out of its own copy
// of the list.
//
// Text edits only (no JSON or XML library), so that every test program can include this.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hosttest {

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

// Where the component's line starts in the list; npos when the list does not name it.
inline std::size_t ComponentLineAt(const std::string& list, const std::string& identity)
{
    const std::size_t at = list.find("Identity=\"" + identity + "\"");
    if (at == std::string::npos) return at;
    const std::size_t start = list.rfind('\n', at);
    return start == std::string::npos ? 0 : start + 1;
}

// The component list without VKTrade's line.
inline std::string ListWithoutTrade(const std::string& list)
{
    const std::size_t start = ComponentLineAt(list, "VKTrade");
    if (start == std::string::npos) return list;
    const std::size_t end = list.find('\n', start);
    return list.substr(0, start) + (end == std::string::npos ? std::string() : list.substr(end + 1));
}

// Whether the list starts VKTrade after ZRAccount and before ZRFrame.
inline bool ListTrades(const std::string& list)
{
    const std::size_t account = ComponentLineAt(list, "ZRAccount");
    const std::size_t trade = ComponentLineAt(list, "VKTrade");
    const std::size_t frame = ComponentLineAt(list, "ZRFrame");
    return account != std::string::npos && trade != std::string::npos && frame != std::string::npos &&
           account < trade && trade < frame;
}

// The installation at `root` without the trade engine: its "bin/Components/ComponentList.xml"
// (which may be a link to the staged one) replaced by one without VKTrade. False when there is
// no list.
inline bool RemoveTheTradeEngine(const std::filesystem::path& root)
{
    const std::filesystem::path list = root / "bin" / "Components" / "ComponentList.xml";
    if (!std::filesystem::exists(list)) return false;
    ReplaceTreeFile(list, ListWithoutTrade(ReadTreeFile(list)));
    return true;
}

}  // namespace hosttest
