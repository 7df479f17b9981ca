// The frame component's services as they meet a container: a fake container with a small
// shared data tree, recording normal and high-performance centres, and a counting API
// registry, which is this library's container while the stage lives.
#pragma once

#include <string>
#include <vector>

#include "../../../quotedata/tests/support/TreeContainer.h"
#include "FrameFakes.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/options/FrameOptions.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/MsgCenterAccess.h"

namespace frametest {

struct TreeContainerHolder {
    // The library's application object, as the loaded library has one.
    CZRFrameApp app;
    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
};

class ComponentStage : public TreeContainerHolder, public ServiceRegistrar {
public:
    ComponentStage() : ServiceRegistrar(*container)
    {
        container->RegisterService(NormalMsgCenterName, normal);
        container->RegisterService(HPMsgCenterName, highPerformance);
        FrameOptions::ResetForTesting();
        m_dialogSpy = platform::headless::AddMessageSpy([this](const platform::headless::SpyRecord& r) {
            if (r.message == WM_INITDIALOG) dialogsShown.push_back(r.hwnd);
        });
    }
    ~ComponentStage()
    {
        platform::headless::RemoveMessageSpy(m_dialogSpy);
        FrameOptions::ResetForTesting();
    }

    // The posts of an id on the normal centre, in order.
    std::vector<Json::Value> Posted(std::uint32_t msgId) const
    {
        std::vector<Json::Value> bodies;
        for (const componenttest::CentreCall& call : normal->calls)
            if (call.msgId == msgId && call.operation.starts_with("Post")) bodies.push_back(call.payload);
        return bodies;
    }
    std::vector<componenttest::CentreCall> PostedHP() const
    {
        std::vector<componenttest::CentreCall> posts;
        for (const componenttest::CentreCall& call : highPerformance->calls)
            if (call.operation == "PostAsync") posts.push_back(call);
        return posts;
    }

    Handle<componenttest::RecordingMsgCenter> normal { new componenttest::RecordingMsgCenter };
    Handle<componenttest::RecordingHPMsgCenter> highPerformance { new componenttest::RecordingHPMsgCenter };
    // The dialogs made while the stage lives (the headless screen answers modal ones itself).
    std::vector<HWND> dialogsShown;

private:
    componenttest::ContainerGlobalScope m_scope { container.get() };
    int m_dialogSpy { 0 };
};

inline Json::Value StateBody(const wchar_t* state)
{
    Json::Value body(Json::objectValue);
    body[L"State"] = state;
    return body;
}

}  // namespace frametest
