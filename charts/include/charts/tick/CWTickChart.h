// CWTick: the content window through which a page shows one tick chart. A thin adapter: it
// makes the chart element on the page's window, passes placement, visibility, keys and
// messages on to it, and turns the page's named commands and function requests into element
// messages. The chart reads the page's state through the window (TickGraphOwner).
//
// Threads: the user-interface thread that owns the page.
#pragma once

#include <memory>
#include <string>

#include "charts/element/BaseUI.h"
#include "charts/tick/TickGraph.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/MsgReceiver.h"

class CWTick : public Veko::Kernel::ContentWindow,
               public Veko::Interface::Do2I,
               public Veko::Kernel::MsgReceiver,
               public TickGraphOwner {
public:
    explicit CWTick(const Veko::Interface::ContentWindowParams& params);
    ~CWTick() override;

    void SetParent(HWND parent) override;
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
    // The window registers no notices of its own.
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}

    // TickGraphOwner: the page's persistent record ("ActiveStock", "ItemInfoVisible").
    Json::Value GetParams() override;
    void SetParam(const std::wstring& name, const Json::Value& value) override;
    void Relayout() override;
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetCallTarget() override;

    // Null once PreDestroy ran and the window was destroyed.
    CTickGraph* m_chart { nullptr };
    std::unique_ptr<ElementHost> m_hostRecord;
    std::wstring m_pageHwndText;

private:
    bool m_detached { false };
};

namespace zrgraph {
// The maker the chart component's provider uses for "TickWindow".
Veko::Kernel::ContentWindow* MakeTickContentWindow(const Veko::Interface::ContentWindowParams& params);
}  // namespace zrgraph
