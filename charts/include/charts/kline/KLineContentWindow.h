// CWKLineSingle: the content window through which a page shows one K-line chart. It owns the
// chart element, passes placement, visibility and messages on to it, applies the page's
// parameters once, and runs the page's named commands and the function commands.
//
// Threads: the user-interface thread; OnMsg is reached through the message agent, OnHPMsg
// comes on a worker of the high-performance centre and only posts.
#pragma once

#include <memory>
#include <string>

#include "charts/element/BaseUI.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/MsgReceiver.h"

class CKLineWindowSingleGraph;

// The centres hold a nested handler, not the window: PreDestroy detaches it (waiting for a
// delivery that is running) before the chart goes.
class CWKLineSingle : public Veko::Kernel::ContentWindow,
                      public Veko::Interface::Do2I,
                      public Veko::Kernel::MsgReceiver {
public:
    CWKLineSingle(const Veko::Interface::ContentWindowParams& params, const std::wstring& type);
    ~CWKLineSingle() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    bool GetParam(Json::Value& param) override;
    RECT GetRect() override;
    Json::Value Do(const Json::Value& input) override;
    // 30007 (a set of re-initialised market ids): 30001 to the chart per market, ascending.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;

    // Null once PreDestroy ran.
    CKLineWindowSingleGraph* m_chart { nullptr };
    std::unique_ptr<ElementHost> m_hostRecord;
    std::wstring m_pageHwndText;
};

namespace zrgraph {
// The maker the chart component's provider uses for "KLineChart".
Veko::Kernel::ContentWindow* MakeKLineContentWindow(const Veko::Interface::ContentWindowParams& params,
                                                    const std::wstring& type);
}  // namespace zrgraph
