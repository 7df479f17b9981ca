// CWWndCombo: the content window of a chart page cell. It puts up to three parts into one
// rectangle: the mini quote list on the left, the left-top content window (the page's main
// view, made by type through the content-window service) and the right window (normally the
// item information panel). It keeps its state in the cell's persistent and transient data
// units, which its inner windows share, and takes the page's commands for all its parts.
//
// Lifetime: the content window, Do2I and message-handler bases share one count. The companion
// (m_pUI) and the normal centre's registrations hold counted references until PreDestroy,
// which the page calls before it drops its handle. User-interface thread, except the
// message-centre deliveries (OnVekoNotify), which only post.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/minilist/MiniListOwner.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/ContentWindow.h"

class CWnd;
class CComboUI;
class CMiniQuotationListWrap;

namespace Veko::Utility {
class JsonDataUnit;
}

class SettingsReadListener;

class CWWndCombo : public Veko::Kernel::ContentWindow,
                   public Veko::Interface::Do2I,
                   public Veko::Kernel::MsgHandler,
                   public MiniListOwnerI {
public:
    using TextMap = Veko::Interface::ContentWindowI::TextMap;
    using ContentWindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

    explicit CWWndCombo(const TextMap& params);
    ~CWWndCombo() override;
    CWWndCombo(const CWWndCombo&) = delete;
    CWWndCombo& operator=(const CWWndCombo&) = delete;

    // The second half of construction: data ids, linkage group, companion, persistent data.
    void InitFromParams(const TextMap& params);
    void ReadUserData(const Json::Value& persistent);

    // ContentWindowI.
    void Reserved0() override {}
    void SetParent(HWND parent) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void Subclass() override {}
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t a, std::int32_t b,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    // The right window's answer, then the left-top window's over it.
    bool GetParam(Json::Value& param) override;
    // The rectangle given to Move.
    RECT GetRect() override;
    // The handle test: true for the left-top and the right window.
    bool Contains(ContentWindowHandle other) override;
    bool HasInnerWindow(ContentWindowHandle other) { return Contains(std::move(other)); }

    // Do2I: the Function commands.
    Json::Value Do(const Json::Value& input) override;
    // MsgHandlerI: the high-performance centre brings nothing here. The normal centre's
    // deliveries come on its worker threads: they only post.
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    void ReloadWindowOptions();
    // The information panel's side as the property manager read it last.
    void ApplyInfoSide();

    // Keys and the wheel.
    static bool IsDescendantWindow(HWND window, HWND candidate);
    int HandleWheelCommand(UINT keys, short delta, int x, int y);
    bool OnPageKeyDown(UINT key);
    bool OnPageKeyUp(UINT key);

    // The context menu's big-deal setting; also the "BigDeal" command.
    void ShowBigDealDialog();
    // Posts `id` with a null body on the normal centre.
    static void PostPlainMsg(std::uint32_t id);

    // MiniListOwnerI.
    Veko::STKPTR GetCurrentStock() override { return m_activeStock; }
    std::wstring GetActiveBlockText() override { return m_activeBlock; }
    Veko::Interface::Do2I* GetDo2() override { return this; }
    ContentWindowHandle GetMsgTarget() override { return ContentWindowHandle(this); }

    // Inner windows and layout.
    void CreateQuotationList(const std::wstring& pageType);
    // Keys "LeftTop" and "Right" name the window types; the rest is passed on to the windows
    // made. False without the content-window service.
    bool SetInnerWindows(const TextMap& params);
    void AddLinkageAcceptor(std::int32_t group, ContentWindowHandle window);
    void RemoveLinkageAcceptor(ContentWindowHandle window);
    void Relayout();
    bool IsGraphWindow();
    bool HasDbopWindow();
    void ToggleQuoteList();

    // Commands and saved state.
    void OnNewParam();
    void OnSaveParam();
    void OnUpdateParam();
    void WriteUserData(Json::Value& saved);
    void SaveUndoRedoLists();

    // ContentWindowI: the accepted page types and the page moves (report and chart in turn,
    // a given type, back, forward).
    bool IsType(const std::wstring& type) override;
    bool CycleWindow(TextMap& params) override;
    bool ChangeWindow(std::wstring type, TextMap* params) override;
    bool UndoWindow(TextMap& params) override;
    bool RedoWindow(TextMap& params) override;

    // Page types. SwitchLayout builds the inner windows of a type (false, nothing changed, for
    // a type without a layout or with an inner type nobody registered); ApplyPageType is the
    // whole change, with the page parameters and the new windows' linkage.
    bool SwitchLayout(const TextMap& params, std::wstring type);
    bool ApplyPageType(const TextMap& params, std::wstring type);
    void RefreshAfterSwitch();
    // The level of a type: the configured one, else the table's; the persistent "CWLevel" wins.
    std::int32_t PageLevel(const std::wstring& type);
    // The page parameters of a change, written into the locked persistent data.
    void ApplyPageParams(Json::Value& persistent, const TextMap& params);
    // The parameters of a change to the current type, then "NewParam".
    void ReapplyParams(const Json::Value& params);
    void SwitchPage(const TextMap& params, const std::wstring& type);
    void UndoSwitch(const std::wstring& type, const TextMap& params);
    void AddUndo(const std::wstring& type);
    void AddRedo(const std::wstring& type);
    bool CycleKLineTrend();
    bool NextStockByPageKey();

    // The active stock.
    void ApplyStockChange(const Json::Value& command);
    void GetInitialStock(Veko::STKPTR& stock, std::wstring& block);
    void ChangeStock(const Json::Value& command, bool fromLinkage);
    void ForwardCycleChange(const Json::Value& params);
    void GoPrevNextStock(bool next);
    void StepStock(int step);
    void PostLinkageActivity(const Json::Value& activity);

    CWnd* m_pageWnd { nullptr };
    std::wstring m_pageHwndText;
    bool m_inChildFrame { false };
    bool m_showQuotationList { false };
    std::int32_t m_quotationListWidth { 0 };
    std::int32_t m_focusPart { 1 };
    CMiniQuotationListWrap* m_pQuotationList { nullptr };
    bool m_quotationListAllowed { true };
    ContentWindowHandle m_leftTopWindow;
    ContentWindowHandle m_rightWindow;
    CComboUI* m_pUI { nullptr };
    HWND m_pageHwnd;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> m_persistentUnit;
    Json::Value m_persistentSnapshot;
    std::vector<Veko::STKPTR> m_stockList;
    std::wstring m_pageType;
    Veko::STKPTR m_activeStock;
    std::wstring m_activeBlock;
    std::int32_t m_activeStockIndex { 0 };
    bool m_subscribeNow { true };
    bool m_addInfoMenuItems { true };
    std::int32_t m_wheelMode { 0 };
    std::int32_t m_linkageGroup { 1002 };
    bool m_changeStockEnabled { true };
    std::vector<std::wstring> m_undoList;
    std::vector<std::wstring> m_redoList;
    std::wstring m_lastReportType;
    std::map<std::wstring, std::int32_t> m_cwLevels;
    bool m_infoOnLeft { false };
    std::unique_ptr<SettingsReadListener> m_settingsListener;
    // Read by the normal centre's workers when they answer a state request.
    std::atomic<bool> m_trendFirst { true };
    std::atomic<bool> m_tickFirst { false };
    bool m_simple { false };
    bool m_specialMax { false };
    bool m_enableChangeCW { true };
    bool m_savedEnableChangeCW { false };
    bool m_maximized { false };
    bool m_hasUserData { false };
    std::wstring m_pageId;

    // The key of the stock list this window last put into the transient data's "Stocks".
    std::wstring m_ownStocksKey;

private:
    // The persistent data's "ItemInfoVisible": true when absent or null, and without a unit.
    bool ItemInfoVisible();
    void SendMsgAgent(const ContentWindowHandle& window);
    // "SaveParam", PreDestroy and release of an inner window that goes.
    void DropInnerWindow(ContentWindowHandle& window, bool saveFirst);
    void ForwardCommand(const std::wstring& command, const TextMap& params);
    void OnMaximizeEvent(const TextMap& params);
    // The inner windows and the window itself out of their groups and into `group`.
    void RelinkInnerWindows() { RelinkAll(m_linkageGroup); }
    void RelinkAll(std::int32_t group);
    // 30112 and 30111 to the host window.
    bool HostMaximised();
    // The item information panel: the right window when it is one, else the left-top one
    // when there is no right window and it is one.
    ContentWindowHandle ItemInfoWindow() const;
    void RestoreHost();
    void FocusHost();
};

// What the big-deal dialog gave back after OK.
struct ComboBigDealChoice {
    std::int32_t threshold { 0 };
    bool alwaysOn { false };  // "大单提取功能始终有效"
    bool changed { false };
};
// Runs the big-deal dialog modally over `parent` from `threshold`; empty when it was cancelled.
using ComboBigDealDialog = std::function<std::optional<ComboBigDealChoice>(HWND parent, std::int32_t threshold)>;
// The dialog the window runs; an empty one puts back the library's CDlgBigDealCfg.
void SetComboBigDealDialog(ComboBigDealDialog dialog);

namespace zrgraph {
// The maker the chart component's provider uses for the page types.
Veko::Kernel::ContentWindow* MakeWndComboWindow(const Veko::Interface::ContentWindowParams& params);
}  // namespace zrgraph
