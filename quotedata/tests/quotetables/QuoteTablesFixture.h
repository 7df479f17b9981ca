// A private market table with the quote-table operations over it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "blocks/ServerVirtualStockMap.h"
#include "quotetables/ItemOps.h"
#include "quotetables/MarketOps.h"
#include "quotetables/TableHooks.h"
#include "quotetables/blocks/MarketSessions.h"
#include "quotetables/blocks/QuoteBlocks.h"
#include "quotetables/lookup/StockLookup.h"
#include "tables/XmlFiles.h"

namespace qtest {

using namespace Veko;
using namespace Veko::QuoteTables;

// The operation objects below hold no tables of their own: they are built over the one table
// member, so a change made through one shows up in the others. The table is declared first because
// members are constructed in declaration order, and lookup comes after virtualStocks because it
// takes its address.
class QuoteTablesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The hooks set here are shared by the whole process, not owned by the fixture. Tests
        // install lambdas that capture their own locals, so a hook left in place would call into a
        // finished test. The recorded ids are dropped so that the next test starts with none.
        TakeRecordedReinits();
        SetMarketReinitQueue(nullptr);
        SetDefaultSessionSource(nullptr);
        XmlFiles::SetLogSink(nullptr);
    }

    // A market with a code and a name.
    int Market(int id, const std::wstring& code = L"", const std::wstring& name = L"")
    {
        const int position = markets.AddMarket(id);
        // The record is a copy that already carries its id, which tells SetMarketData where to
        // store it.
        BaseMarketData data = *markets.GetMarketData(id);
        data.Code = code;
        data.Name = name;
        markets.SetMarketData(data);
        return position;
    }

    STKPTR Item(int marketId, const std::wstring& code, const std::wstring& brCode = L"", const std::wstring& name = L"",
                int groupId = 0)
    {
        BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.BRCode = brCode;
        item.Name = name;
        item.GroupID = groupId;
        return items.AddItem(item);
    }

    // Whether another thread could take the table lock now.
    bool TableFreeForOthers()
    {
        bool free = false;
        // The lock is recursive, so a tryLock from the calling thread would succeed even while
        // that thread holds it. A second thread gives the true answer, and the join makes its
        // result visible before it is read.
        std::thread other([&] {
            free = table.TableLock.tryLock();
            if (free) table.TableLock.unlock();
        });
        other.join();
        return free;
    }

    MarketTable table;
    MarketOps markets { table };
    ItemOps items { table };
    ServerVirtualStockMap virtualStocks { table, nullptr };
    StockLookup lookup { table, &virtualStocks };
    QuoteBlocks blocks { table };
    MarketSessions sessions { table };
};

}  // namespace qtest
