// InstructProvider: ZRCom's five instructions, none searchable: four that connect, disconnect
// and disturb the quote data for testing, and the change of the quote account's password.
// Each runs by name, ends silently when a service, session or market is missing, and answers
// null. The console lines go to the process's UTF-8 output.
//
// Threads: any; the provider holds no state.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"

namespace Veko::QuoteCom {

// The account "TEST_CON" logs in with. No built-in values: missing ones are empty and 0.
struct TestAccount {
    std::wstring username;
    std::wstring password;
    int brokerId { 0 };
};

// From "QuoteTestAccount.ini" (section "TestAccount": "Username", "Password", "BrokerID") in
// the user's configuration folder. The file holds a password, so one that others may read or
// write is not used.
TestAccount ReadTestAccount();

// The market the market instructions disturb.
inline constexpr int kTestMarketId = 2001;

class InstructProvider : public Veko::Interface::InstructProviderI {
public:
    using InstructParams = Veko::Interface::InstructParams;

    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override;
};

}  // namespace Veko::QuoteCom
