// The table files and resumes of the base quote data service.
#include "basequote/BaseQuoteDataSvc.h"

namespace Veko::BaseQuote {

// Not written yet: the market-information resume is not kept.
void BaseQuoteDataSvc::SetMarketInfoResume(Json::Value) {}

// Not written yet: no resume.
Json::Value BaseQuoteDataSvc::GetMarketInfoResume() { return {}; }

// Not written yet: the resume is dropped.
void BaseQuoteDataSvc::SetNameTableResume(std::int32_t, Json::Value) {}

// Not written yet: no resume.
Json::Value BaseQuoteDataSvc::GetMarketResume(std::int32_t) { return {}; }

// Not written yet: nothing is saved.
void BaseQuoteDataSvc::SaveTables() {}

// Not written yet: nothing is loaded.
void BaseQuoteDataSvc::LoadTables(Json::Value) {}

void BaseQuoteDataSvc::Reserved8() {}

void BaseQuoteDataSvc::Reserved9() {}

}  // namespace Veko::BaseQuote
