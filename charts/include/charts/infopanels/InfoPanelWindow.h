// CWInfoPanelBase: what the info-panel content windows ("ItemInfo", "ItemPanKouInfo",
// "ItemTradeDetail") share: the page window and its element host, the panel's instrument and
// block kept in the window's persistent data, the message-centre registration, the page's
// "NewParam", the default instrument and the window operations that reach the panel. Each
// window owns its panel element and deletes it in PreDestroy; afterwards every operation finds
// no panel and does nothing.
//
// Threads: the window operations, DoCommand and Do run on the user-interface thread;
// OnVekoNotify runs on a worker of the normal centre and only posts to the panel through the
// message agent. The persistent data unit changes only between its Lock and Unlock.
#pragma once

#include <cstdint>
#include <string>

#include "charts/element/BaseUI.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/ContentWindow.h"

class CWnd;

class CWInfoPanelBase : public Veko::Kernel::ContentWindow,
                        public Veko::Interface::Do2I,
                        public Veko::Kernel::MsgHandler {
public:
    using UnitHandle = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>;

    // Takes "PageHwnd" (decimal text) as the page window and an element host on it.
    explicit CWInfoPanelBase(const Veko::Interface::ContentWindowParams& params);
    ~CWInfoPanelBase() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // The panel's element id.
    HWND GetHandle() const override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Subclass() override;
    RECT GetRect() override;
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    // "WindowType" "Graph".
    bool GetParam(Json::Value& param) override;

    // "NewParam": the instrument back from the persistent data, then 1027 to the panel.
    void OnNewParam(const TextMap& params);
    virtual void ChangeStock(const Json::Value& input) = 0;
    // The configured default block's first stock, else the advanced data service's choice.
    void ChooseDefaultStock(Veko::STKPTR& instrument, std::wstring& blockText);
    // What the windows' ChangeStock share: the "Stock" and "Block" of `input` (an option of
    // linkage group 1001 replaced by its underlying), an invalid instrument replaced by the
    // default or, with `blockAgrees`, the block and the instrument made to agree; then both
    // kept and written. Nothing without the advanced and base quote data services.
    void StoreChangedStock(const Json::Value& input, bool blockAgrees);
    // Fetched once.
    UnitHandle PersistentUnit();
    // Under the unit's lock.
    void WriteStockAndBlock(const UnitHandle& unit);

    // The panels' context menus. Every item whose text (at most 255 characters) is `text`, and
    // every item without text (separators among them), from the last to the first.
    static void RemoveMenuItemsByText(const std::wstring& text, HMENU menu);
    static void RemoveEmptyMenuItems(HMENU menu);
    // The item names of quote levels 1, 2 and 3.
    static const wchar_t* const QuoteLevelNames[3];
    // Appends an item (a separator without text) at `position` (-1: at the end) and its row.
    static void InsertMenuRow(HMENU menu, int position, const wchar_t* text, std::int32_t firstId, MenuRows& rows,
                              HMENU submenu = HMENU(), bool checked = false);
    // The popup of the three levels, `level` checked, as the item "行情档位"; nothing when the
    // popup cannot be made.
    static void AppendQuoteLevelMenu(HMENU menu, int level, std::int32_t firstId, MenuRows& rows);
    // The click on the screen in the host window's client coordinates.
    POINT ScreenToHost(std::int32_t x, std::int32_t y) const;

    // Null once PreDestroy ran.
    virtual CBaseUI* Panel() const = 0;
    // The panel's own start once the window has a parent.
    virtual void InitializePanel() = 0;

    ElementHost host;
    CWnd* pageWnd { nullptr };
    std::wstring pageHwndText;
    Veko::STKPTR stock { -1, L"", -1, -1 };
    int linkageGroup { 0 };
    std::wstring blockName;

protected:
    // "PersistentDataID" and "TransientDataID" of the window's parameters, where given.
    void TakeDataIds(const Veko::Interface::ContentWindowParams& params);
    // What reaches the host window (and, with `wheelToo`, every wheel) goes to the panel.
    BOOL ForwardToPanel(const MSG* msg, bool wheelToo);
    // Of a panel that follows the window's "ActiveStock": "NewParam" and "SaveParam".
    void DoFollowerCommand(const std::wstring& command, const TextMap& params);
    // Of such a panel: the functions "ChangeStock" (always told) and "RefreshData".
    void DoFollowerFunction(const std::wstring& function);
    // Of "Linkage": the instrument of "ActivityParam", written back with its block while it is
    // valid; an invalid one (MarketID below 0) is neither written nor to be shown.
    Veko::STKPTR TakeLinkedStock(const Json::Value& input);
    // The centres' settings notice 10000704 to the panel as QuoteSettingsReadMsg, through the
    // message agent (a worker of the normal centre calls this).
    void PostSettingsReread(std::uint32_t msgId);
    // The end of such a panel: its element's end, its handle back to this window, then itself.
    template <class PanelType>
    void DestroyFollowerPanel(PanelType*& panel)
    {
        RemoveAllMsgs();
        if (!panel) return;
        panel->OnDestroyElement();
        // The panel's handle back to this window goes first: the window must not end inside it.
        panel->ReleaseOwner();
        delete panel;
        panel = nullptr;
    }

    UnitHandle persistentUnit;
};
