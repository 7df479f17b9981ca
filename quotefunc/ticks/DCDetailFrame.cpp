/*
 * Keeps the state and window work that detail displays share: page and owner handles, measured
 * character units, the chosen instrument with its price scaling, a context menu and posts to the
 * page window. A new parameter flows from OnNewParam through RefreshSubscription to the derived
 * class's ChangeStock, which has TakeInstrument at hand to store the instrument. A title is drawn
 * in three ordered steps: PrepareMemory must succeed first, then PaintTitleTexts fills the bitmap
 * and CopyTitle copies it to the page. The receiver callbacks change no display state themselves
 * but post a code for the page window to act on.
 */
#include "ticks/DCDetailFrame.h"

#include <algorithm>
#include <cwchar>

#include "platform/format.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/UnitConversion.h"
#include "sdk/util/JsonGetters.h"
#include "shell/CMsg.h"
#include "shell/QuoteTheme.h"
#include "shell/ShellServices.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// The names stay specific to this file: the library compiles in batches.
constexpr std::int32_t DetailFrameConversionKindA = 130;
constexpr std::int32_t DetailFrameConversionKindB = 131;
// Used both as the menu text and as the Identity value that OnMenuCommand compares, so a change
// here keeps the two in step.
const wchar_t* const DetailFrameEnquiry = L"期权询价";

struct DetailFramePageItem {
    const wchar_t* text;
    int action;
};
// BuildMenu adds the items in this order, and OnMenuCommand finds the action by comparing the
// text, so no two texts may be equal.
constexpr DetailFramePageItem DetailFramePageItems[] = {
    { L"显示首页", PageFirst },
    { L"显示末页", PageLast },
    { L"向前翻页", PagePrevious },
    { L"向后翻页", PageNext },
};

void DetailFrameInsertItem(HMENU menu, UINT position, UINT id, int index, const wchar_t* text)
{
    MENUITEMINFOW info {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE;
    info.wID = id;
    info.dwItemData = static_cast<ULONG_PTR>(index);
    // dwTypeData is a non-const pointer, so the text goes through a writable copy that must live
    // until InsertMenuItemW has returned.
    std::wstring buffer = text;
    info.dwTypeData = buffer.data();
    info.cch = static_cast<UINT>(buffer.size());
    ::InsertMenuItemW(menu, position, TRUE, &info);
}

// Measures one character of the selected font.
SIZE DetailFrameExtent(HDC dc, const wchar_t* text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    return size;
}

}  // namespace

// The owner is held twice: a raw pointer for direct calls, and a handle that is tested before
// those calls and passed along with posts.
CDCDetailFrame::CDCDetailFrame(const OwnerHandle& ownerWindow, HWND parent)
    : owner(ownerWindow.get()), parentWnd(parent), ownerHandle(ownerWindow)
{
    if (parent) parentDC = ::GetDC(parent);
    if (ownerHandle) CMsg::GetInstance()->AddWindow(parentWnd, ownerHandle);
    AttachHandler();
    m_msgHandler->AddMsg(DetailGlobalOptionsMsg);
    MeasureUnits();
}

CDCDetailFrame::~CDCDetailFrame()
{
    // Before any member that a delivery reads goes.
    DetachHandler();
    ReleaseSubscriber();
    ReleaseMemory();
    // Pairs with the GetDC of the constructor or of SetParentWindow, so parentWnd must still name
    // the window that parentDC came from.
    if (parentDC) ::ReleaseDC(parentWnd, parentDC);
}

// Can run with nothing allocated, because each handle is tested and then cleared.
void CDCDetailFrame::ReleaseMemory()
{
    // GDI will not delete a bitmap while it is selected into a DC, so the DC's original bitmap
    // goes back first.
    if (memDC && oldBitmap) ::SelectObject(memDC, oldBitmap);
    if (memBitmap) ::DeleteObject(memBitmap);
    if (memDC) ::DeleteDC(memDC);
    memDC = {};
    memBitmap = {};
    oldBitmap = {};
    memSize = {};
}

void CDCDetailFrame::SetParentWindow(HWND parent)
{
    if (!parentWnd || !::IsWindow(parentWnd)) return;
    ReleaseMemory();
    // The old DC is given back while parentWnd still names its window. The memory bitmap went
    // before it because it was made to match that DC.
    if (parentDC) ::ReleaseDC(parentWnd, parentDC);
    {
        // Held for the assignment alone; taking the new DC and moving the children happen outside
        // it, so a worker's post is not kept waiting for them.
        std::lock_guard guard(postLock);
        parentWnd = parent;
    }
    parentDC = parent ? ::GetDC(parent) : HDC();
    MoveChildren(parent);
}

void CDCDetailFrame::SetOwnerHandle(const OwnerHandle& window)
{
    // A post already under way finishes with the old handle, and the next one sees the new handle.
    std::lock_guard guard(postLock);
    ownerHandle = window;
}

void CDCDetailFrame::OnNewParam()
{
    if (!ownerHandle) Veko::Utility::ThrowNullHandle();
    if (const auto behaviour = GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(NewParamEvent());
    bool conversion = false;
    if (const auto transient = owner->GetTransientDataUnit(0))
        conversion = JsonGetBool(transient->GetData(), L"UnitConversion", false);
    // Must be set before the refresh: TakeInstrument reads this flag and turns it off when the
    // instrument has no conversion.
    unitConversion = conversion;
    RefreshSubscription(true);
}

void CDCDetailFrame::RefreshSubscription(bool subscribeNow)
{
    // Without an owner handle, even a call with `subscribeNow` set only clears the subscription.
    const bool show = subscribeNow && ownerHandle;
    Veko::STKPTR wanted;
    if (show) {
        // The unit is fetched once and kept, but its ActiveStock text is read again on every
        // refresh.
        if (!persistentUnit) persistentUnit = owner->GetPersistentDataUnit(0);
        if (persistentUnit) wanted.FromText(JsonGetWString(persistentUnit->GetData(), L"ActiveStock", L""));
        const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        // A text that names no instrument leaves what is shown, and its subscription.
        if (wanted.MarketID < 0 || !quotes || !quotes->GetItemData(wanted)) return;
    }
    BeforeRefreshSubscription();
    if (const auto subscriber = GetSubscriber()) {
        subscriber->ClearRequests();
        subscriber->ClearStocks();
    }
    if (const auto subscriptions = GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        subscriptions->RefreshSubscriptions(Json::Value());
    // Comes after the clearing, so the requests that ChangeStock adds are not wiped again.
    if (show) ChangeStock(wanted);
}

void CDCDetailFrame::SetActive(bool active)
{
    if (const auto subscriber = GetSubscriber()) {
        if (active) subscriber->Subscribe();
        else subscriber->Unsubscribe();
    }
    ShowChildren(active);
}

int CDCDetailFrame::KeyPageAction(WPARAM key)
{
    switch (key) {
    case VK_PRIOR: return PagePrevious;
    case VK_NEXT: return PageNext;
    case VK_END: return PageLast;
    case VK_HOME: return PageFirst;
    default: return -1;
    }
}

// The return value and `taken` answer different questions. Page Down going down calls Page(1) and
// is taken; its key up pages nothing but is taken too. A letter key also returns true, with
// `taken` false, so the caller must pass `taken` on and not the return value.
bool CDCDetailFrame::PageKeyMessage(const MSG& message, bool& taken)
{
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
    const int action = KeyPageAction(message.wParam);
    if (message.message == WM_KEYDOWN && action >= 0) Page(action);
    taken = action >= 0;
    return true;
}

void CDCDetailFrame::Unsubscribe()
{
    if (const auto subscriber = GetSubscriber()) subscriber->Unsubscribe();
}

// The group is looked up through `item`, so a caller that changes instrument has to store the new
// item first.
std::int32_t CDCDetailFrame::GetGroupKind(std::int32_t fallback) const
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return fallback;
    return quotes->GetGroup(item.MarketID, item.GroupID).Flag;
}

void CDCDetailFrame::TakeInstrument(const Veko::STKPTR& key, const Veko::BaseItemData& data, std::int32_t groupKind)
{
    stock = key;
    item = data;
    anchor = -1;
    // The doubled percent sign survives the formatting: a Deci of 2 gives "%.2f". A negative Deci
    // selects the integer format instead.
    priceFormat = item.Deci < 0 ? std::wstring(L"%d") : platform::FormatW(L"%%.%df", item.Deci);
    displayDeci = 0;
    conversionDeci = 0;
    displayMultiplier = 1.0;
    conversionMultiplier = 1.0;
    // Only these two group kinds look for a rate. For any other kind, or when no conversion is
    // found, unitConversion is switched off and stays off until OnNewParam reads it again.
    if (groupKind == DetailFrameConversionKindA || groupKind == DetailFrameConversionKindB) {
        std::wstring product;
        if (const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
            Veko::DataKey info;
            info.Stock = stock;
            info.DataType = L"ProductInfo";
            product = GetField2004Text(quotes->GetExtData(info, true));
        }
        double rate = 1.0;
        int decimals = 0;
        std::wstring local, foreign;
        if (ConvertQuoteUnit(product.c_str(), rate, decimals, local, foreign)) {
            conversionMultiplier = rate;
            conversionDeci = decimals;
        } else {
            unitConversion = false;
        }
    } else {
        unitConversion = false;
    }
    // With Deci 2, a found rate of 0.5 and 1 converted decimal, the display uses 1 and 0.5 while
    // unitConversion is set, and 2 and 1.0 while it is not. The conversion pair stays filled in
    // both cases.
    displayDeci = unitConversion ? conversionDeci : item.Deci;
    displayMultiplier = unitConversion ? conversionMultiplier : 1.0;
}

// Each maximum starts from the present value, so the initial 10 by 10 is a floor and a later,
// smaller font changes nothing.
void CDCDetailFrame::MeasureUnits()
{
    if (!parentDC) return;
    const LOGFONTW* fonts[] = { &QuoteTheme.commonFontDesc, &QuoteTheme.numberFontDesc, &QuoteTheme.commonFontDesc,
                                &QuoteTheme.headerFontDesc };
    for (const LOGFONTW* desc : fonts) {
        const HFONT font = ::CreateFontIndirectW(desc);
        // The previous font is kept so that it can be selected again before the new one is
        // deleted; a font must not be deleted while a DC still uses it.
        const HGDIOBJ old = ::SelectObject(parentDC, font);
        const SIZE wide = DetailFrameExtent(parentDC, L"W");
        // A capital W counts for four fifths of its width and a Chinese character for half. With W
        // 20, w 14, the Chinese character 24 and the digit 11 pixels wide, the candidates are 16,
        // 14, 12 and 11, so unitWidth becomes 16.
        if (static_cast<int>(0.8 * wide.cx) > unitWidth) unitWidth = static_cast<int>(0.8 * wide.cx);
        const SIZE narrow = DetailFrameExtent(parentDC, L"w");
        const SIZE chinese = DetailFrameExtent(parentDC, L"测");
        const SIZE digit = DetailFrameExtent(parentDC, L"0");
        unitWidth = std::max({ unitWidth, static_cast<int>(narrow.cx), static_cast<int>(chinese.cx / 2),
                               static_cast<int>(digit.cx) });
        unitHeight = std::max({ unitHeight, static_cast<int>(wide.cy), static_cast<int>(narrow.cy),
                                static_cast<int>(chinese.cy), static_cast<int>(digit.cy) });
        ::SelectObject(parentDC, old);
        ::DeleteObject(font);
    }
}

bool CDCDetailFrame::PrepareMemory(int width, int height)
{
    if (!parentDC || width < 1 || height < 1) return false;
    // The same size keeps the bitmap and its pixels; only a new size, or a released bitmap, leads
    // to a rebuild.
    if (memDC && memSize.cx == width && memSize.cy == height) return true;
    ReleaseMemory();
    memDC = ::CreateCompatibleDC(parentDC);
    // Made from the page DC and not from memDC: a new memory DC holds a monochrome bitmap, and a
    // bitmap compatible with it would be monochrome as well.
    memBitmap = ::CreateCompatibleBitmap(parentDC, width, height);
    oldBitmap = ::SelectObject(memDC, memBitmap);
    memSize = { width, height };
    ++memGeneration;
    return true;
}

// Clears the whole bitmap first, so nothing of a longer earlier title remains. Texts 40 and 60
// pixels wide take 0 to 40 and 40 to 100, and the result is 100.
int CDCDetailFrame::PaintTitleTexts(const std::vector<std::wstring>& texts)
{
    const RECT all { 0, 0, memSize.cx, memSize.cy };
    const HBRUSH background = ::CreateSolidBrush(QuoteTheme.background);
    ::FillRect(memDC, &all, background);
    ::DeleteObject(background);
    ::SetBkMode(memDC, TRANSPARENT);
    const HFONT font = ::CreateFontIndirectW(&QuoteTheme.commonFontDesc);
    const HGDIOBJ old = ::SelectObject(memDC, font);
    ::SetTextColor(memDC, QuoteTheme.text);
    int x = 0;
    for (const std::wstring& text : texts) {
        SIZE extent {};
        ::GetTextExtentPoint32W(memDC, text.c_str(), static_cast<int>(text.size()), &extent);
        RECT box { x, 0, x + extent.cx, TitleHeight() };
        ::DrawTextW(memDC, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_VCENTER);
        x += extent.cx;
    }
    ::SelectObject(memDC, old);
    ::DeleteObject(font);
    return x;
}

// The height is capped at the bitmap's own, so no rows outside the picture are asked for.
void CDCDetailFrame::CopyTitle(int height)
{
    ::BitBlt(parentDC, rect.left, rect.top, memSize.cx, std::min<int>(height, memSize.cy), memDC, 0, 0, SRCCOPY);
}

std::shared_ptr<CDCDetailFrame::MenuRows> CDCDetailFrame::BuildMenu(HMENU menu, std::int32_t firstId, const MenuRows& rows)
{
    if (!menu) return {};
    // The new rows go behind the caller's in a copy, although their menu items go to the top. With
    // firstId 100 and three rows passed in, the first added item sits at position 0 but has index
    // 3 and command ID 103.
    auto items = std::make_shared<MenuRows>(rows);
    UINT position = 0;
    const auto add = [&](const wchar_t* text) {
        const int index = static_cast<int>(items->size());
        items->push_back({ { L"Identity", text } });
        DetailFrameInsertItem(menu, position++, static_cast<UINT>(firstId + index), index, text);
    };
    // The separator takes a menu position but no row, which is why position and row index are
    // counted apart.
    if (CanOptionEnquiry(stock)) {
        add(DetailFrameEnquiry);
        ::InsertMenuW(menu, position++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    }
    for (const DetailFramePageItem& page : DetailFramePageItems) add(page.text);
    return items;
}

// False means that the row has no Identity or belongs to none of the items BuildMenu adds, so the
// caller can look elsewhere.
bool CDCDetailFrame::OnMenuCommand(const MenuRow& row)
{
    const auto found = row.find(L"Identity");
    if (found == row.end()) return false;
    if (found->second == DetailFrameEnquiry) {
        ExecuteOptionEnquiry(stock);
        return true;
    }
    for (const DetailFramePageItem& page : DetailFramePageItems) {
        if (found->second != page.text) continue;
        Page(page.action);
        return true;
    }
    return false;
}

COLORREF CDCDetailFrame::PriceColour(std::int32_t price, std::int32_t reference, COLORREF* out)
{
    COLORREF colour = QuoteTheme.priceFlat;
    // A price of 0 is shown as flat and not as a fall: against a reference of 100, 105 is a rise,
    // 95 a fall, and both 100 and 0 are flat.
    if (price != reference && price != 0) colour = price > reference ? QuoteTheme.priceRise : QuoteTheme.priceFall;
    if (out) *out = colour;
    return colour;
}

bool CDCDetailFrame::PostToOwner(UINT message, std::int32_t code, std::int32_t data)
{
    // Held through the post as well, so the handles that were tested are the ones that are used.
    std::lock_guard guard(postLock);
    if (!parentWnd || !ownerHandle) return false;
    return PostContentWindowMsgEx(parentWnd, message, code, data, 0, ownerHandle);
}

void CDCDetailFrame::OnSeriesData(const Veko::DataKey* request, const Json::Value&)
{
    const auto subscriber = GetSubscriber();
    // Drops notices for requests the subscriber does not hold, such as those of an instrument
    // shown earlier.
    if (!request || !subscriber || !subscriber->HasRequest(*request)) return;
    PostToOwner(DetailQuoteMsg, DetailSeriesCode, 0);
}

void CDCDetailFrame::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId == DetailGlobalOptionsMsg) PostToOwner(DetailNoticeMsg, DetailOptionsCode, 0);
}

}  // namespace zrfunc
