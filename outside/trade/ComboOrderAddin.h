// The public trade add-in's stand-in ("Veko.Platform.Service.VKTAddinPublic"): the combination
// order of the option strategy window. A 1001 of kind 7 named "-704-@", "-705-@" or "-706-@"
// (one, two, three or more legs) with the body {"Type", "CombinationName", "CombinationVolume",
// "OrderList"} asks "组合下单" with each leg's code, side, lots (its "Volume" times the copies)
// and counter price (the ask for a buy, the bid for a sell); on Yes it sends one combination of
// opening limit orders at those prices on the engine's active account.
//
// Nothing is sent, and the answer is 0, for any other request, without a logged-in account, for
// a body that does not hold together, or when a leg has an unknown contract, no sound counter
// price (finite, positive, on the contract's tick) or less than one lot. One line per request
// goes to the add-ins' log. UI thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTI.h"
#include "sdk/core/Handle.h"

namespace Veko::TradeStandIn {

inline constexpr const wchar_t* PublicAddinName = L"VKTAddinPublic";
inline constexpr std::int32_t CombinationRecordMark = 7;
inline constexpr int MaxCombinationCopies = 10000;

class ComboOrderAddin : public Kernel::ServiceInterface, public Interface::VKTI {
public:
    ComboOrderAddin(Utility::Handle<Interface::VKTEngineI> engine, Utility::Handle<Interface::VKTContractI> contracts,
                    std::wstring logFile);

    int InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                       Json::Value& extra) override;

    struct Leg {
        STKPTR stock;
        bool buy { true };
        long long lots { 0 };
        double price { 0 };
        Json::Value contract;
    };
    // The legs of a sound body for the record's name; empty when anything does not hold.
    std::vector<Leg> ReadLegs(const Interface::VKTFunctionRecord& record, const Json::Value& body,
                              const Json::Value& account);

private:
    int Place(const Interface::VKTFunctionRecord& record, const Json::Value& body);
    bool Confirm(const std::vector<Leg>& legs, const std::wstring& name);
    bool Send(const Json::Value& account, const std::vector<Leg>& legs);
    void Log(std::int32_t command, std::uint32_t window, int answer);

    Utility::Handle<Interface::VKTEngineI> m_engine;
    Utility::Handle<Interface::VKTContractI> m_contracts;
    const std::wstring m_logFile;
    std::mutex m_logLock;
};

}  // namespace Veko::TradeStandIn
