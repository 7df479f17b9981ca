// The worker threads of the post-login work: each run operation makes one call on a service,
// so that downloads, block loading and building, option initialisation and metadata saving
// run beside one another and beside the work that waits for them.
//
//   BaseDataLoadThread   the session's base-data function of one market
//   BlockLoadThread      BaseQuoteDataSvc LoadUserMarket
//   BlockBuildingThread  BaseQuoteDataSvc ReloadBlocks
//   OptionsInitThread    OptionsDataSvc ResetDataCenters
//   MetaSaveThread       BaseQuoteDataSvc SaveTables
//
// Threads: each runs on its own system thread and shares nothing but the services it calls.
// Only BaseDataLoadThread reads its run flag, once, before its request; the others look their
// service up when they run and do nothing without it.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/SessionI.h"
#include "sdk/core/Handle.h"
#include "threads/StoppableThread.h"

namespace Veko::Login {

class BaseDataLoadThread : public StoppableThread {
public:
    BaseDataLoadThread(Utility::Handle<Interface::SessionI> session, std::int32_t marketId, std::wstring dataName);

    // The session function named by the data name, with [{"MarketID": id}] ("SerialFlag": 1 as
    // well for "OptionBaseData") and {"Sync": true}; the result is not examined.
    void run() override;

    const Utility::Handle<Interface::SessionI> session;
    const std::int32_t marketId;
    const std::wstring dataName;
};

// [{"MarketID": id}] with "SerialFlag": 1 for "OptionBaseData".
Json::Value BaseDataParameters(std::int32_t marketId, const std::wstring& dataName);

class BlockLoadThread : public StoppableThread {
public:
    void run() override;
};

class BlockBuildingThread : public StoppableThread {
public:
    void run() override;
};

class OptionsInitThread : public StoppableThread {
public:
    void run() override;
};

class MetaSaveThread : public StoppableThread {
public:
    void run() override;
};

}  // namespace Veko::Login
