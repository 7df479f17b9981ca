// The table files and resumes of the base quote data service.
#include "basequote/BaseQuoteDataSvc.h"
#include "basequote/TableFiles.h"

namespace Veko::BaseQuote {

void BaseQuoteDataSvc::SetMarketInfoResume(Json::Value resume) { BaseQuote::SetMarketInfoResume(resume); }

Json::Value BaseQuoteDataSvc::GetMarketInfoResume() { return BaseQuote::GetMarketInfoResume(); }

void BaseQuoteDataSvc::SetNameTableResume(std::int32_t marketId, Json::Value resume)
{
    BaseQuote::SetNameTableResume(marketId, std::move(resume));
}

Json::Value BaseQuoteDataSvc::GetMarketResume(std::int32_t marketId) { return BaseQuote::GetMarketResume(marketId); }

void BaseQuoteDataSvc::SaveTables() { BaseQuote::SaveTables(); }

void BaseQuoteDataSvc::LoadTables(Json::Value flags) { BaseQuote::LoadTables(flags); }

void BaseQuoteDataSvc::Reserved8() {}

void BaseQuoteDataSvc::Reserved9() {}

}  // namespace Veko::BaseQuote
