// CWTrend: the content window through which a page shows one time-sharing chart. It owns the
// chart element and its host record, passes placement, visibility and messages on to it, sets
// the chart's window properties from the page's parameters once, runs the page's named
// commands and function requests, and turns the normal centre's notices into element
// messages. The chart reads the page's state through the window (TrendOwnerI).
//
// Threads: the user-interface thread; OnVekoNotify comes on a worker of the normal centre and
// only posts.
#pragma once

#include <memory>
#include <string>

#include "charts/element/BaseUI.h"
#include "charts/trend/TrendOwnerI.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/MsgReceiver.h"

class CTrendGraph;

// "TransferMsg" hands on only a crosshair linkage record that a chart of this process is
// sending at that moment: any other message or address from the page's texts is dropped, as
// the chart would write through it.
class CWTrend : public Veko::Kernel::ContentWindow,
                public Veko::Interface::Do2I,
                public Veko::Kernel::MsgReceiver,
                public TrendOwnerI {
public:
    explicit CWTrend(const Veko::Interface::ContentWindowParams& params);
    ~CWTrend() override;

    // Takes one argument and does nothing.
    virtual void OnHook(int) {}
    // The chart's host window gets the keyboard focus unless it has it.
    virtual void TakeFocus();
    // The date dialog of the context menu ("选择日期"): after OK the chart shows the chosen
    // day, a later one than the trading date taken back to it and a holiday to the workday
    // before it.
    virtual void OpenDateDialog();
    // The main-contract selection for a variety: remembered as "MaxStock" for the chart's
    // restore, which hands it to the variety selection.
    virtual void SelectMainContract(const std::wstring& block, const std::wstring& prefix);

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
    // The context menu at screen point (x, y): the rows of the trade line, the drawing or the
    // indicator under it, else the chart's own; null in a multi window, without a chart or
    // without a menu. Ids are the first id plus the row's index in the result, which starts
    // with the host's rows.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& hostRows) override;
    int OnMenuCommand(TextMap row, std::int32_t unused) override;
    // Sets "行情档位" (1 to 3) and tells every window.
    void SetQuoteLevel(int level);
    bool GetParam(Json::Value& param) override;
    RECT GetRect() override;
    Json::Value Do(const Json::Value& input) override;
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    // 10000863 posts 10058; 10000875, 58007053 and 58007026 post 1124; 10000855 nothing.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // TrendOwnerI.
    int GetDayCount() override { return m_trendDays; }
    void SetDayCount(int count) override { m_trendDays = count; }
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetContentWindow() override;
    Veko::Utility::JsonDataUnit* GetTransientData() override;
    Json::Value GetParams() override;
    void SetParams(const Json::Value& params) override;

    // Null after PreDestroy.
    CTrendGraph* m_chart { nullptr };
    std::unique_ptr<ElementHost> m_hostRecord;
    std::wstring m_pageHwndText;
    std::vector<std::wstring> m_customBlockIds;
    int m_trendDays { 1 };
    // "行情档位": 1, 2 or 3; 0 when the setting is absent.
    int m_quoteLevel { 0 };
    // 0 ordinary, 1 for "DBOP_ESC", 2 in multi windows.
    int m_dbop { 0 };
    // "HisTrend": no current-price line for the trade lines.
    bool m_hisTrend { false };
    bool m_infoWndSwitchOff { false };
    // The indicator the last menu was built for: a pane index, MenuMainIndicator for the
    // main layer's, -1 for none.
    static constexpr int MenuMainIndicator = -2;
    int m_menuIndicator { -1 };
};

namespace zrgraph {
// The maker the chart component's provider uses for "TrendChart".
Veko::Kernel::ContentWindow* MakeTrendContentWindow(const Veko::Interface::ContentWindowParams& params);
}  // namespace zrgraph
