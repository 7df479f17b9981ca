#include "tools/blocks/BlockDialogSlots.h"

#include "tools/blocks/DlgAddBlock.h"
#include "tools/blocks/DlgBatchOperation.h"
#include "tools/blocks/DlgSelfBlockAdd.h"
#include "tools/blocks/DlgSelfStockAdd.h"
#include "tools/blocks/DlgSelfStockMng.h"
#include "tools/shell/ToolsMakers.h"

namespace zrtools {

namespace {

std::optional<std::wstring> RunBlockName(const std::wstring& name, const std::wstring& title)
{
    CDlgSelfBlockAdd dialog;
    if (!title.empty()) dialog.SetCaption(title);
    dialog.SetBlockName(name);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.GetBlockName();
}

void RunBlockManager()
{
    CDlgSelfStockMng dialog;
    dialog.DoModal();
}

std::optional<NewBlock> RunBlockPicker()
{
    CDlgAddBlock dialog;
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return NewBlock { dialog.GetBlockID(), dialog.GetBlockName() };
}

std::optional<Json::Value> RunBatchOperation(const Json::Value& stocks, const std::wstring& blockId, const std::wstring& title)
{
    CDlgBatchOperation dialog;
    dialog.SetStocks(stocks);
    dialog.SetCaption(title);
    dialog.SetBlockID(blockId);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.GetCheckedStocks();
}

}  // namespace

void FillBlockDialogSlots(ToolsMakers& makers)
{
    makers.blockName = &RunBlockName;
    makers.blockManager = &RunBlockManager;
    makers.addToBlock = &RunAddToBlock;
    makers.addBlock = &RunBlockPicker;
    makers.batchOperation = &RunBatchOperation;
}

}  // namespace zrtools
