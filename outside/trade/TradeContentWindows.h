// The stand-in's content windows and instructions.
// - "CWDlgTradeEmbedded" (the item panel's "委" sheet) and "CWDlgTradeNormal" make the same
//   window: CDlgTradeNormal; "CWFastMousePanel" the ladder panel CFastMousePanelDlg. Each shows
//   its panel only while a trade account is active and unlocked (VKTContentWindow2).
// - "DragAndModifyOrder" (an order line dropped at a new price) modifies through a hidden
//   CHideOrderDlg and answers {"Sent": whether the move went out}; "EndDrawLineOrder" without a condition places a confirmed limit order at its
//   "Price". The cloud's condition orders are not available here: those instructions send
//   nothing and leave one log line.
// - "MoneyBar_Simple": the active account's fund figures in one row (MoneyBarWindow.h).
// UI thread, except that the log lines may come from any thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "MoneyBarWindow.h"
#include "TradePanels.h"
#include "controls/VKTContentWindow2.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/InstructProviderI.h"

namespace Veko::TradeStandIn {

// One panel in a page: the panel is made by Subclass under the frame's main window (without
// one, under the first parent it gets; or by MakePanel under any parent) and follows the
// page's stock.
class TradePanelWindow : public VKTContentWindow2, public Interface::Do2I {
public:
    enum class Kind { Normal, FastMouse };
    TradePanelWindow(Kind kind, const Interface::ContentWindowParams& params);
    ~TradePanelWindow() override;

    void Subclass() override;
    void SetParent(HWND parent) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    void SetActiveStock(const STKPTR& stock, const std::wstring& text, const Json::Value& value) override;
    // {"Function": "SyncPrice", "ActivityParam": {"OrderPrice"}}; null.
    Json::Value Do(const Json::Value& input) override;

    bool MakePanel(HWND parent);
    Kind PanelKind() const { return m_kind; }
    CDlgTradeNormal* Normal() const { return m_normal.get(); }
    CFastMousePanelDlg* FastMouse() const { return m_fastMouse.get(); }

private:
    HWND PanelHandle() const;
    void LoadPanelStock(const STKPTR& stock);

    Kind m_kind;
    STKPTR m_stock { -1, L"", -1, -1 };
    std::unique_ptr<CDlgTradeNormal> m_normal;
    std::unique_ptr<CFastMousePanelDlg> m_fastMouse;
};

class TradeWindowProvider : public Interface::ContentWindowProviderI {
public:
    Utility::Handle<Interface::ContentWindowI> CreateContentWindow(const std::wstring& type,
                                                                  Interface::ContentWindowParams& params) override;
    std::shared_ptr<Interface::ContentWindowTypes> GetContentWindowTypes() override;
};

class TradeOrderInstructions : public Interface::InstructProviderI {
public:
    using LogLine = std::function<void(const std::wstring& line)>;
    explicit TradeOrderInstructions(LogLine log);

    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;

    // The answer of the last instruction: true when an order request went to the order logic.
    bool LastSent() const { return m_lastSent; }
    // Ends the hidden order entry (UI thread).
    void Close();

private:
    bool DragAndModify(const Json::Value& params);
    bool DrawLineOrder(const Json::Value& params);
    void Log(const std::wstring& line);

    // The hidden entry, made at the first order and kept, so that the replacements it left
    // waiting are placed once their cancels are through.
    CHideOrderDlg* HiddenEntry();
    std::unique_ptr<CHideOrderDlg> m_hidden;
    LogLine m_log;
    std::mutex m_logLock;
    bool m_lastSent { false };
};

}  // namespace Veko::TradeStandIn
