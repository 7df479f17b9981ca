// The cloud's instructions: the login (or, logged in, the cloud service dialog), registration,
// password reset, binding prompt, account manager, messages, cloud service dialog, the
// background windows and the manual relogin notice. Names compare exactly; the JSON form runs
// them, the map form does nothing (the instruction service hands map calls of these names to
// the JSON form, Cfg/InstructToTranslate.json).
//
// Threads: the user-interface thread (callers elsewhere defer with "CallLater"); the window
// handles are touched only there and at destruction.
#pragma once

#include "sdk/component/InstructProviderI.h"
#include "sdk/core/Handle.h"
#include "sdk/window/ContentWindowI.h"

namespace zrcloud {

class InstructProvider : public Veko::Interface::InstructProviderI {
public:
    ~InstructProvider() override;

    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override;

    // The background windows made so far (empty handles until then).
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> MessageWindow() const { return m_messageWindow; }
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> TipsWindow() const { return m_tipsWindow; }

private:
    void PopZRCloudDlg();
    void PopCloudMsgDlg();
    void StartMsgReceiveSvc();

    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_messageWindow;
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_tipsWindow;
};

}  // namespace zrcloud
