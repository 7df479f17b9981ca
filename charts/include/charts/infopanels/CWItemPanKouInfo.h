// CWItemPanKouInfo: the content window "ItemPanKouInfo" ("盘口信息窗口"), which puts the
// order-book panel (CItemPanKouInfoGraph) on a page. It runs the page's "NewParam",
// "SaveParam" and the functions "ChangeStock", "Linkage" and "RefreshData", keeps the
// instrument and block in its persistent data, and adds its items to the context menu: over the
// levels the quote-level popup for ten-level contracts, over both of the panel's rectangles
// "参数设置". Threads as its family base says.
#pragma once

#include <memory>
#include <string>

#include "charts/infopanels/InfoPanelWindow.h"

class CItemPanKouInfoGraph;

class CWItemPanKouInfo : public CWInfoPanelBase {
public:
    static constexpr std::uint32_t NoticeIds[3] = { 10000881, 10000882, 10000704 };

    explicit CWItemPanKouInfo(const Veko::Interface::ContentWindowParams& params);
    ~CWItemPanKouInfo() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void PreDestroy(const TextMap& params) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    Json::Value Do(const Json::Value& input) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    // By where the click (screen) lies: the levels, or the area below them down to the
    // panel's bottom.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    // The window's and the stored quote level, and 10000866 to the panels.
    int SetQuoteLevel(int level);
    bool SupportsQuoteLevel();
    // "行情档位" of "行情配置": 0 ... 3, else 0; `fallback` without the option service.
    static int StoredQuoteLevel(int fallback);

    // The instrument of "Stock" (text) and the block of "Block", made to agree, written back.
    void ChangeStock(const Json::Value& input) override;
    void Linkage(const Json::Value& input);

    CBaseUI* Panel() const override;
    void InitializePanel() override;
    CItemPanKouInfoGraph* OrderBookPanel() const { return panel; }

    int quoteLevel { 0 };
    bool menuOverPanel { false };

private:
    CItemPanKouInfoGraph* panel { nullptr };
};

namespace zrgraph {
// The maker the chart component's provider uses for "ItemPanKouInfo".
Veko::Kernel::ContentWindow* MakeItemPanKouInfoWindow(const Veko::Interface::ContentWindowParams& params);
}  // namespace zrgraph
