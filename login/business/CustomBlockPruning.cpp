#include "business/CustomBlockPruning.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VStockMgrSvc2I.h"

namespace Veko::Login {

namespace {

// True when at least one key was removed.
bool RemoveMissingStocks(Interface::BaseQuoteDataSvcI& data, const wchar_t* blockId)
{
    const auto block = data.FindBlock(blockId);
    if (!block) return false;
    // The manager enters its spreads into the rebuilt tables from a posted login step, which may
    // come after this: a spread it keeps is no missing instrument.
    const auto spreads = Kernel::GetNamedService<Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    bool removed = false;
    for (const STKPTR& key : block->GetStocks()) {
        if (data.GetItemData(key) || (spreads && spreads->IsVirtualContract(key))) continue;
        block->RemoveStock(key);
        removed = true;
    }
    return removed;
}

}  // namespace

void PruneCustomBlocks(Interface::BaseQuoteDataSvcI& data)
{
    if (RemoveMissingStocks(data, L"CUSTOM_BLOCK_ID_3")) data.SaveCustomBlocks();
    if (RemoveMissingStocks(data, L"CUSTOM_BLOCK_RECENT_VIEW")) data.SaveRecentViewBlock();
}

}  // namespace Veko::Login
