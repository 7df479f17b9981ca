#include "threads/WorkerThreads.h"

#include <utility>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Login {

namespace {

constexpr const wchar_t* OptionBaseData = L"OptionBaseData";

Utility::Handle<Interface::BaseQuoteDataSvcI> BaseQuoteData()
{
    return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

Json::Value BaseDataParameters(std::int32_t marketId, const std::wstring& dataName)
{
    Json::Value market(Json::objectValue);
    market[L"MarketID"] = marketId;
    if (dataName == OptionBaseData) market[L"SerialFlag"] = 1;
    Json::Value parameters(Json::arrayValue);
    parameters.append(std::move(market));
    return parameters;
}

BaseDataLoadThread::BaseDataLoadThread(Utility::Handle<Interface::SessionI> session, std::int32_t marketId, std::wstring dataName)
    : session(std::move(session)), marketId(marketId), dataName(std::move(dataName))
{
}

void BaseDataLoadThread::run()
{
    if (!session || !ShouldRun()) return;
    Json::Value options(Json::objectValue);
    options[L"Sync"] = true;
    session->CallFunction(Json::Value(dataName), BaseDataParameters(marketId, dataName), options);
}

void BlockLoadThread::run()
{
    if (const auto data = BaseQuoteData()) data->LoadUserMarket();
}

void BlockBuildingThread::run()
{
    if (const auto data = BaseQuoteData()) data->ReloadBlocks();
}

void OptionsInitThread::run()
{
    if (const auto options = Kernel::GetNamedService<Interface::OptionsDataSvcI, L"OptionsDataSvc">()) options->ResetDataCenters();
}

void MetaSaveThread::run()
{
    if (const auto data = BaseQuoteData()) data->SaveTables();
}

}  // namespace Veko::Login
