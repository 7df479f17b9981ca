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
//
// "TransferMsg" hands on only a crosshair linkage record that a chart of this process is
// sending at that moment: any other message or address from the page's texts is dropped, as
// the chart would write through it.
class CWKLineSingle : public Veko::Kernel::ContentWindow,
                      public Veko::Interface::Do2I,
                      public Veko::Kernel::MsgReceiver {
public:
    CWKLineSingle(const Veko::Interface::ContentWindowParams& params, const std::wstring& type);
    ~CWKLineSingle() override;

    // The chart's host window becomes the thread's active window / gets the keyboard focus.
    virtual void ActivateHostWindow();
    virtual void FocusHostWindow();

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
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    bool GetParam(Json::Value& param) override;
    RECT GetRect() override;
    Json::Value Do(const Json::Value& input) override;
    // 30007 (a set of re-initialised market ids): 30001 to the chart per market, ascending.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    // The normal centre's notices for a chart (strategies, trade lines, the drawing panel, the
    // crosshair), each posted to the chart as an element message. A worker of the centre.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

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
