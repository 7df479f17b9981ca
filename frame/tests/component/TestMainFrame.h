// A small dialog in the main frame's place: it runs one step once its loop turns, records the
// window messages the frame sends and posts it, and ends on the message the step leaves last.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ComponentStage.h"
#include "frame/component/ThisComponent.h"
#include "frame/component/ZRFrameInterface.h"
#include "platform/afx/afxwin.h"
#include "platform/windlg.h"

namespace frametest {

struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class TestMainFrame : public CDialog {
public:
    static constexpr UINT RunStepMsg = WM_APP + 1;
    static constexpr UINT EndMsg = WM_APP + 2;

    TestMainFrame() : m_template(153, 200, 100) { InitModalIndirect(&m_template); }

    // The step of the next dialog the maker makes; it runs inside the modal loop.
    static std::function<void(TestMainFrame&)>& NextStep()
    {
        static std::function<void(TestMainFrame&)> step;
        return step;
    }
    static std::unique_ptr<CDialog> Make() { return std::make_unique<TestMainFrame>(); }
    // What the last dialog received, kept after it has gone.
    static std::vector<ReceivedMessage>& Received()
    {
        static std::vector<ReceivedMessage> received;
        return received;
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        Received().clear();
        ::PostMessageW(GetSafeHwnd(), RunStepMsg, 0, 0);
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == RunStepMsg) {
            if (auto step = std::exchange(NextStep(), nullptr)) step(*this);
            // Queued behind whatever the step had posted.
            ::PostMessageW(GetSafeHwnd(), EndMsg, 0, 0);
            return 0;
        }
        if (message == EndMsg) {
            EndDialog(IDOK);
            return 0;
        }
        if (message >= 1000 && message < WM_APP) Received().push_back({ message, wParam, lParam });
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    platform::DialogTemplate m_template;
};

// The component on the stage, with the test dialog's maker installed for the stage's life.
class MainFrameStage {
public:
    MainFrameStage() : m_previousMaker(Veko::Service::SetMainFrameMaker(&TestMainFrame::Make)) {}
    ~MainFrameStage() { Veko::Service::SetMainFrameMaker(m_previousMaker); }
    MainFrameStage(const MainFrameStage&) = delete;
    MainFrameStage& operator=(const MainFrameStage&) = delete;

    ComponentStage stage;
    Handle<zrframe::ThisComponent> component {
        new zrframe::ThisComponent(Handle<Veko::Interface::ContainerI>(stage.container.get()))
    };

private:
    Veko::Service::MainFrameMaker m_previousMaker;
};

}  // namespace frametest
