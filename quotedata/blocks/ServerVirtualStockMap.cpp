/*
 * Maps virtual instruments to real ones and back. LoadFile turns the INI file into JSON, keyed by
 * market id and then by code, applies it to both maps and puts it into the shared container.
 * EnsureLoaded fills the maps from that container while the init flag is unset. Resolve asks the
 * map first and then falls back on base data from the lookups. m_lock guards the maps and the
 * lookups pointer, while the file is read under the table's locks.
 */
#include "blocks/ServerVirtualStockMap.h"

#include <memory>
#include <mutex>
#include <vector>

#include "blocks/ProfileSections.h"
#include "sdk/util/ProfileLists.h"
#include "platform/paths.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/TextFormat.h"
#include "sdk/util/TextSplit.h"
#include "tables/MarketTable.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

constexpr std::size_t SectionStep = 1024;

std::mutex g_instanceLock;
std::unique_ptr<ServerVirtualStockMap> g_instance;

void SetSharedValue(const wchar_t* address, const Json::Value& value)
{
    const auto container = GetContainer();
    // Without a container the value is not published and the caller is not told.
    if (container) container->SetJPathValue(address, value);
}

}  // namespace

ServerVirtualStockMap::ServerVirtualStockMap(MarketTable& table, VirtualStockLookups* lookups)
    : m_table(table), m_lookups(lookups)
{
}

ServerVirtualStockMap& ServerVirtualStockMap::Instance()
{
    std::lock_guard lock(g_instanceLock);
    // The shared instance starts without lookups, so its base data fallback gives empty keys until
    // SetLookups is called.
    if (!g_instance) g_instance = std::make_unique<ServerVirtualStockMap>(MarketTable::Instance(), nullptr);
    return *g_instance;
}

// References obtained from Instance end here; a later Instance call makes a new object with empty
// maps and no lookups.
void ServerVirtualStockMap::DestroyInstance()
{
    std::lock_guard lock(g_instanceLock);
    g_instance.reset();
}

void ServerVirtualStockMap::SetLookups(VirtualStockLookups* lookups)
{
    Guard guard(m_lock);
    m_lookups = lookups;
}

std::wstring ServerVirtualStockMap::DefaultFilePath()
{
    return platform::JoinPath(platform::GetInstallRoot(), L"Cfg\\vmap4clnt.ini");
}

void ServerVirtualStockMap::LoadFile() { LoadFile(DefaultFilePath()); }

void ServerVirtualStockMap::LoadFile(const std::wstring& path)
{
    Json::Value data(Json::objectValue);
    {
        Guard table(m_table.TableLock);
        for (const std::wstring& section : Utility::ReadProfileSectionNames(path, SectionStep)) {
            const MarketRecord* market = m_table.FindMarketWithCode(section);
            if (!market) continue;
            Guard record(market->RecordLock);
            Json::Value codes(Json::objectValue);
            const ProfileSections::SectionValues values(path, market->Base.Code, SectionStep);
            for (const auto& [code, real] : values.Entries()) {
                // In the section of market 8, the line "IF88=8,IF2401" becomes data["8"]["IF88"] =
                // "8,IF2401". Codes with an empty value are left out.
                if (!real.empty()) codes[code] = real;
            }
            if (!codes.empty()) data[IntToWString(market->Base.MarketID)] = std::move(codes);
        }
    }
    // A file that yields nothing leaves the current maps, the shared data and the flag as they
    // are.
    if (data.empty()) return;
    Apply(data);
    SetSharedValue(DataAddress, data);
}

void ServerVirtualStockMap::EnsureLoaded()
{
    Guard guard(m_lock);
    if (GetJPathBool(InitFlagAddress, false)) return;
    const Json::Value data = GetJPathValue(DataAddress);
    // While no data has been published the flag stays unset, so the next call looks again.
    if (!data.isNull()) Apply(data);
}

void ServerVirtualStockMap::Apply(const Json::Value& data)
{
    // EnsureLoaded already holds this lock when it calls, so the mutex has to be recursive.
    Guard guard(m_lock);
    m_virtualToReal.clear();
    m_realToVirtual.clear();
    if (data.isObject()) {
        for (auto market = data.begin(); market != data.end(); ++market) {
            const int marketId = WStringToInt(market.name());
            if (marketId <= 0 || !market->isObject()) continue;
            for (auto code = market->begin(); code != market->end(); ++code) {
                if (!code->isString()) continue;
                std::vector<std::wstring> fields;
                // "8,IF2401" splits into market 8 and code IF2401. Entries with fewer than two
                // fields, a market of 0 or less, or an empty code are skipped.
                if (!SplitText(code->asString(), L",", fields) || fields.size() < 2) continue;
                const int realMarket = WStringToInt(fields[0]);
                if (realMarket <= 0 || fields[1].empty()) continue;
                const STKPTR virtualKey(marketId, code.name());
                const STKPTR realKey(realMarket, fields[1]);
                m_virtualToReal[virtualKey] = realKey;
                // Several virtual instruments may share one real one, so the reverse map holds
                // sets.
                m_realToVirtual[realKey].insert(virtualKey);
            }
        }
    }
    SetSharedValue(InitFlagAddress, Json::Value(true));
}

STKPTR ServerVirtualStockMap::Resolve(const STKPTR& stock)
{
    EnsureLoaded();
    Guard guard(m_lock);
    // The maps' keys are built from market and code alone, so the lookup key is reduced to the
    // same two parts.
    const auto found = m_virtualToReal.find(STKPTR(stock.MarketID, stock.VKCode));
    if (found != m_virtualToReal.end()) return found->second;
    return ResolveByBaseData(stock);
}

// Runs under the lock Resolve holds, so SetLookups cannot change the pointer during the call.
STKPTR ServerVirtualStockMap::ResolveByBaseData(const STKPTR& stock)
{
    if (!m_lookups) return {};
    DataKey key;
    key.Stock = stock;
    key.DataType = L"FuturesBaseData";
    const Json::Value baseData = m_lookups->GetExtData(key, 1);
    if (baseData.isNull()) return {};

    const Json::Value& contract = baseData.isObject() ? baseData[L"2003"] : Json::Value::null;
    const std::wstring text = contract.isString() ? contract.asString() : std::wstring();
    int marketId = stock.MarketID;
    std::wstring code = text;
    std::vector<std::wstring> fields;
    // "IF2401.CFE" is searched as IF2401 in the market whose code is CFE. If that market is
    // unknown or there is no dot, the whole text is searched in the stock's own market.
    if (SplitText(text, L".", fields) && fields.size() >= 2) {
        Guard table(m_table.TableLock);
        if (const MarketRecord* market = m_table.FindMarketWithCode(fields[1])) {
            Guard record(market->RecordLock);
            marketId = market->Base.MarketID;
            code = fields[0];
        }
    }
    return m_lookups->FindStock(marketId, code).value_or(STKPTR());
}

// Does not call EnsureLoaded, so it answers from what has been applied so far. The result is a
// copy, usable after the lock is released.
std::set<STKPTR> ServerVirtualStockMap::VirtualsOf(const STKPTR& real) const
{
    Guard guard(m_lock);
    const auto found = m_realToVirtual.find(STKPTR(real.MarketID, real.VKCode));
    return found == m_realToVirtual.end() ? std::set<STKPTR>() : found->second;
}

}  // namespace Veko
