// CWItemInfo: the content window "ItemInfo" ("信息窗口"), which puts the item information
// panel (CItemInfoGraph) on a page. It forwards the window operations to the panel, runs the
// page's commands ("NewParam", "SaveParam", "UpdateState", "TabChange", "SetWindowMsgAgent",
// "BigDealChanged", "GetBigDealValue") and functions ("ChangeStock", "Linkage",
// "RefreshData"), keeps the instrument and block in its persistent data and turns the
// message-centre notices 10000881, 10000882, 10000704 and 10000883 into panel messages.
// Threads as its family base says.
#pragma once

#include <memory>
#include <string>

#include "charts/infopanels/InfoPanelWindow.h"

class CItemInfoGraph;

class CWItemInfo : public CWInfoPanelBase {
public:
    static constexpr std::uint32_t NoticeIds[4] = { 10000881, 10000882, 10000704, 10000883 };

    explicit CWItemInfo(const Veko::Interface::ContentWindowParams& params);
    ~CWItemInfo() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void PreDestroy(const TextMap& params) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    Json::Value Do(const Json::Value& input) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    // The panel's items of the page's context menu, by where the click (screen) lies: the
    // levels, the area below them, the trade list.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    // The window's, the component's and the stored quote level, and 10000866 to the panels.
    int SetQuoteLevel(int level);
    // Whether the panel's instrument is a ten-level one.
    bool SupportsQuoteLevel();
    // The chart items that make no sense over the panel go.
    static void PruneChartMenu(HMENU menu);

    // The instrument of "Stock" (text) and the block of "Block", or the default, written back.
    void ChangeStock(const Json::Value& input) override;
    // The "ChangeStock" function: straight to the panel in a multi-stock cell, else the panel
    // follows "ActiveStock".
    void DoChangeStock(const Json::Value& input);
    void Linkage(const Json::Value& input);
    void TabChange(const TextMap& params);

    CBaseUI* Panel() const override;
    void InitializePanel() override;
    CItemInfoGraph* ItemPanel() const { return panel; }

    // 0 a multi-stock cell on a normal screen, 1 without a window type, 2 with one.
    static int PanelModeOf(const std::wstring& wndType, bool screen4K);

    int quoteLevel { 0 };
    bool menuOverPanel { false };

private:
    CItemInfoGraph* panel { nullptr };
};

namespace zrgraph {
// The maker the chart component's provider uses for "ItemInfo".
Veko::Kernel::ContentWindow* MakeItemInfoWindow(const Veko::Interface::ContentWindowParams& params);
}  // namespace zrgraph
