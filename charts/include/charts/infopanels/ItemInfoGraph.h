// CItemInfoGraph: the drawn element of the item information window ("ItemInfo"): one
// contract's quote, and a bottom area with the tabs "笔" (trade details), "委" (the embedded
// order area) and "资" (option or bond information). This class is the frame: construction,
// settings, message dispatch, the coalescing of quote updates, the stock binding and what an
// item record gives the sections (decimals, unit conversion, group flag, reference indices,
// tabs), the trade list's rows and the drawing frame with the bottom area, and the embedded order
// area of "委" (ItemInfoEmbeddedOrder.cpp) with its lock notice.
//
// Threads: everything runs on the user-interface thread except OnHPMsg and OnVekoNotify (the
// message centres' workers), which only copy and post through the message agent, and the
// subscriber's callbacks (quote threads), which only count and post. The busy flags and pending
// counts live in the subscriber under its queue lock; its owner is cleared under its owner lock
// before this element goes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/tick/TickListGraph.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/MsgReceiver.h"

class CCustomTab;
class CEmbeddedTradeWnd;
class CTextGraph;
class MemDC;
class IIQuoteSubscriber;
class UnitStrip;

namespace Veko {
class DataKey;
}
namespace Veko::Interface {
class BaseQuoteDataSvcI;
class ContentWindowI;
class VKTI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

// Element timers and messages of the panel.
inline constexpr UINT ItemInfoFlushTimer = 2223;
inline constexpr UINT ItemInfoFlushPeriod = 25;
inline constexpr UINT ItemInfoMainContractTimer = 2224;
inline constexpr UINT ItemInfoMainContractPeriod = 2000;
inline constexpr UINT ItemInfoCentreNoticeMsg = 5121;
inline constexpr UINT ItemInfoMarketReinitMsg = 1030;
inline constexpr UINT ItemInfoQuoteFlushMsg = 10050;
inline constexpr UINT ItemInfoSeriesFlushMsg = 10051;

// Which panel a section draws for: the order-book panel records no level prices, lays its
// levels rectangle over its own drawing area and always shows its quote fields.
enum class SectionVariant { ItemPanel, OrderBook };

// A column of the small cell grids (option extras, option and bond information).
struct InfoCellColumn {
    RECT label {};
    RECT value {};
};

// The option and bond information's grid: one column of 20 rows.
struct InfoLayout {
    static constexpr int RowCount = 20;
    InfoCellColumn column;
    RECT rows[RowCount] {};
};

// What one quote field row shows: nothing (`drawn` false: the cell stays empty) or a value in a
// colour; `hotKey` names the value's clickable rectangle.
struct FieldCell {
    bool drawn { true };
    std::wstring value { L"---" };
    COLORREF colour { 0 };
    const wchar_t* hotKey { nullptr };
};

// One leg of a virtual contract.
struct ItemInfoLeg {
    Veko::STKPTR stock;
    int count { 0 };
    double ratio { 0 };
};

// The trade list's parent part keeps the rows (`ticks` in series order, `order` in display
// order), the series type (`requestKind`), the row direction (`newestFirst`), the display
// category, the price format and the unit-conversion choice for the list and the sections alike.
class CItemInfoGraph : public TickListGraphParent, public Veko::Kernel::MsgReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    using UnitHandle = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>;

    // The high-performance centre's market re-initialisation and the normal centre's notices.
    static constexpr std::uint32_t MarketsReinitialised = 30007;
    static const std::uint32_t RelayedNotices[8];
    // The reference indices of an index's rows, all of market 1000, in this order.
    static const wchar_t* const ReferenceIndexCodes[9];

    CItemInfoGraph(ElementHost* host, int windowKind, std::wstring windowType);
    // The section stack alone, for a panel that draws the sections without being this panel:
    // no registration, subscriber, list, tab strip or lock notice, and a bitmap never sized; the panel using it
    // gives it the record, the rectangle and the settings.
    struct SectionsOnly {};
    CItemInfoGraph(ElementHost* host, SectionsOnly);
    ~CItemInfoGraph() override;

    // Once, on the first show.
    void Initialize();
    // Message 10044.
    void ReloadSettings();
    // "大单提取.标准" of "大单提取配置".
    void LoadBigDealStandard();
    void SetBigDealStandard(int standard);
    void ReloadThemeMetrics();
    void RegisterMessages();
    void UnregisterMessages();

    // Stock binding.
    void SetStock(const Json::Value& activity);
    void SetStockKey(const Veko::STKPTR& key, bool force);
    void FollowActiveStock(bool force);
    void SyncWithWindowData(int skipPersistent, int skipTransient);
    void StartMainContractSearch(const std::wstring& block, const std::wstring& prefix);
    // Takes over the text.
    void OnMainContractReply(std::wstring* text);
    void OnMarketReinit(int marketId);
    void ResetForMarket();
    void Resubscribe();
    void ShowPanel(int show);

    // What an item record gives the panel.
    void ApplyItemData(const Veko::BaseItemData& record);
    void LoadGroupFlag();
    void LoadReferenceIndices();
    void SubscribeRelatedStocks();
    void RebuildBottomTabs();

    // Quote updates and their coalescing.
    void OnQuoteUpdate(std::int32_t stringId);
    void RefreshQuote();
    void FlushPending(std::int32_t kind, UINT message);
    void OnQuoteFlush();
    void OnSeriesFlush();
    // Takes over the array.
    void OnCentreNotice(std::uint32_t msgId, Json::Value* array);
    void RefreshData();

    // The trade list's parent face.
    virtual void ApplyListTheme();
    // "---" for 0; else the price (times the conversion factor for category 9 only) in the
    // price format.
    void FormatPrice(int price, std::wstring& out) override;
    std::wstring FormatPrice(int price);
    // Makes `dataType` the subscriber's only request and shows the list.
    virtual void RequestSeries(const std::wstring& dataType);
    // 0 goes to the newest rows; another value keeps the selected trade's row at the top.
    virtual void ScrollList(int value, bool repaintNow);
    // At the oldest loaded row more of the day is asked for.
    virtual void OnListScrolled(int position);
    virtual void MeasureRows();
    // Rereads the series into the rows, keeping only big deals while a standard is set.
    virtual void ReloadList(int value);
    virtual void SortRows();
    // The DataType of the trade list's series.
    virtual std::wstring ListDataType();
    virtual void LayoutListColumns();
    void OnEnterSelection(const std::wstring& kind) override;
    void OnColumnsLaidOut(int reason) override;
    // The big-deal standard as the list can use it: 0 ... 9,999,999.
    static int ClampBigDealStandard(long long standard);
    // The same of a text ("Value" of "BigDealChanged"): 0 for no number, the limits beyond them.
    static int ParseBigDealStandard(const std::wstring& text);
    static constexpr int MaxBigDealStandard = 9999999;

    // The bottom area and the drawing frame.
    virtual void RedrawPanel();
    virtual void RedrawContent();
    virtual void Relayout(int width, int height);
    virtual void SelectBottomTab(int index);
    // The list under `listTop`, down to the tab strip.
    void PlaceList();
    // The tab strip's notices: 3040 (a sheet chosen, `record` its NMSheetSelected) and 3043.
    void OnTabMessage(UINT code, LPARAM record);
    // The tab strip's painters, in the strip's client coordinates.
    void DrawTabSheet(HDC dc, int index, const RECT& sheet);
    void DrawTabBackground(HDC dc, const RECT& strip);
    // The hot area under the cursor becomes `hoverName`.
    void TrackHover();
    // The hand over a hot area (1), else the arrow (0).
    int UpdateCursor();
    // The embedded order area of "委" (none for `windowKind` 0): the lock notice while the
    // instrument is not trade-logged-in or trading is locked, else the order window for a
    // foreign or futures contract.
    virtual void UpdateEmbeddedOrderArea();
    // The order window at `orderArea`, made on first use, with the instrument handed over.
    virtual void ShowEmbeddedOrderWindow();
    virtual void HideEmbeddedOrderArea();
    // The instrument to the order window, when it exists.
    virtual void SyncEmbeddedOrderStock();
    // The add-in's close request for this panel (827 "VKTAddinPublic", 1535 "VKTAddinFuture").
    virtual void CloseAddinWindow(int id, const wchar_t* addin);
    // True when "VKTAddinPublic" consumed the message.
    virtual bool ForwardWheelToForeignAddin(const MSG* message);
    // The notice's click: mode 0 the trade login at the cursor, mode 1 the trade main window.
    virtual void OnPromptClick();
    virtual void HideTradeWindow();
    virtual void ShowLockNotice(const std::wstring& text, int mode);

    // The section stack above the bottom area, drawn from `y` downwards; `y` ends at the next
    // free line.
    void PaintSections(HDC dc, int& y, SectionVariant variant = SectionVariant::ItemPanel);
    void DrawTitle(HDC dc, int& y);
    void DrawVirtualLegs(HDC dc, int& y);
    void DrawLevels(HDC dc, int& y, const Veko::DynItemData& block, SectionVariant variant = SectionVariant::ItemPanel);
    // The quote field rows and the option or bond information: their own work fills these.
    virtual void DrawQuoteFields(HDC dc, int& y, SectionVariant variant);
    virtual void DrawInstrumentInfo(HDC dc, int& y);
    // The quote field rows: the ids in one or two columns from `y`, which moves down by the rows
    // taken. Nothing without ids or a usable PriceRate.
    void DrawFieldRows(HDC dc, int& y, const Veko::DynItemData& block, const std::vector<int>& rows, int columns,
                       SectionVariant variant = SectionVariant::ItemPanel);
    // Row `index` of the list; `valueRect` receives the rectangle the value text covers.
    void DrawFieldRow(HDC dc, int top, int index, COLORREF colour, const std::wstring& label, const std::wstring& value,
                      int columns, RECT* valueRect);
    // The value and colour of field `id`.
    FieldCell MakeFieldCell(int id, const Veko::DynItemData& block, SectionVariant variant = SectionVariant::ItemPanel);
    // The bond rows' texts ("---" without the record) and the option rows' (empty without the
    // options service, "---" for a record that is not valid).
    std::wstring BondFieldText(int id, const Veko::DynItemData& block);
    std::wstring OptionFieldText(int id);
    // An index's rows of its reference indices other than itself.
    void DrawRelatedIndexRows(HDC dc, int& y);
    // The label width of the rows: `characters` times the width of "最".
    void SetLabelMetrics(HDC dc, int characters);
    // The underlying, the four option figures and, where it applies, the trading phase.
    void DrawOptionExtras(HDC dc, int& y, SectionVariant variant = SectionVariant::ItemPanel);
    void LayoutCellGrid(HDC dc, int y, InfoCellColumn* columns, RECT* rows, int rowCount, int columnCount, int labelChars);
    void LayoutInfoRows(HDC dc, int y, InfoLayout& grid);
    // 1 + s pixels: a line of "分界线颜色" one pixel below `y` across the drawing area.
    void DrawSeparator(HDC dc, int& y);
    // The tab strip's client height; 0 without it.
    int GetTabHeight();
    // "---" for 0 or without a usable PriceRate; else the price, converted, in the decimals.
    std::wstring FormatPanelPrice(std::int32_t price);
    // The ids of the info-window fields shown for the display category.
    std::vector<int> LevelRowList();

    // Ordering from the levels: a click on a level's price cell (and first the unit selector).
    // `price` in currency units to the linked windows.
    void SyncOrderPrice(double price);
    // The trade add-in's order window for `key` at `priceText`.
    virtual void OpenAddinOrder(int commandNumber, const Veko::STKPTR& key, const wchar_t* addinName,
                                const std::wstring& priceText);
    // The unit selector of a category-9 contract: the conversion on or off.
    void ToggleUnitConversion();

    // CBaseUI.
    int OnDestroyElement() override;
    int OnLButtonDown(UINT flags, POINT point) override;
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(UINT flags, POINT point) override;
    int OnMsg(UINT command, void* data, WPARAM wParam, LPARAM lParam) override;
    int HandleMessage(const MSG* message) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    void SetVisible(bool visible) override;
    void OnTimer(UINT elementTimerId) override;

    // MsgReceiver.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    void SetOwner(OwnerHandle owner);
    // The end of the panel's life: nothing posts to the owner afterwards.
    void ReleaseOwner();
    // The persistent and transient data units of the owner, fetched once.
    UnitHandle PersistentUnit();
    UnitHandle TransientUnit();

    const int windowKind;
    const std::wstring windowType;
    // Made as a section stack only: it never paints itself, the panel using it does.
    const bool sectionsOnly { false };
    OwnerHandle owner;
    Veko::Utility::Handle<IIQuoteSubscriber> subscriber;
    std::unique_ptr<CCustomTab> tab;
    std::wstring bottomTab { L"笔" };
    // The trade list, a child element (the parent part's `list`).
    CTickListGraph* listChild { nullptr };
    CTextGraph* lockNotice { nullptr };
    // 0: not trade-logged-in, 1: trading locked.
    int lockNoticeMode { 0 };
    // The embedded order window of "委", made on first use.
    std::unique_ptr<CEmbeddedTradeWnd> tradeWindow;
    std::unique_ptr<UnitStrip> unitBoxCache;
    std::map<std::wstring, RECT> hotAreas;
    std::wstring hoverName;

    // The trade list's parent state; the time zone setting is the list's `beijingTime`.
    bool timeZoneFlag { false };
    int followValue { 0 };
    int bigDealStandard { 0 };
    // Serial of the first record of the last series read.
    int firstSerial { 0 };
    // How often ReloadList asked the quote service for records.
    int seriesReads { 0 };

    int quoteLevelSetting { 0 };
    int levelCount { 0 };
    bool clickOrderEnabled { true };
    bool showBidAskBar { true };
    int windowMgrId { 0 };
    bool initialized { false };
    int virtualContract { 0 };
    std::int32_t quoteSnapshot { 0 };
    std::int32_t seriesSnapshot { 0 };
    int quoteTicks { 0 };
    int seriesTicks { 0 };
    int listTop { 0 };
    int orderAreaBottom { 0 };
    int noticeBottom { 0 };
    // The bottom area: the embedded order area and the lock notice on "委", the list's place.
    RECT orderArea {};
    RECT noticeArea {};
    RECT listArea {};
    bool orderTabActive { false };
    // Everything is drawn here first; Paint copies it.
    std::unique_ptr<MemDC> memBitmap;

    bool mainContractTimer { false };
    std::wstring mainContractBlock;
    std::wstring mainContractPrefix;
    std::map<Veko::STKPTR, int> mainContractCandidates;
    bool mainContractDone { false };

    SIZE labelSize {};
    SIZE numberSize {};
    SIZE levelNumberSize {};
    int labelWidth { 0 };
    Veko::DynItemData quote {};
    RECT unitBoxRect {};
    std::vector<ItemInfoLeg> legs;
    RECT drawRect {};
    // What the sections leave: the price changes are measured against, the levels' rectangle
    // (host coordinates; the order-book panel's own) and the one below it, and the prices of
    // the level rows drawn last, by key ("Sell 1", "Buy 1" ...).
    std::int32_t referencePrice { 0 };
    RECT levelsArea {};
    RECT belowLevelsArea {};
    std::map<std::wstring, double> sellLevelPrices;
    std::map<std::wstring, double> buyLevelPrices;

    // The instrument and what its record gives.
    Veko::STKPTR stock;
    Veko::BaseItemData item;
    int groupFlag { 0 };
    std::vector<Veko::BaseItemData> referenceIndices;
    int priceDecimals { 0 };
    double priceFactor { 1.0 };
    bool productInfoApplied { false };
    double conversionRate { 1.0 };
    int conversionDecimals { 1 };
    std::wstring localUnit;
    std::wstring foreignUnit;

    // How often the quote refresh ran and an item record was applied.
    int quoteRefreshes { 0 };
    int itemApplications { 0 };

private:
    void ReadQuoteOptions(bool atConstruction);
    void InstallTabPainters();
    // The rows of the series, differenced; the filtered path keeps big deals only.
    void ReadFilteredRows(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key, int count);
    void ReadAllRows(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key, int count);
    // The rows' count, selection, top row and height given to the list.
    void HandOverRows();
    std::vector<std::uint8_t> m_seriesBuffer;
    double m_threshold { 0 };
    void RefreshListAfterSettings();
    void BuildPriceFormat(int decimals);

    UnitHandle m_persistentUnit;
    UnitHandle m_transientUnit;
};

// The price colour: flat for 0 or the reference, rise above it, fall below, both values cleaned
// of the invalid marker first. Sets the DC's text colour and/or stores it.
void PickPriceColor(std::int32_t value, std::int32_t reference, HDC dc, COLORREF* colour);

// Cell `index` (from 1) of a grid made by LayoutCellGrid or LayoutInfoRows.
void DrawInfoCell(HDC dc, const InfoCellColumn* columns, const RECT* rows, int index, COLORREF colour,
                  const std::wstring& label, const std::wstring& value, int columnCount);

// Ordering from the levels, shared by the panels with a book.
namespace levelorder {
// The level under `point` (the panel's coordinates, right and bottom edges outside): buy keys
// before sell keys, level 1 first. False without a hit.
bool HitLevel(const std::map<std::wstring, RECT>& hotAreas, POINT point, bool& buy, int& level);
// The order price of a level of `quote`: the price over the record's rate in its decimals;
// empty when the rate is no positive number.
std::wstring LevelPriceText(const Veko::DynItemData& quote, const Veko::BaseItemData& item, bool buy, int level);
// The trade engine's lock, 1 when locked; 0 without the engine.
bool TradingLocked();
// The trade add-in's function service by name; empty without it or the registry.
Veko::Utility::Handle<Veko::Interface::VKTI> AddinFunction(const wchar_t* name);
// The trade add-in's function service by name ("VKTAddinFuture" ...) and its order window:
// the command record of 1001, 100 and "-<command>-@", and "id:<panel>" unless `panelId` is 0.
bool OpenOrderWindow(std::uint32_t window, int commandNumber, const Veko::STKPTR& key, const wchar_t* addinName,
                     const std::wstring& priceText, int panelId);
// What follows the lock test for a contract of product kind `kind`: the login prompt, the
// spread dialog or the add-in order. `open` opens the add-in's window.
void StartOrder(const Veko::STKPTR& key, const std::wstring& kind, const std::function<void(int, const wchar_t*)>& open);
}  // namespace levelorder

// The levels' horizontal margin is the panels' spacing as first seen in the process; tests that
// draw at another scale forget it here.
void ResetLevelMarginForTesting();

