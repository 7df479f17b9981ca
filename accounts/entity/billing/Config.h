// Config: the trade-middleware table from trading-platform type to trade-API library file,
// read from "<folder>/TradeMidware/EntityAccount.ini", section "平台类别", keys "PlatForm1" to
// "PlatForm100" in turn, each "type,library[,more]". The entity-account manager owns one and
// consults it, ahead of its built-in table, when it makes an account.
//
// Threads: none of its own; its owner serialises Load and Find.
#pragma once

#include <map>
#include <string>

namespace Veko::Account {

class Config {
public:
    static constexpr const wchar_t* Section = L"平台类别";
    static constexpr int MaxKeys = 100;
    static constexpr std::size_t MaxTypeLength = 31;
    static constexpr std::size_t MaxLibraryLength = 127;

    // Empties the table and reads it from the folder; an empty folder stands for the
    // installation's "Cfg". A value without a library part ends the reading, the first entry
    // of a type wins, and a library that is not a bare file name is skipped (it is loaded
    // later). Always true; a missing file gives an empty table.
    bool Load(const std::wstring& folder);
    // The library of exactly this type. The manager's description calls it FindTradeApiDll.
    bool Find(const std::wstring& type, std::wstring& library) const;
    const std::map<std::wstring, std::wstring>& GetTable() const { return m_libraries; }

private:
    std::map<std::wstring, std::wstring> m_libraries;
};

}  // namespace Veko::Account
