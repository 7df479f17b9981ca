/*
 * Connects the block dialogs to the quote data service: it fetches the service by name, reads and
 * writes a block's number property, saves the custom blocks and sends the message that one has
 * changed.
 */
#include "tools/blocks/CustomBlocks.h"

#include "platform/crt.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"

namespace zrtools {

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> BlockData()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

int GetBlockNo(const BlockRef& block)
{
    // A missing block gives 0, and so does a number text that does not start with a number,
    // because _wtoi reports 0 for it.
    if (!block) return 0;
    const std::wstring text = block->GetProperty(L"BlockNo");
    return _wtoi(text.c_str());
}

void SetBlockNo(const BlockRef& block, int number)
{
    if (block) block->SetProperty(L"BlockNo", std::to_wstring(number));
}

void SaveBlocks()
{
    if (const auto data = BlockData()) data->SaveCustomBlocks();
}

void SendCustomBlockChanged(const std::wstring& blockId)
{
    Json::Value payload(Json::objectValue);
    payload[L"BlockID"] = blockId;
    SendJsonMsg(MsgCustomBlockChanged, payload);
}

}  // namespace zrtools
