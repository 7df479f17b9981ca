// Server virtual instruments: codes the quote server publishes that stand for a real contract.
//
// "vmap4clnt.ini" (configuration folder) maps, per market section (the market's code), virtual
// codes to "real market id,real code". The map is published in the shared data tree
// ("jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/Data", with "InitFlag" set once this
// process applied it), and an instrument the file does not name is resolved through its
// futures base data (member "2003": "code.market code").
//
// Threads: any thread. The map's lock guards both maps and is held through Resolve, which then
// takes the table lock and a market's record lock (map lock, table lock, record lock).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {

class MarketTable;

// What resolving asks of the base quote data service.
class VirtualStockLookups {
public:
    virtual ~VirtualStockLookups() = default;
    // The instrument's extended data of the key's data type; null when none.
    virtual Json::Value GetExtData(const DataKey& key, int flag) = 0;
    // The instrument lookup without options; nullopt when the market has no such instrument.
    virtual std::optional<STKPTR> FindStock(int marketId, const std::wstring& code) = 0;
};

class ServerVirtualStockMap {
public:
    static constexpr const wchar_t* DataAddress = L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/Data";
    static constexpr const wchar_t* InitFlagAddress = L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/InitFlag";

    ServerVirtualStockMap(MarketTable& table, VirtualStockLookups* lookups);

    // Made on first use over the process's market table; the data service sets its lookups.
    static ServerVirtualStockMap& Instance();
    static void DestroyInstance();
    void SetLookups(VirtualStockLookups* lookups);

    // The configuration folder's "vmap4clnt.ini".
    static std::wstring DefaultFilePath();
    void LoadFile();
    void LoadFile(const std::wstring& path);
    // Fills the map from the shared data unless this process already did.
    void EnsureLoaded();
    // Replaces both maps with the data, then sets the flag.
    void Apply(const Json::Value& data);
    // The real instrument, or the empty key (-1, empty code, -1, -1).
    STKPTR Resolve(const STKPTR& stock);

    // The virtual keys that point at a real key.
    std::set<STKPTR> VirtualsOf(const STKPTR& real) const;

private:
    STKPTR ResolveByBaseData(const STKPTR& stock);

    std::map<STKPTR, STKPTR> m_virtualToReal;
    std::map<STKPTR, std::set<STKPTR>> m_realToVirtual;
    MarketTable& m_table;
    VirtualStockLookups* m_lookups { nullptr };
    mutable Utility::RecMutex m_lock;
};

}  // namespace Veko
