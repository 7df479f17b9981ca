// CWItemTradeDetailInfo: the content window "ItemTradeDetail" ("成交明细窗口"), which puts the
// trade-detail panel (CItemTradeDetailGraph) on a page. It runs the page's "NewParam",
// "SaveParam" and the functions "ChangeStock", "Linkage" and "RefreshData", keeps the
// instrument and block in its persistent data and adds nothing to context menus. Threads as its
// family base says.
#pragma once

#include <memory>
#include <string>

#include "charts/infopanels/InfoPanelWindow.h"

class CItemTradeDetailGraph;

class CWItemTradeDetailInfo : public CWInfoPanelBase {
public:
    explicit CWItemTradeDetailInfo(const Veko::Interface::ContentWindowParams& params);
    ~CWItemTradeDetailInfo() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void PreDestroy(const TextMap& params) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    Json::Value Do(const Json::Value& input) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;

    // The instrument of "Stock" (text) and the block of "Block", or the default, written back.
    void ChangeStock(const Json::Value& input) override;
    void Linkage(const Json::Value& input);

    CBaseUI* Panel() const override;
    void InitializePanel() override;
    CItemTradeDetailGraph* TradePanel() const { return panel; }

private:
    CItemTradeDetailGraph* panel { nullptr };
};

namespace zrgraph {
// The maker the chart component's provider uses for "ItemTradeDetail".
Veko::Kernel::ContentWindow* MakeItemTradeDetailWindow(const Veko::Interface::ContentWindowParams& params);
}  // namespace zrgraph
