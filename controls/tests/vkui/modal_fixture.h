// Steps run inside a modal loop that a library function starts: the first idle moment of each
// modal dialog runs the next step with the dialog's window. A stage of the trade add-ins'
// stand-in (engine, configuration, demonstration function) and a frame whose main window is a
// top-level test window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../frame_fake.h"
#include "../dialogs/dialog_fixture.h"
#include "FakeTheme.h"
#include "TradeStandIn.h"
#include "platform/afx/afxwnd.h"
#include "platform/headless.h"
#include "sdk/component/UIFrameI.h"

namespace vkuitest {

namespace hl = platform::headless;
using Veko::Utility::Handle;

class ModalSteps {
public:
    using Step = std::function<void(HWND dialog)>;

    explicit ModalSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        hl::SetUnattended(false);
        m_spy = hl::AddMessageSpy([this](const hl::SpyRecord& record) {
            if (record.message != WM_KICKIDLE || record.lParam != 0 || m_steps.empty() || record.hwnd == m_last) return;
            m_last = record.hwnd;
            const Step step = m_steps.front();
            m_steps.erase(m_steps.begin());
            ++m_ran;
            step(record.hwnd);
        });
    }
    ~ModalSteps()
    {
        hl::RemoveMessageSpy(m_spy);
        hl::SetUnattended(true);
    }
    int Ran() const { return m_ran; }

private:
    std::vector<Step> m_steps;
    HWND m_last;
    int m_spy { 0 };
    int m_ran { 0 };
};

using frametest::FakeFrame;

struct TradeStage {
    TradeStage()
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        stage.registry->RegisterAPI(engine);
        stage.registry->RegisterAPI(frame);
        EXPECT_TRUE(main.CreateEx(0, AfxDefaultWndClass(), L"主窗口", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU()));
        EXPECT_TRUE(trade.CreateEx(0, AfxDefaultWndClass(), L"交易", WS_POPUP | WS_VISIBLE, 400, 0, 300, 200, HWND(), HMENU()));
        frame->main = main;
    }
    ~TradeStage()
    {
        for (CWnd* window : { &trade, &main })
            if (window->GetSafeHwnd()) window->DestroyWindow();
        hl::PumpUntilIdle();
    }
    // The trade configuration with `control` as its "Control" section.
    void Configure(const Json::Value& control)
    {
        Json::Value document(Json::objectValue);
        document[L"Control"] = control;
        if (config) stage.registry->UnregisterAPI(config);
        config = Handle<Veko::TradeStandIn::TradeConfig>(new Veko::TradeStandIn::TradeConfig(document));
        stage.registry->RegisterAPI(config);
    }

    uitest::ContainerStage stage;
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<FakeFrame> frame { new FakeFrame };
    Handle<Veko::TradeStandIn::TradeConfig> config;
    CWnd main;
    CWnd trade;
};

}  // namespace vkuitest
