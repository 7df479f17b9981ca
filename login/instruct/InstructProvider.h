// The login's instructions: "QuoteLoginUI" (disconnect, then show the login dialog again as a
// relogin), "QuoteLogin" (show the dialog when no quote session exists), "QuoteLogout" (ask,
// then disconnect) and "ShowQuoteModifyPwdDlg" (the quote password dialog). Names compare
// exactly; every instruction answers the null value.
//
// Threads: Execute runs on the user-interface thread (the instruction service posts calls
// from other threads to the frame's window). The provider keeps no state.
#pragma once

#include "sdk/component/InstructProviderI.h"

namespace Veko::Login {

class InstructProvider : public Interface::InstructProviderI {
public:
    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;
};

// The instruction's parameters as text members, with "Relogin" added.
Json::Value DialogParameter(const Interface::InstructParams& params, bool relogin);

}  // namespace Veko::Login
