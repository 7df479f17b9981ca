/*
 * Runs a page of ranking lists: a title strip above a grid of panes, each showing one category of
 * the entries held by a shared ranking engine. Requests return text keys that the subscriber waits
 * for. Arriving keys and subscribed messages are posted to the page window, so that panes and
 * engine are worked on in the user-interface thread by OnRankingNotice and OnNotice. Init must
 * follow the constructor and starts subscription, first request and timers; Close stops them and
 * may be called more than once. Move places the panes, and Redraw paints through a memory bitmap.
 */
#include "rankings/DCHotSort.h"

#include <algorithm>
#include <ctime>

#include "platform/winmenu.h"
#include "rankings/RankingScopeCache.h"
#include "rankings/RankingValues.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ShellServices.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;

// The names stay specific to this file: the library compiles in batches.
constexpr UINT HotSortNoticeMsg = 11026;
// These codes travel with HotSortNoticeMsg and are told apart in OnNotice. OnVekoNotify posts all
// but the layout code, which comes from RequestLayout.
constexpr std::int32_t HotSortOptionsCode = 3;
constexpr std::int32_t HotSortThemeCode = 4;
constexpr std::int32_t HotSortBlocksCode = 7;
constexpr std::int32_t HotSortRebuildCode = 9;
constexpr std::int32_t HotSortTimerCode = 10;
constexpr std::int32_t HotSortLayoutCode = 11;
// The four messages Init registers with the handler; OnVekoNotify maps each to one of the codes
// above.
constexpr std::uint32_t HotSortTimerMsg = 10000003;
constexpr std::uint32_t HotSortOptionsMsg = 10000704;
constexpr std::uint32_t HotSortRebuildMsg = 10000872;
constexpr std::uint32_t HotSortBlocksMsg = 10000804;
constexpr int HotSortAllKinds = 13;
constexpr int HotSortStockKinds = 14;
// Timer periods are in milliseconds: the day is checked once a minute, and a missing ranking is
// looked for every two seconds.
constexpr int HotSortDayPeriod = 60000;
constexpr int HotSortRetryPeriod = 2000;
constexpr int HotSortMaxRetries = 3;
constexpr int HotSortTitleBox = 250;
constexpr int HotSortCompactRow = 19;

// One row holds both variants of a pane; BuildPanes takes the stock half for scopes below 100 and
// the futures half otherwise.
struct HotSortDefaultPane {
    const wchar_t* stockTitle;
    int stockCategory;
    const wchar_t* futuresTitle;
    int futuresCategory;
};
// The order is the order of the panes, three to a row. BuildPanes indexes this table from 0 to 8,
// so it must keep at least nine rows.
constexpr HotSortDefaultPane HotSortDefaultPanes[] = {
    { L"今日涨幅排名", 1, L"今日涨幅", 1 },       { L"5分钟涨幅排名", 3, L"1分钟涨幅", 3 },
    { L"今日委比排名▲", 10, L"今日增仓比", 5 },   { L"今日跌幅排名", 2, L"今日跌幅", 2 },
    { L"5分钟跌幅排名", 4, L"1分钟跌幅", 4 },     { L"今日委比排名▼", 11, L"今日减仓比", 6 },
    { L"今日振幅排名", 12, L"活跃度", 7 },        { L"今日量比排名", 8, L"量比", 8 },
    { L"今日总金额排名", 9, L"成交金额", 9 },
};

struct HotSortScopeTitle {
    int scope;
    const wchar_t* title;
};
constexpr HotSortScopeTitle HotSortScopeTitles[] = {
    { 81, L"综合排名-沪A" },     { 82, L"综合排名-沪B" },       { 83, L"综合排名-深A" },
    { 84, L"综合排名-深B" },     { 85, L"综合排名-沪国债" },    { 86, L"综合排名-深国债" },
    { 810, L"综合排名-国内期货" }, { 820, L"综合排名-外盘期货" },
};

// The groups of categories filled after a ranking arrived, in this order; 0 for none.
constexpr std::pair<int, int> HotSortFillGroups[] = {
    { 1, 2 }, { 5, 6 }, { 7, 0 }, { 8, 0 }, { 9, 0 }, { 12, 0 }, { 3, 4 }, { 10, 11 },
};

int HotSortLocalDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local.tm_mday;
}

// The reader and the last day seen are shared by all pages of the process. The first page to
// notice a new day clears the scope cache, and the others then find the day already updated.
int (*HotSortDayReader)() = &HotSortLocalDay;
int HotSortLastDay = 0;

int HotSortFirstKind()
{
    return RankingKinds.empty() ? 0 : RankingKinds.begin()->second;
}

// The texts of an array, up to `limit`; anything else (not an array, non-texts) is skipped.
std::vector<std::wstring> HotSortTexts(const Json::Value& list, std::size_t limit)
{
    // The limit counts the texts kept, not the positions read, so skipped elements do not use it
    // up.
    std::vector<std::wstring> texts;
    if (!list.isArray()) return texts;
    for (Json::ArrayIndex i = 0; i < list.size() && texts.size() < limit; ++i)
        if (list[i].isString()) texts.push_back(list[i].asString());
    return texts;
}

void HotSortFill(HDC dc, const RECT& area, COLORREF colour)
{
    const HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &area, brush);
    ::DeleteObject(brush);
}

void HotSortLine(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

}  // namespace

std::wstring CDCHotSort::ScopeTitle(int code)
{
    for (const HotSortScopeTitle& row : HotSortScopeTitles)
        if (row.scope == code) return row.title;
    return {};
}

// Null puts the real clock back.
void CDCHotSort::SetDayReaderForTesting(int (*reader)()) { HotSortDayReader = reader ? reader : &HotSortLocalDay; }

void CDCHotSort::ResetLastDayForTesting() { HotSortLastDay = 0; }

CDCHotSort::CDCHotSort(Interface::ContentWindowI* ownerWindow, HWND parent) : owner(ownerWindow), parentWnd(parent)
{
    if (parentWnd) parentDC = ::GetDC(parentWnd);
    AttachHandler();
}

CDCHotSort::~CDCHotSort()
{
    // Deliveries and timers must stop before the panes they work on are destroyed. Close does
    // nothing if the page was already closed.
    Close();
    DestroyPanes();
    ReleaseMemory();
    if (parentDC) ::ReleaseDC(parentWnd, parentDC);
}

bool CDCHotSort::PrepareMemory(int width, int height)
{
    if (!parentDC) return false;
    // The bitmap is kept between paints and made anew only when the size changes. A failure part
    // way releases both halves, so memDC is never left without its bitmap.
    if (memDC && memSize.cx == width && memSize.cy == height) return true;
    ReleaseMemory();
    memDC = ::CreateCompatibleDC(parentDC);
    memBitmap = ::CreateCompatibleBitmap(parentDC, width, height);
    if (!memDC || !memBitmap) {
        ReleaseMemory();
        return false;
    }
    memOld = HGDIOBJ(::SelectObject(memDC, memBitmap));
    memSize = { width, height };
    return true;
}

void CDCHotSort::ReleaseMemory()
{
    // GDI cannot delete a bitmap while it is selected into a device context, so the original one
    // goes back in first.
    if (memDC && memOld) ::SelectObject(memDC, memOld);
    if (memBitmap) ::DeleteObject(memBitmap);
    if (memDC) ::DeleteDC(memDC);
    memDC = {};
    memBitmap = {};
    memOld = {};
    memSize = {};
}

void CDCHotSort::SetOwnerHandle(const OwnerHandle& window)
{
    {
        // Worker threads read this handle in PostToPage under the same lock.
        std::lock_guard guard(postLock);
        ownerHandle = window;
    }
    if (window && parentWnd) CMsg::GetInstance()->AddWindow(parentWnd, window);
    // After Close the engine gets an empty target, so a late call here cannot start its notices
    // again.
    engine.SetNotifyTarget(closed ? HWND() : parentWnd, closed ? OwnerHandle() : window);
}

void CDCHotSort::SetParentWindow(HWND parent)
{
    // The old device context has to be released against the old window, so this comes before
    // parentWnd changes. The bitmap was made for that context and goes too; the next Redraw makes
    // a new one.
    ReleaseMemory();
    if (parentDC) ::ReleaseDC(parentWnd, parentDC);
    {
        std::lock_guard guard(postLock);
        parentWnd = parent;
    }
    parentDC = parent ? ::GetDC(parent) : HDC();
    {
        std::lock_guard<Veko::Utility::RecMutex> guard(subscriber->lock);
        // The receiver is set only between Init and Close; outside that span the subscriber is
        // left without a window.
        if (subscriber->receiver) subscriber->window = CWnd::FromHandle(parent);
    }
    if (!closed) engine.SetNotifyTarget(parent, ownerHandle);
    for (auto& pane : panes) {
        if (!pane->list.GetSafeHwnd()) continue;
        ::SetParent(pane->list.GetSafeHwnd(), parent);
        pane->display = CWnd::FromHandle(parent);
    }
}

// ---- Configuration and panes ----

int CDCHotSort::Init()
{
    if (owner) {
        persistentUnit = owner->GetPersistentDataUnit(0);
        transientUnit = owner->GetTransientDataUnit(0);
    }
    if (persistentUnit && simple) ReadSimpleConfiguration();
    // Set before BuildPanes, which takes the full page's scope from it.
    CurrentRankingKind = HotSortFirstKind();
    for (const std::uint32_t msgId : { HotSortTimerMsg, HotSortOptionsMsg, HotSortRebuildMsg, HotSortBlocksMsg })
        m_msgHandler->AddMsg(msgId);
    BuildPanes();
    // The notify target and the receiver are in place before BuildScope sends the first request,
    // so an early answer already has somewhere to go.
    engine.SetNotifyTarget(parentWnd, ownerHandle);
    {
        std::lock_guard<Veko::Utility::RecMutex> guard(subscriber->lock);
        subscriber->receiver = this;
        subscriber->window = parentWnd ? CWnd::FromHandle(parentWnd) : nullptr;
    }
    subscriber->Subscribe();
    BuildScope();
    refreshTimer = CreateRepeatingTimer(HotRankRefreshSeconds * 1000);
    dayTimer = CreateRepeatingTimer(HotSortDayPeriod);
    retryTimer = CreateRepeatingTimer(HotSortRetryPeriod);
    return 1;
}

void CDCHotSort::ReadSimpleConfiguration()
{
    const Json::Value data = persistentUnit->GetData();
    const Json::Value titles = data.isObject() ? data.get(L"Titles", Json::Value()) : Json::Value();
    stripTitles = HotSortTexts(titles, MaxHotSortLines);
    // No columns to lay out: the full page instead.
    if (stripTitles.empty()) {
        simple = false;
        return;
    }
    // The titles set the number of columns: three titles with six sort types make three columns,
    // six panes and two rows. The return above rules out zero columns, which would break the
    // division below.
    columnCount = static_cast<int>(stripTitles.size());
    const Json::Value sortTypes = data.get(L"SortType", Json::Value());
    if (sortTypes.isArray()) {
        const std::size_t limit = static_cast<std::size_t>(columnCount * MaxHotSortLines);
        // A sort type that is no text still takes its place, as category 0. Dropping it would
        // shift the later panes away from their entries in "ShowType".
        for (Json::ArrayIndex i = 0; i < sortTypes.size() && configuredCategories.size() < limit; ++i)
            configuredCategories.push_back(
                sortTypes[i].isString() ? RankingCategoryFromName(sortTypes[i].asString()) : 0);
    }
    paneCount = static_cast<int>(configuredCategories.size());
    rowCount = paneCount / columnCount;
    const Json::Value showTypes = data.get(L"ShowType", Json::Value());
    // The list may be shorter than the categories; BuildPanes checks the index before it uses an
    // entry.
    if (showTypes.isArray())
        for (Json::ArrayIndex i = 0; i < showTypes.size() && i < configuredCategories.size(); ++i)
            configuredShowTypes.push_back(showTypes[i].isInt() ? showTypes[i].asInt() : 0);
    const Json::Value type = data.get(L"Type", Json::Value());
    configuredScope = type.isInt() ? type.asInt() : 0;
}

void CDCHotSort::BuildPanes()
{
    // The scope is settled here and stays until the panes are built again, even if
    // CurrentRankingKind changes meanwhile.
    scope = simple ? configuredScope : CurrentRankingKind;
    if (!simple) {
        stripTitles.clear();
        if (std::wstring title = ScopeTitle(scope); !title.empty()) stripTitles.push_back(std::move(title));
    }
    CWnd* page = parentWnd ? CWnd::FromHandle(parentWnd) : nullptr;
    const int count = simple ? static_cast<int>(configuredCategories.size()) : 9;
    for (int i = 0; i < count; ++i) {
        auto pane = std::make_unique<HotSortPane>();
        // A pane without rows shows the list's own background: the theme's, not white.
        if (page && pane->Create(page, FirstHotPaneId + static_cast<UINT>(i), !simple))
            pane->list.SetBkColor(QuoteTheme.background);
        pane->showTitle = !simple;
        pane->index = i;
        if (simple) {
            pane->title.clear();
            pane->category = configuredCategories[static_cast<std::size_t>(i)];
            // Only a pane with a show type of its own becomes compact, with its row height scaled
            // for the display; the others keep the list's defaults.
            if (static_cast<std::size_t>(i) < configuredShowTypes.size()) {
                pane->mode = configuredShowTypes[static_cast<std::size_t>(i)];
                pane->list.compact = true;
                pane->baseRowHeight = ScaleY(HotSortCompactRow);
                pane->list.m_style.m_nRowHeight = pane->baseRowHeight;
            }
        } else {
            const HotSortDefaultPane& row = HotSortDefaultPanes[i];
            // Scope 81 takes the stock titles and categories, scope 810 the futures ones.
            pane->title = scope < 100 ? row.stockTitle : row.futuresTitle;
            pane->category = scope < 100 ? row.stockCategory : row.futuresCategory;
        }
        pane->list.host = this;
        // The first pane gets null and the later ones point to it. The pointer stays valid while
        // the vector grows, since the panes are held through unique_ptr.
        pane->firstPane = panes.empty() ? nullptr : panes.front().get();
        if (pane->list.GetSafeHwnd()) pane->list.ShowWindow(active ? SW_SHOW : SW_HIDE);
        panes.push_back(std::move(pane));
    }
}

void CDCHotSort::DestroyPanes()
{
    for (auto& pane : panes)
        if (pane->list.GetSafeHwnd()) pane->list.DestroyWindow();
    panes.clear();
}

// Rebuilds all panes for the other layout. The grid sizes and configured lists are reset first,
// because ReadSimpleConfiguration appends to the lists and can turn `simple` off again, which then
// leaves the full page of three by three.
void CDCHotSort::SwitchLayout(bool simpleMode)
{
    paneCount = 9;
    rowCount = 3;
    columnCount = 3;
    simple = simpleMode;
    stripTitles.clear();
    configuredCategories.clear();
    configuredShowTypes.clear();
    DestroyPanes();
    if (persistentUnit && simple) ReadSimpleConfiguration();
    BuildPanes();
    BuildScope();
    // Before the first Move there is no rectangle to lay out in; that Move will place the panes.
    if (rect.right > rect.left) LayoutPanes();
    Redraw();
}

void CDCHotSort::RequestLayout(bool simpleMode)
{
    // Posting lets the caller return before the panes are destroyed. If the post fails, the switch
    // happens at once.
    if (!PostToPage(HotSortNoticeMsg, HotSortLayoutCode, simpleMode ? 1 : 0)) SwitchLayout(simpleMode);
}

// ---- Geometry and painting ----

void CDCHotSort::Move(int x, int y, int width, int height)
{
    const RECT wanted { x, y, x + width, y + height };
    // An unchanged rectangle is not laid out again. A new one is stored even without panes or
    // size, so that a later SwitchLayout can use it.
    if (::EqualRect(&wanted, &rect) && width > 0) return;
    rect = wanted;
    if (panes.empty() || width <= 0 || height <= 0) return;
    LayoutPanes();
}

int CDCHotSort::GridRows() const
{
    // A last row that is not full still gets its place.
    const int columns = std::max(columnCount, 1);
    // Seven panes in three columns give (7 + 2) / 3 = 3 rows. No panes still give one row, which
    // keeps the division in LayoutPanes valid.
    return std::max((static_cast<int>(panes.size()) + columns - 1) / columns, 1);
}

void CDCHotSort::LayoutPanes()
{
    const int x = rect.left, y = rect.top;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int stripHeight = ScaleY(simple ? 20 : 24);
    // The strip is measured from the page's own corner, because it is painted into the memory
    // bitmap. The pane places below include the page's position in the parent window.
    stripRect = { 0, 0, width, simple ? stripHeight - 1 : stripHeight };
    const int columns = std::max(columnCount, 1);
    const int rows = GridRows();
    rowHeight = (height - stripHeight) / rows;
    columnWidth = width / columns;
    for (std::size_t k = 0; k < panes.size(); ++k) {
        const int i = static_cast<int>(k) / columns, j = static_cast<int>(k) % columns;
        CRect place;
        // Every column but the first starts one pixel later, and every row ends one pixel early.
        // Those pixels are where PaintSeparators draws its lines, so both methods must use the
        // same arithmetic.
        place.left = x + j * columnWidth + (j > 0 ? 1 : 0);
        place.top = y + stripHeight + i * rowHeight;
        // The last column takes what the division leaves over: a width of 1000 in three columns
        // gives 333 each, and the third reaches to 1000 instead of 999.
        place.right = j == columns - 1 ? x + width : x + (j + 1) * columnWidth;
        place.bottom = i >= rows - 1 ? y + height - 1 : y + stripHeight + (i + 1) * rowHeight - 1;
        // Without a list window the place is only remembered.
        if (panes[k]->list.GetSafeHwnd()) panes[k]->Move(place, 0);
        else panes[k]->listRect = place;
    }
}

void CDCHotSort::Redraw()
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // With no size, or no bitmap to paint into, nothing is drawn.
    if (width <= 0 || height <= 0 || !PrepareMemory(width, height)) return;
    const HDC memory = memDC;
    const RECT whole { 0, 0, width, height };
    HotSortFill(memory, whole, QuoteTheme.background);
    PaintStrip(memory);
    {
        // The panes' title bands are placed in page coordinates.
        POINT before {};
        ::SetViewportOrgEx(memory, -rect.left, -rect.top, &before);
        CDC* dc = CDC::FromHandle(memory);
        for (auto& pane : panes) pane->DrawTitle(dc);
        ::SetViewportOrgEx(memory, before.x, before.y, nullptr);
    }
    // Separators are in bitmap coordinates, like the strip, so they are drawn after the viewport
    // origin has been put back.
    PaintSeparators(memory);
    ::BitBlt(parentDC, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
}

void CDCHotSort::PaintStrip(HDC dc)
{
    HotSortFill(dc, stripRect, QuoteTheme.headerBackground);
    if (stripTitles.empty()) return;
    const HGDIOBJ oldFont = QuoteTheme.commonFont ? HGDIOBJ(::SelectObject(dc, QuoteTheme.commonFont)) : HGDIOBJ();
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, QuoteTheme.headerText);
    // A single title starts at the left of a fixed box in the middle of the strip: at unscaled
    // size a strip of 1000 puts the box of 250 at 375. Several titles are each centred over their
    // own column.
    if (stripTitles.size() == 1) {
        const int box = ScaleX(HotSortTitleBox);
        const int left = stripRect.left + (stripRect.right - stripRect.left - box) / 2;
        RECT place { left, stripRect.top, left + box, stripRect.bottom };
        const std::wstring& title = stripTitles.front();
        ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &place, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else {
        for (std::size_t k = 0; k < stripTitles.size(); ++k) {
            const std::wstring& title = stripTitles[k];
            SIZE size {};
            ::GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
            // In columns 300 wide, the second title with a text of 80 starts at 300 + 150 - 40 =
            // 410.
            const int left = columnWidth * static_cast<int>(k) + columnWidth / 2 - size.cx / 2;
            RECT place { left, stripRect.top, left + size.cx, stripRect.bottom };
            ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &place,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
    }
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    if (oldFont) ::SelectObject(dc, oldFont);
}

void CDCHotSort::PaintSeparators(HDC dc)
{
    // The theme's pen is shared and must survive this call; only a pen made here is deleted at the
    // end, after it has been selected out.
    const HPEN pen = QuoteTheme.dividerPen ? QuoteTheme.dividerPen : ::CreatePen(PS_SOLID, 1, QuoteTheme.divider);
    const HGDIOBJ oldPen = HGDIOBJ(::SelectObject(dc, pen));
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int stripBottom = stripRect.bottom - 1;
    HotSortLine(dc, 0, stripBottom, width, stripBottom);
    const int columns = std::max(columnCount, 1);
    const int rows = GridRows();
    const int top = ScaleY(simple ? 20 : 24);
    // Between every two rows and columns: a grid of up to six keeps its lines.
    for (int i = 1; i < rows; ++i) HotSortLine(dc, 0, top + i * rowHeight - 1, width, top + i * rowHeight - 1);
    // The simple layout draws the column lines through the strip, between its titles; the full
    // page starts them at the strip's lower edge.
    for (int j = 1; j < columns; ++j)
        HotSortLine(dc, j * columnWidth, simple ? 0 : stripBottom, j * columnWidth, height);
    ::SelectObject(dc, oldPen);
    if (pen != QuoteTheme.dividerPen) ::DeleteObject(pen);
}

// ---- Activation and saved state ----

void CDCHotSort::Activate()
{
    active = true;
    RefreshAllRankings();
    for (auto& pane : panes)
        if (pane->list.GetSafeHwnd()) pane->list.ShowWindow(SW_SHOW);
    // The timer starts over, so the next refresh comes a whole period after the one just
    // requested.
    RestartRefreshTimer();
}

void CDCHotSort::Deactivate()
{
    active = false;
    for (auto& pane : panes)
        if (pane->list.GetSafeHwnd()) pane->list.ShowWindow(SW_HIDE);
    // Only the refresh timer stops while the page is hidden; the day and retry timers run on until
    // Close.
    DeleteTimer(refreshTimer);
}

void CDCHotSort::Save()
{
    // Kept even without an owner or data unit: BuildPanes reads this shared value when it next
    // builds a full page.
    CurrentRankingKind = scope;
    if (!owner) return;
    if (!persistentUnit) persistentUnit = owner->GetPersistentDataUnit(0);
    if (!persistentUnit) return;
    if (Json::Value* data = persistentUnit->Lock()) {
        // Data that is not an object cannot take a named member and is replaced by an empty
        // object; otherwise the other members stay.
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"ActiveStock"] = activeStock.ToText();
    }
    persistentUnit->Unlock();
}

std::shared_ptr<CDCHotSort::MenuRows> CDCHotSort::BuildMenu(HMENU menu, const MenuRows& rows)
{
    // Position 0 is deleted each time, since the remaining items move up.
    if (menu)
        while (::GetMenuItemCount(menu) > 0) ::DeleteMenu(menu, 0, MF_BYPOSITION);
    auto result = std::make_shared<MenuRows>(rows);
    result->push_back({ { L"Identity", L"NoDefaultMenu" } });
    return result;
}

int CDCHotSort::OnMenuCommand(const MenuRow& row)
{
    // The command goes to the first list that owns the selection. Without one nothing runs, and
    // the answer is 1 all the same.
    CHotSortList* owning = nullptr;
    for (auto& pane : panes)
        if (pane->list.selectionOwner) {
            owning = &pane->list;
            break;
        }
    if (!owning) return 1;
    const auto found = row.find(L"Identity");
    const std::wstring identity = found == row.end() ? std::wstring() : found->second;
    if (identity == L"AddToSelfBlock") owning->AddRowsToBlock();
    else if (identity == L"AddToSelfStock") owning->AddRowsToOwnStocks();
    else if (identity == L"加入预警") owning->AddRowToAlerts();
    else if (identity == L"刷新") RefreshAllRankings();
    return 1;
}

void CDCHotSort::Close()
{
    if (closed) return;
    // Set before anything is torn down, so notices still in the message queue are ignored when
    // they arrive.
    closed = true;
    DeleteTimer(refreshTimer);
    DeleteTimer(dayTimer);
    DeleteTimer(retryTimer);
    // Waits for a running delivery; none comes afterwards.
    DetachHandler();
    subscriber->Unsubscribe();
    {
        // The pointers are cleared under the same lock that Init and SetParentWindow take to set
        // them.
        std::lock_guard<Veko::Utility::RecMutex> guard(subscriber->lock);
        subscriber->window = nullptr;
        subscriber->receiver = nullptr;
    }
    engine.SetNotifyTarget(HWND(), {});
}

// ---- Notices (user-interface thread) ----

void CDCHotSort::OnRankingNotice(std::int32_t code, std::int32_t data)
{
    if (closed) return;
    switch (code) {
    case RankingListFromCache:
        RefreshAllRankings();
        break;
    case RankingDataArrived:
        // Data has come, so the retries end: the flag stops a tick already on its way, and the
        // timer is not made again by any later refresh.
        rankingArrived = true;
        DeleteTimer(retryTimer);
        FillRankings();
        break;
    // For this notice the data is the scope whose block is to be requested.
    case RankingBlockListBuilt: RequestBlock(data); break;
    case RankingKeyArrived: {
        std::wstring key;
        // The number stands for a key parked in the pool by TakeText; if it is no longer there,
        // the notice is dropped.
        if (m_textPool.Take(data, key)) engine.OnRankingData(key);
        break;
    }
    default: break;
    }
}

void CDCHotSort::OnNotice(std::int32_t code, std::int32_t data)
{
    if (closed) return;
    switch (code) {
    case HotSortOptionsCode:
        // The open panes keep their scope; the new kind counts when a full page is next built.
        CurrentRankingKind = HotSortFirstKind();
        if (active) RestartRefreshTimer();
        Redraw();
        break;
    case HotSortThemeCode:
        ApplyTheme();
        Redraw();
        break;
    case HotSortBlocksCode:
        for (auto& pane : panes)
            if (pane->list.GetSafeHwnd()) pane->list.Invalidate(FALSE);
        break;
    case HotSortRebuildCode:
        BuildScope();
        Redraw();
        break;
    case HotSortTimerCode: {
        Json::Value payload;
        // The tick's payload waits in the pool, as the message itself carries only a number.
        if (m_jsonPool.Take(data, payload)) OnTimerTick(payload);
        break;
    }
    case HotSortLayoutCode:
        // A request for the layout already shown is ignored, so repeated requests do not rebuild
        // the panes again.
        if (simple != (data != 0)) SwitchLayout(data != 0);
        break;
    default: break;
    }
}

void CDCHotSort::ApplyTheme()
{
    for (auto& pane : panes) {
        VekoListStyle& style = pane->list.m_style;
        // The style is set even for a pane without a window; the calls after the check need one.
        style.m_clrRow = style.m_clrAltRow = style.m_clrGrid = style.m_clrBorder = QuoteTheme.background;
        style.m_clrSelect = QuoteTheme.selectedRowBackground;
        if (!pane->list.GetSafeHwnd()) continue;
        pane->list.SetBkColor(QuoteTheme.background);
        pane->list.Invalidate(FALSE);
    }
}

HotSortPane* CDCHotSort::PaneShowing(int category) const
{
    // If a configuration names a category twice, the first pane with it is returned.
    for (const auto& pane : panes)
        if (pane->category == category) return pane.get();
    return nullptr;
}

void CDCHotSort::FillRankings()
{
    for (const auto& [first, second] : HotSortFillGroups) {
        HotSortPane* firstPane = PaneShowing(first);
        HotSortPane* secondPane = second != 0 ? PaneShowing(second) : nullptr;
        if (!firstPane && !secondPane) continue;
        // Both categories of a group work on the engine's one entry list, so each pane is filled
        // straight after its own sort, before the next one reorders the list. The first sort runs
        // even when only the second category is shown.
        engine.SortByCategory(first, false);
        if (firstPane && firstPane->list.GetSafeHwnd()) firstPane->Fill(engine.Entries(), first);
        if (secondPane && secondPane->list.GetSafeHwnd()) {
            engine.SortByCategory(second, true);
            secondPane->Fill(engine.Entries(), second);
        }
    }
}

// ---- Requests and timers ----

void CDCHotSort::AwaitKeys(const std::set<std::wstring>& keys)
{
    // The subscriber is told which keys to expect, one for each request the engine reported.
    for (const std::wstring& key : keys) subscriber->AddPendingText(key);
}

void CDCHotSort::BuildScope() { AwaitKeys(engine.BuildScopeList(scope)); }

void CDCHotSort::RefreshAllRankings()
{
    if (closed) return;
    subscriber->AddPendingText(engine.RequestRanking(HotSortAllKinds, L""));
}

void CDCHotSort::RequestBlock(int blockScope)
{
    const wchar_t* block = blockScope == 81 ? L"SYSBLK_SHSE_上证A股" : blockScope == 810 ? L"Special_1000" : L"";
    // Scope 81 asks with the stock kinds and its named block, 810 with all kinds and its own
    // block; other scopes send an empty block name.
    subscriber->AddPendingText(engine.RequestRanking(blockScope < 101 ? HotSortStockKinds : HotSortAllKinds, block));
}

void CDCHotSort::OnTimerTick(const Json::Value& payload)
{
    const Json::Value id = payload.isObject() ? payload.get(L"TimerID", Json::Value()) : Json::Value();
    if (id.isNull()) return;
    // A deleted timer is null here, so a tick that was still under way when it was deleted matches
    // nothing.
    if (!refreshTimer.isNull() && id == refreshTimer) RefreshAllRankings();
    else if (!retryTimer.isNull() && id == retryTimer) OnRetryTick();
    else if (!dayTimer.isNull() && id == dayTimer) OnDayTick();
}

void CDCHotSort::OnRetryTick()
{
    if (rankingArrived) return;
    // Entries without a ranking mean that only the ranking is missing, so it is requested again
    // without counting. With no entries the scope list itself is rebuilt, at most three times, at
    // about 2, 4 and 6 seconds after Init.
    if (!engine.Entries().empty()) {
        RefreshAllRankings();
        return;
    }
    if (retryCount >= HotSortMaxRetries) return;
    BuildScope();
    ++retryCount;
}

void CDCHotSort::OnDayTick()
{
    const int today = HotSortDayReader();
    // The first tick only records the day. If it reads 14, later ticks do nothing until the reader
    // gives another day, and then the cache is cleared once.
    if (HotSortLastDay == 0) {
        HotSortLastDay = today;
        return;
    }
    if (HotSortLastDay == today) return;
    HotSortLastDay = today;
    ClearScopeCache();
}

void CDCHotSort::RestartRefreshTimer()
{
    // The old timer has to go first; otherwise its number would be lost and it would keep ticking.
    DeleteTimer(refreshTimer);
    refreshTimer = CreateRepeatingTimer(HotRankRefreshSeconds * 1000);
}

void CDCHotSort::DeleteTimer(Json::Value& timer)
{
    // Null marks a timer that is not running, which lets Close and Deactivate both delete the same
    // one.
    if (timer.isNull()) return;
    if (const auto times = Veko::Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">()) times->DeleteTimer(timer);
    timer = Json::Value();
}

// ---- Worker threads ----

bool CDCHotSort::PostToPage(UINT message, std::int32_t code, std::int32_t data)
{
    // The lock is held through the post, so the window and its handle cannot be exchanged in
    // between by the user-interface thread.
    std::lock_guard guard(postLock);
    return PostContentWindowMsgEx(parentWnd, message, code, data, 0, ownerHandle);
}

void CDCHotSort::TakeText(std::wstring* text)
{
    // Takes over the caller's text, which is freed on every way out.
    std::unique_ptr<std::wstring> key(text);
    if (!key) return;
    // A key whose notice does not go is dropped by the pool's next Take.
    CPostPool<std::wstring>::Posting posting(m_textPool, std::move(*key));
    PostToPage(HotRankingNoticeMsg, RankingKeyArrived, posting.Number());
}

void CDCHotSort::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    switch (msgId) {
    case HotSortTimerMsg: {
        // The payload is parked in the pool and only its number is posted. The other messages need
        // no data, since their handlers read the current state when the notice arrives.
        CPostPool<Json::Value>::Posting posting(m_jsonPool, payload);
        PostToPage(HotSortNoticeMsg, HotSortTimerCode, posting.Number());
        break;
    }
    case HotSortOptionsMsg: PostToPage(HotSortNoticeMsg, HotSortOptionsCode, 0); break;
    case HotSortRebuildMsg: PostToPage(HotSortNoticeMsg, HotSortRebuildCode, 0); break;
    case HotSortBlocksMsg: PostToPage(HotSortNoticeMsg, HotSortBlocksCode, 0); break;
    default: break;
    }
}

// ---- HotSortHost ----

std::vector<CHotSortList*> CDCHotSort::HotLists()
{
    std::vector<CHotSortList*> lists;
    // The pointers are good only until the panes are next destroyed, as a layout switch does, so
    // callers should not keep them.
    for (auto& pane : panes) lists.push_back(&pane->list);
    return lists;
}

CDCHotSort::OwnerHandle CDCHotSort::ActionWindow() { return ownerHandle; }

Veko::Utility::Handle<Veko::Utility::JsonDataUnit> CDCHotSort::ActionPersistentUnit()
{
    // Fetched on first use if Init did not get one; without an owner the answer stays empty.
    if (!persistentUnit && owner) persistentUnit = owner->GetPersistentDataUnit(0);
    return persistentUnit;
}

Veko::Utility::Handle<Veko::Utility::JsonDataUnit> CDCHotSort::ActionTransientUnit()
{
    if (!transientUnit && owner) transientUnit = owner->GetTransientDataUnit(0);
    return transientUnit;
}

}  // namespace zrfunc
