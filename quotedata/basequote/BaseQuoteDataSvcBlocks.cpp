// The blocks, custom blocks and user market tree of the base quote data service.
#include "basequote/BaseQuoteDataSvc.h"

namespace Veko::BaseQuote {

// Not written yet: no block.
BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::GetOrCreateBlock(std::wstring) { return {}; }

// Not written yet: no block.
BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::FindBlock(std::wstring) { return {}; }

// Not written yet: no block.
BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::GetBlockCopy(std::wstring) { return {}; }

// Not written yet: no block.
BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::FindSystemBlockOfStock(const STKPTR&) { return {}; }

// Not written yet: nothing is removed.
void BaseQuoteDataSvc::RemoveBlock(std::wstring) {}

// Not written yet: nothing is saved.
bool BaseQuoteDataSvc::SaveCustomBlocks() { return false; }

// Not written yet: nothing is loaded.
bool BaseQuoteDataSvc::LoadCustomBlocks() { return false; }

// Not written yet: nothing is loaded.
bool BaseQuoteDataSvc::LoadUserMarket() { return false; }

// Not written yet: nothing is reloaded.
void BaseQuoteDataSvc::ReloadBlocks() {}

// Not written yet: the value is dropped.
void BaseQuoteDataSvc::SetUserMarketOption(std::int32_t) {}

// Not written yet: no block matches.
std::vector<std::wstring> BaseQuoteDataSvc::FindBlocks(const TextMap&) { return {}; }

// Not written yet: the listener is dropped.
void BaseQuoteDataSvc::SetUserMarketListener(Utility::Handle<Utility::Shared>) {}

// Not written yet: no tree.
Json::Value BaseQuoteDataSvc::GetUserMarketJson() { return {}; }

// Not written yet: no tree.
Json::Value BaseQuoteDataSvc::GetBlockTreeJson() { return {}; }

// Not written yet: no custom block.
std::vector<std::wstring> BaseQuoteDataSvc::GetCustomBlockIds() { return {}; }

// Not written yet: nothing is saved.
void BaseQuoteDataSvc::SaveRecentViewBlock() {}

// Not written yet: nothing is loaded.
void BaseQuoteDataSvc::LoadRecentViewBlock() {}

// Not written yet: no block.
BaseQuoteDataSvc::BlockHandle BaseQuoteDataSvc::GetFavouritesBlock() { return {}; }

// Not written yet: no block.
bool BaseQuoteDataSvc::HasFavouritesBlock() { return false; }

}  // namespace Veko::BaseQuote
