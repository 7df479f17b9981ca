// CItemPanKouInfoGraph: the drawn element of the order-book window ("ItemPanKouInfo"): one
// contract's quote sections and order-book levels, without a bottom area (its state is always
// "笔"). It follows the window's "ActiveStock" and draws nothing before an item record has been
// applied. It reports every element message as not handled.
//
// The sections are drawn by a section stack of the item information panel made for drawing
// only (CItemInfoGraph::SectionsOnly): it registers nothing and owns no children; this panel
// hands it the record, the rectangle and the settings.
//
// Threads: as the item information panel: OnHPMsg and OnVekoNotify (the centres' workers) only
// post through the message agent, the subscriber's callbacks only count and post; the rest runs
// on the user-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "charts/element/BaseUI.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/MsgReceiver.h"

class CItemInfoGraph;
class IIQuoteSubscriber;
class MemDC;

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

class CItemPanKouInfoGraph : public CBaseUI, public Veko::Kernel::MsgReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    using UnitHandle = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>;

    static constexpr std::uint32_t MarketsReinitialised = 30007;
    static const std::uint32_t RelayedNotices[4];
    // Not scaled: the border strips below the sections.
    static constexpr int BorderWidth = 4;

    explicit CItemPanKouInfoGraph(ElementHost* host);
    ~CItemPanKouInfoGraph() override;

    // Once, on the first show.
    void Initialize();
    // Message 10044: only the click-order and bid/ask-bar settings are taken over.
    void ReloadSettings();
    void ReloadThemeMetrics();
    void RegisterMessages();
    void UnregisterMessages();

    // Stock binding.
    void SetStockKey(const Veko::STKPTR& key, bool force);
    void FollowActiveStock(bool force);
    // Message 1027: the window's "ActiveStock" applied again, its "ActiveBlock" mended first;
    // nothing when the window asks to skip its persistent data.
    void SyncWithWindowData(int skipPersistent);
    void ApplyItemData(const Veko::BaseItemData& record);
    void SaveWindowData();
    void OnMarketReinit(int marketId);
    void Resubscribe();
    void ResetForMarket();
    void ShowPanel(int show);
    void RefreshData();

    // Quote updates and their coalescing.
    void OnQuoteUpdate(std::int32_t stringId);
    void RefreshQuote();
    void OnQuoteFlush();
    // Takes over the array.
    void OnCentreNotice(std::uint32_t msgId, Json::Value* array);

    // The sections, then the two border strips down to the element's bottom.
    void RedrawPanel();
    void Relayout(int width, int height);
    void TrackHover();
    int UpdateCursor();

    // Ordering from the levels: no price sync; the record carries no panel id.
    virtual void OpenAddinOrder(int commandNumber, const Veko::STKPTR& key, const wchar_t* addinName,
                                const std::wstring& priceText);

    // CBaseUI.
    int OnLButtonDown(UINT flags, POINT point) override;
    int OnDestroyElement() override;
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnMsg(UINT command, void* data, WPARAM wParam, LPARAM lParam) override;
    int HandleMessage(const MSG* message) override;
    int OnMouseMove(UINT flags, POINT point) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    void OnTimer(UINT elementTimerId) override;

    // MsgReceiver.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    void SetOwner(OwnerHandle owner);
    // The end of the panel's life: nothing posts to the owner afterwards.
    void ReleaseOwner();
    UnitHandle PersistentUnit();

    // The section stack's rectangles, in the panel's own coordinates.
    RECT LevelsArea() const;
    RECT BelowLevelsArea() const;
    const std::map<std::wstring, RECT>& HotAreas() const;

    OwnerHandle owner;
    Veko::Utility::Handle<IIQuoteSubscriber> subscriber;
    std::unique_ptr<CItemInfoGraph> sections;
    std::unique_ptr<MemDC> memBitmap;
    std::wstring hoverName;
    Veko::STKPTR stock { -1, L"", -1, -1 };
    Veko::BaseItemData item;
    // The only data type, for RefreshData.
    const std::wstring dataType { L"PartTick" };
    // Set once an item record has been applied: nothing is drawn before.
    bool readyFlag { false };
    bool timeZoneFlag { false };
    int quoteLevelSetting { 0 };
    bool clickOrderEnabled { true };
    bool showBidAskBar { true };
    // The larger of "0" in "通用数字" and "芝" in "通用汉字", plus 4.
    int rowHeight { 0 };
    // Where the sections end in the last redraw.
    int sectionsBottom { 0 };
    std::int32_t quoteSnapshot { 0 };
    int quoteTicks { 0 };
    int quoteRefreshes { 0 };
    int itemApplications { 0 };
    int relayouts { 0 };

private:
    void ReadOptions(bool atConstruction);
    void MeasureRowHeight();

    UnitHandle m_persistentUnit;
};
