// A small market table for the block tests, and a scratch root for their files.
#pragma once

#include <string>
#include <vector>

#include "../support/ScratchRoot.h"
#include "blocks/BlockMgr.h"
#include "tables/MarketTable.h"

namespace blocktest {

inline void AddMarket(Veko::MarketTable& table, int id, const std::wstring& name, const std::wstring& code)
{
    Veko::MarketRecord record;
    record.Base.MarketID = id;
    record.Base.Name = name;
    record.Base.Code = code;
    table.AddMarket(std::move(record));
}

inline void AddGroup(Veko::MarketTable& table, int marketId, int groupId, const std::wstring& code)
{
    Veko::MarketGroup group;
    group.Code = code;
    table.FindMarket(marketId)->SetGroup(groupId, group);
}

inline void AddItem(Veko::MarketTable& table, int marketId, const std::wstring& code, int groupId,
                    const std::wstring& variety = L"")
{
    Veko::BaseItemData item;
    item.MarketID = marketId;
    item.VKCode = code;
    item.GroupID = groupId;
    item.Variety = variety;
    table.FindMarket(marketId)->AddItem(item, Veko::DynItemData());
}

inline std::vector<std::wstring> Codes(const std::vector<Veko::STKPTR>& stocks)
{
    std::vector<std::wstring> codes;
    for (const auto& stock : stocks) codes.push_back(stock.VKCode);
    return codes;
}

// Files under a private root; the store sits on its own market table.
class BlockTest : public ScratchRoot {
protected:
    std::wstring Path(const std::string& relative) const { return platform::Utf8ToWide((m_root / relative).string()); }
    void WriteText(const std::string& relative, const std::string& text) const { WriteBytes(m_root / relative, text); }

    Veko::MarketTable m_table;
    Veko::BlockMgr m_store { m_table };
};

}  // namespace blocktest
