// The blocks, custom blocks and user market tree of the base quote data service.
#include "basequote/BaseQuoteDataSvc.h"
#include "basequote/BlockSlots.h"
#include "blocks/BlockMgr.h"
#include "blocks/UserMarketMgr.h"
#include "sdk/component/DoI.h"

namespace Veko::BaseQuote {

BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::GetOrCreateBlock(std::wstring blockId)
{
    return BlockMgr::Instance().GetOrCreateBlock(blockId);
}

BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::FindBlock(std::wstring blockId)
{
    return BlockMgr::Instance().FindBlock(blockId);
}

BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::GetBlockCopy(std::wstring blockId)
{
    return BlockMgr::Instance().GetBlockCopy(blockId);
}

BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::FindSystemBlockOfStock(const STKPTR& key)
{
    return BlockMgr::Instance().FindSystemBlockOfStock(key);
}

void BaseQuoteDataSvc::RemoveBlock(std::wstring blockId) { BlockMgr::Instance().RemoveBlock(blockId); }

bool BaseQuoteDataSvc::SaveCustomBlocks()
{
    return BaseQuote::SaveCustomBlocks(BlockMgr::Instance(), CurrentBlockFolders());
}

bool BaseQuoteDataSvc::LoadCustomBlocks()
{
    return BaseQuote::LoadCustomBlocks(BlockMgr::Instance(), CurrentBlockFolders());
}

bool BaseQuoteDataSvc::LoadUserMarket() { return BaseQuote::LoadUserMarket(BlockStores::Process(), CurrentBlockFolders()); }

void BaseQuoteDataSvc::ReloadBlocks() { BaseQuote::ReloadBlocks(BlockStores::Process(), CurrentBlockFolders()); }

void BaseQuoteDataSvc::SetUserMarketOption(std::int32_t value) { CUserMarketMgr::Instance().OnMarketChanged(value); }

std::vector<std::wstring> BaseQuoteDataSvc::FindBlocks(const TextMap& filter)
{
    return BlockMgr::Instance().FindBlocks(filter);
}

// The tree hands the listener to its nodes as a visitor; anything else visits nothing.
void BaseQuoteDataSvc::SetUserMarketListener(Utility::Handle<Utility::Shared> listener)
{
    CUserMarketMgr::Instance().Walk(Utility::Handle<Interface::DoI>::DynamicCast(listener));
}

Json::Value BaseQuoteDataSvc::GetUserMarketJson() { return CUserMarketMgr::Instance().GetTreeJson(); }

Json::Value BaseQuoteDataSvc::GetBlockTreeJson() { return BaseQuote::GetBlockTreeJson(BlockStores::Process()); }

std::vector<std::wstring> BaseQuoteDataSvc::GetCustomBlockIds() { return BlockMgr::Instance().GetCustomBlockIds(); }

void BaseQuoteDataSvc::SaveRecentViewBlock() { BaseQuote::SaveRecentViewBlock(BlockMgr::Instance(), CurrentBlockFolders()); }

void BaseQuoteDataSvc::LoadRecentViewBlock() { BaseQuote::LoadRecentViewBlock(BlockMgr::Instance(), CurrentBlockFolders()); }

BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::GetFavouritesBlock() { return BlockMgr::Instance().GetDefaultCustomBlock(); }

bool BaseQuoteDataSvc::HasFavouritesBlock() { return BlockMgr::Instance().RefreshDefaultCustomBlock(); }

}  // namespace Veko::BaseQuote
