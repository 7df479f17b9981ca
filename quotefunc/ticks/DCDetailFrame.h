// CDCDetailFrame: what the detail displays of one instrument (the tick detail, and the
// price-volume distribution after it) share: the owning content window and the page window
// they draw into, the off-screen title line, the measured character units, the instrument with
// its price conversion, the subscription rules through the nested quote subscriber, the
// context menu of page commands and the posts to the owner's page window. A display derives
// from it and says how it changes instrument and pages.
//
// Threads: everything runs on the user-interface thread except the two receiver callbacks
// (series data on a high-performance centre worker, 10000704 on a normal centre worker), which
// only post to the page window. `postLock` guards the page window handle and the owner handle
// that they read; the UI thread changes both only under it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/QuoteSubscriber.h"

struct MSG;

namespace Veko::Utility {
class JsonDataUnit;
}

namespace zrfunc {

// The window messages the displays post to their page window (lParam {code, data, extra}).
inline constexpr UINT DetailNoticeMsg = 11026;
inline constexpr UINT DetailQuoteMsg = 11027;
// 11027's code for new series data; 11026's for changed options.
inline constexpr std::int32_t DetailSeriesCode = 3;
inline constexpr std::int32_t DetailOptionsCode = 3;
inline constexpr std::int32_t DetailThemeCode = 4;
inline constexpr std::uint32_t DetailGlobalOptionsMsg = 10000704;

// The page actions of the menu and the keys.
enum DetailPageAction : int {
    PagePrevious = 0,
    PageNext = 1,
    PageFirst = 3,
    PageLast = 4,
};

class CDCDetailFrame : public Veko::Kernel::QuoteReceiver, public Veko::Kernel::MsgReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    using MenuRow = std::map<std::wstring, std::wstring>;
    using MenuRows = std::vector<MenuRow>;

    // `parent` may be null: such a display never draws.
    CDCDetailFrame(const OwnerHandle& owner, HWND parent);
    ~CDCDetailFrame() override;

    // Moves to `parent` only while the stored page window is still a window.
    void SetParentWindow(HWND parent);
    // The back reference; empty at pre-destroy, after which nothing is posted.
    void SetOwnerHandle(const OwnerHandle& owner);
    // The user-behaviour event, "UnitConversion" from the transient data, then the instrument
    // of "ActiveStock". Throws NullHandleException without an owner.
    void OnNewParam();
    // With `subscribeNow` the instrument of "ActiveStock" is shown; without, the subscription
    // is only cleared. An "ActiveStock" that names no known instrument changes nothing.
    void RefreshSubscription(bool subscribeNow);
    // Shows the instrument; false (nothing changed) when it is unknown.
    virtual bool ChangeStock(const Veko::STKPTR& stock) = 0;
    virtual void Page(int action) = 0;
    virtual void Repaint() = 0;

    // ---- What the content window hands on ----
    virtual void SetRect(int x, int y, int width, int height) = 0;
    // Subscribes or leaves the subscription, then shows or hides the children.
    void SetActive(bool active);
    virtual void ShowChildren(bool show) = 0;
    // Keys, the wheel and clicks; whether the message was consumed.
    virtual bool HandleInput(const MSG* message) = 0;
    // 11026's code block: the code and the value after it.
    virtual bool OnWindowMsg(std::int32_t code, std::int32_t value = 0) = 0;
    // 11027 with new series data.
    virtual void Reload() = 0;
    // Drops the cached series shown; the next series notice shows what the quote data has.
    virtual void DropSeriesCache() = 0;
    // At pre-destroy: the subscription ends (a display with children also lets them go).
    virtual void Detach() { Unsubscribe(); }
    // The page action of Page Up, Page Down, Home and End; -1 for any other key.
    static int KeyPageAction(WPARAM key);
    // A page key's key down pages; it and its key up are taken (`taken`). False for any other
    // message, which the display handles itself.
    bool PageKeyMessage(const MSG& message, bool& taken);
    // The five page items at the top of the menu (and the option enquiry when it applies);
    // null without a menu.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, const MenuRows& rows);
    bool OnMenuCommand(const MenuRow& row);
    void Unsubscribe();

    // Whether a price differs from the reference ("价格涨颜色"/"价格跌颜色", else "价格平颜色").
    static COLORREF PriceColour(std::int32_t price, std::int32_t reference, COLORREF* out = nullptr);
    // The Flag of the instrument's market group; `fallback` without the quote data service.
    std::int32_t GetGroupKind(std::int32_t fallback) const;

    void OnSeriesData(const Veko::DataKey* request, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // ---- State (the UI thread's) ----
    Veko::Interface::ContentWindowI* owner { nullptr };
    HWND parentWnd {};  // and ownerHandle: written under postLock
    HDC parentDC {};
    HDC memDC {};
    HBITMAP memBitmap {};
    HGDIOBJ oldBitmap {};
    SIZE memSize {};
    // Counts the memory pictures made, so that a new one (blank) is told from the old.
    int memGeneration { 0 };
    RECT rect {};
    OwnerHandle ownerHandle;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> persistentUnit;
    float rowFactor { 1.3f };
    float titleFactor { 1.65f };
    int unitWidth { 10 };
    int unitHeight { 10 };
    Veko::STKPTR stock;
    Veko::BaseItemData item;
    std::wstring priceFormat;
    bool unitConversion { false };
    int displayDeci { 0 };
    int conversionDeci { 0 };
    double displayMultiplier { 1.0 };
    double conversionMultiplier { 1.0 };
    std::int32_t anchor { -1 };

protected:
    // The user-behaviour event OnNewParam counts.
    virtual std::int32_t NewParamEvent() const = 0;
    // The children (list or grids) follow the display to a new page window.
    virtual void MoveChildren(HWND parent) = 0;
    // Before RefreshSubscription clears the subscription.
    virtual void BeforeRefreshSubscription() {}

    // Steps 2 to 4 of a change of instrument: the stock and its item, the anchor back to the
    // newest, the price format and the price conversion of a group kind of 130 or 131.
    void TakeInstrument(const Veko::STKPTR& key, const Veko::BaseItemData& data, std::int32_t groupKind);
    // The largest character cell of the theme's list fonts; never shrinks.
    void MeasureUnits();
    int TitleHeight() const { return static_cast<int>(titleFactor * static_cast<float>(unitHeight)); }
    // A memory picture of width x height compatible with the page window's DC, kept while its
    // size stays; false without a page DC.
    bool PrepareMemory(int width, int height);
    // The title's texts one after the other from x = 0 in the memory picture, each as wide as
    // its extent and as high as the title; returns where the last one ends.
    int PaintTitleTexts(const std::vector<std::wstring>& texts);
    // The memory picture's top `height` rows to the page window at the display's corner.
    void CopyTitle(int height);
    bool PostToOwner(UINT message, std::int32_t code, std::int32_t data);

    std::mutex postLock;

private:
    void ReleaseMemory();
};

}  // namespace zrfunc
