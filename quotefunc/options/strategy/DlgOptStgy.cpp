// The strategy dialog's creation, theme, layout, painting and end; what the user's acts and the
// quotes do is in DlgOptStgyWorkflow.cpp.
#include "options/strategy/DlgOptStgy.h"

#include <algorithm>

#include "dialogs/ZRFuncDialogTemplates.h"
#include "options/strategy/DlgOptStgyLayout.h"
#include "options/strategy/common/InstrumentFunctions.h"
#include "options/strategy/common/StgyTheme.h"
#include "options/strategy/engine/OptionChainIndex.h"
#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/richedit.h"
#include "platform/winuser_controls.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/DpiScale.h"
#include "shell/CMsg.h"
#include "shell/OffscreenPaint.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {
namespace {

constexpr COLORREF StrategyButtonBack = 0x666666;
constexpr COLORREF StrategyButtonText = 0xFAFAFA;

void StrategyMove(CWnd& window, const RECT& rect, bool repaint = true)
{
    // Skips a window that has not been made, which lets the layout code run while some children do
    // not exist yet.
    if (window.GetSafeHwnd()) window.MoveWindow(&rect, repaint ? TRUE : FALSE);
}

// Measures with the font selected in dc at that moment, so the caller must select the drawing font
// first.
int StrategyTextWidth(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void StrategyLine(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

COLORREF StrategyHeaderColour(HeaderColour colour)
{
    switch (colour) {
    case HeaderColour::Rise: return QuoteTheme.priceRise;
    case HeaderColour::Fall: return QuoteTheme.priceFall;
    case HeaderColour::Flat: return QuoteTheme.priceFlat;
    default: return QuoteTheme.text;
    }
}

void StrategyListLook(COwerDrawListView& view)
{
    // A view without a painter is left as it is, scroll bar colours included.
    if (!view.painter) return;
    view.painter->background = QuoteTheme.background;
    view.painter->selectedRowColour = QuoteTheme.desktopTabBackground;
    view.ApplyScrollBarColours();
}

void StrategyButtonLook(CVKColorButton& button, CWnd& dialog)
{
    button.SetBackColor(StrategyButtonBack, CVKColorButton::NoColor, CVKColorButton::NoColor);
    button.SetTextColor(StrategyButtonText);
    if (CFont* font = dialog.GetFont()) {
        LOGFONTW description {};
        font->GetLogFont(&description);
        CFont copy;
        if (copy.CreateFontIndirect(&description)) button.SetBtnFont(&copy);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgOptStgy, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
    ON_MESSAGE(WM_USER, OnListNotice)
    ON_MESSAGE(StgyQuoteMsg, OnQuoteMsg)
    ON_MESSAGE(CDlgOptStgySetVolatility::ChangeMsg, OnVolatilityMsg)
    ON_MESSAGE(CDlgOptStgyOrderInsert::OrderMsg, OnOrderMsg)
    ON_MESSAGE(CDlgOptStgyOrderInsert::ClearMsg, OnClearMsg)
    ON_MESSAGE(CDlgOptStgyOrderInsert::FavouriteMsg, OnFavouriteMsg)
    ON_MESSAGE(StrategyNoticeMsg, OnNotice)
END_MESSAGE_MAP()

CDlgOptStgy::CDlgOptStgy(int inChildFrameFlag) : CDialog(StrategyDialogTemplateId, nullptr), inChildFrame(inChildFrameFlag == 1)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(StrategyDialogTemplateId);
    probabilityHost.shownGraph = CDlgOptStgyDrawGraph::ProbabilityGraph;
    // The subscription starts before there is a window; the subscriber gets its target in
    // OnInitDialog.
    subscriber = Veko::Utility::Handle<CSubscriber>(new CSubscriber);
    subscriber->Subscribe();
}

CDlgOptStgy::~CDlgOptStgy()
{
    // Destroyed here, while the members still exist and messages still reach this class's
    // handlers. Left to the base destructor, OnDestroy of this class would no longer run.
    if (GetSafeHwnd()) DestroyWindow();
    // Covers a dialog that never had a window. After a normal end OnDestroy has done the same
    // already, so both calls can reach one subscriber twice.
    if (subscriber) {
        subscriber->ClearTarget();
        subscriber->Unsubscribe();
    }
}

bool CDlgOptStgy::CreateDialogWindow(HWND parent) { return CreatePageDialog(*this, StrategyDialogTemplateId, parent); }

// CDialog::OnInitDialog runs this exchange, and its first run attaches the two combo members to
// the template's controls. Before that they have no window handle.
void CDlgOptStgy::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, StrategyUnderlyingComboId, underlyingCombo);
    DDX_Control(dx, StrategyMonthComboId, monthCombo);
}

int CDlgOptStgy::OnCreate(LPCREATESTRUCT)
{
    // A result of -1 ends the creation. The theme and the chain index are loaded here because
    // WM_CREATE comes before WM_INITDIALOG, so OnInitDialog finds both ready.
    if (static_cast<int>(Default()) == -1) return -1;
    LoadStgyTheme();
    BuildOptionChainIndex();
    return 0;
}

BOOL CDlgOptStgy::OnInitDialog()
{
    // The paint covers the whole client area: the children must stay out of it.
    ModifyStyle(0, WS_CLIPCHILDREN);
    // Has to come before the combos are used below, since it attaches them through DoDataExchange.
    CDialog::OnInitDialog();
    if (subscriber) subscriber->SetTarget(GetSafeHwnd());
    CMsg::GetInstance()->AddWindowHandle(GetSafeHwnd());
    for (CCustomComboBox* combo : { &underlyingCombo, &monthCombo }) {
        // A local copy is handed over, so the shared theme description stays as it is whatever the
        // combo does with the font.
        LOGFONTW font = QuoteTheme.smallFontDesc;
        combo->SetTextFont(font);
    }
    if (catalogue.Create(this)) catalogue.ShowWindow(SW_SHOW);
    // The children made here start with an empty rectangle; OnSize gives them their places.
    const RECT none {};
    if (analysisBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, none, this, StrategyAnalysisBoxId))
        analysisBox.SetReadOnly(TRUE);
    if (payoffHost.Create(this)) payoffHost.ShowWindow(SW_SHOW);
    // Chosen before Create, so the window already has the value when it is made.
    probabilityHost.shownGraph = CDlgOptStgyDrawGraph::ProbabilityGraph;
    if (probabilityHost.Create(this)) probabilityHost.ShowWindow(SW_SHOW);
    if (volatilityStrip.Create(this)) volatilityStrip.ShowWindow(SW_SHOW);
    if (orderStrip.Create(this)) orderStrip.ShowWindow(SW_SHOW);
    strategyList.Create(this, 0, 0, 0, 0);
    optionList.Create(this);
    orderList.Create(this);
    // The option list shares its rectangle with the strategy list, so it starts hidden and leaves
    // the place to the other.
    if (optionList.view.GetSafeHwnd()) optionList.view.ShowWindow(SW_HIDE);
    // The button draws its title, which a window made in code does not take from its text.
    deleteButton.Create(L"删除", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, StrategyDeleteButtonId);
    deleteButton.SetButtonTitle(L"删除");
    StrategyButtonLook(deleteButton, *this);
    // The tick in the title shows the state of the strategy list's filter at the time the button
    // is made.
    const wchar_t* filterTitle = strategyList.filter ? L"策略筛选✔" : L"策略筛选";
    filterButton.Create(filterTitle, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, StrategyFilterButtonId);
    filterButton.SetButtonTitle(filterTitle);
    StrategyButtonLook(filterButton, *this);
    ApplyTheme();
    if (analysisBox.GetSafeHwnd()) analysisBox.InitScrollBar();
    Invalidate();
    // Raised once the children have been made and before the three calls below, so code they reach
    // that tests the flag finds it set.
    initialised = true;
    Refresh();
    CreateQueryWindow();
    FillUnderlyings();
    return TRUE;
}

// Runs at start and again on each theme notice, so it sets every colour anew and tests for a
// window before touching the children that may lack one.
void CDlgOptStgy::ApplyTheme()
{
    const QuoteThemeValues& theme = QuoteTheme;
    for (CCustomComboBox* combo : { &underlyingCombo, &monthCombo }) {
        // If the theme has no such image, the combo keeps the one it had.
        if (StgyTheme.ImgMore) combo->SetBtnImage(StgyTheme.ImgMore, 1);
        combo->SetBkClr(theme.desktopTabBackground, theme.desktopTabBackground, theme.desktopTabBackground);
        combo->SetFrameClr(theme.desktopTabSelectedBackground);
        combo->SetTextClr(theme.desktopTabText, theme.desktopTabSelectedText, theme.desktopTabSelectedText);
        if (combo->GetSafeHwnd()) combo->Invalidate();
    }
    if (volatilityStrip.GetSafeHwnd()) volatilityStrip.ApplyVolatilityColours();
    if (orderStrip.GetSafeHwnd()) orderStrip.ApplyOrderStripColours();
    for (COwerDrawListView* view : { &strategyList.view, &optionList.view, &orderList.view }) StrategyListLook(*view);
    if (catalogue.GetSafeHwnd()) catalogue.ApplyColours();
    // From here on the code concerns the analysis box alone, which is why the function may leave
    // at this point. Theme work for other children belongs above this line.
    if (!analysisBox.GetSafeHwnd()) return;
    analysisBox.SetFont(GetFont());
    analysisBox.SetBackgroundColor(FALSE, theme.background);
    CHARFORMATW format;
    // The mask names the members that count: colour, size and character set. With dwEffects 0 the
    // automatic colour is off, so crTextColor takes effect.
    format.dwMask = CFM_COLOR | CFM_SIZE | CFM_CHARSET;
    format.dwEffects = 0;
    format.crTextColor = theme.reminderText;
    // The height is in twips, twentieths of a point: 180 is 9 points.
    format.yHeight = 180;
    format.bCharSet = GB2312_CHARSET;
    analysisBox.SetDefaultCharFormat(format);
}

LRESULT CDlgOptStgy::OnNotice(WPARAM wParam, LPARAM)
{
    // Notice 4 reloads the theme; other notices change nothing. The theme values must be loaded
    // before ApplyTheme hands them to the children.
    if (wParam != 4) return 1;
    LoadStgyTheme();
    ApplyTheme();
    Invalidate();
    return 1;
}

void CDlgOptStgy::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    if (!item) return;
    // The combos are recognised by id, because an owner-drawn combo asks for its measures while it
    // is being created, before DoDataExchange has attached the members. The item height stays as
    // it was passed in.
    if (id == static_cast<int>(StrategyUnderlyingComboId) || id == static_cast<int>(StrategyMonthComboId))
        item->itemWidth = static_cast<UINT>(ScaleX(125));
}

// Reports the background as erased, because OnPaint fills the whole client area itself; erasing
// first would make the window flicker.
BOOL CDlgOptStgy::OnEraseBkgnd(CDC*) { return TRUE; }

bool CDlgOptStgy::SavedStrategiesChosen() const
{
    // The window test comes first, so the answer is false before the catalogue exists and its tab
    // and tree are not asked. Both layout functions feed the result to LayOutStrategyDialog.
    return catalogue.GetSafeHwnd() && catalogue.currentTab == CDlgOptStgySysAndMine::MineTab && catalogue.SelectedTreeData() == 1;
}

// IsWindowVisible also looks at the parents, so a list counts as not shown while the dialog itself
// is hidden.
bool CDlgOptStgy::ListShown(const CWnd& list) const { return list.GetSafeHwnd() && list.IsWindowVisible(); }

// Places the two lists of the top block again without a change of size. The input does not say
// whether the catalogue and the order strip exist, as OnSize does, so no other rectangle of this
// layout should be used here.
void CDlgOptStgy::LayOutTopBlock()
{
    if (!GetSafeHwnd() || !catalogue.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    StrategyDialogLayoutInput input;
    input.width = client.Width();
    input.height = client.Height();
    input.savedStrategiesChosen = SavedStrategiesChosen();
    const StrategyDialogLayout layout = LayOutStrategyDialog(input);
    StrategyMove(strategyList.view, layout.topBlock);
    if (optionList.view.GetSafeHwnd()) MoveListCentred(optionList.view, layout.topBlock);
}

void CDlgOptStgy::OnSize(UINT, int cx, int cy)
{
    Default();
    StrategyDialogLayoutInput input;
    input.width = cx;
    input.height = cy;
    // WM_SIZE can arrive before OnInitDialog has made the children, so the layout is told which of
    // them exist.
    input.catalogueExists = catalogue.GetSafeHwnd() != nullptr;
    input.savedStrategiesChosen = SavedStrategiesChosen();
    input.orderStripExists = orderStrip.GetSafeHwnd() != nullptr;
    const StrategyDialogLayout layout = LayOutStrategyDialog(input);
    StrategyMove(underlyingCombo, layout.underlying);
    StrategyMove(monthCombo, layout.month);
    StrategyMove(filterButton, layout.filterButton);
    StrategyMove(deleteButton, layout.deleteButton);
    if (input.catalogueExists) {
        StrategyMove(strategyList.view, layout.topBlock);
        if (optionList.view.GetSafeHwnd()) MoveListCentred(optionList.view, layout.topBlock);
    }
    if (orderList.view.GetSafeHwnd()) orderList.Move(layout.orderList);
    StrategyMove(payoffHost, layout.payoffHost);
    // The whole graph is drawn again at its new size, not just the part the move has uncovered.
    if (payoffHost.GetSafeHwnd()) payoffHost.Invalidate();
    StrategyMove(probabilityHost, layout.probabilityHost);
    if (probabilityHost.GetSafeHwnd()) probabilityHost.Invalidate();
    StrategyMove(analysisBox, layout.analysisBox);
    StrategyMove(catalogue, layout.catalogue);
    StrategyMove(volatilityStrip, layout.volatilityStrip);
    StrategyMove(orderStrip, layout.orderStrip);
    // This is a plain window handle with no object behind it, so IsWindow guards against one that
    // has been destroyed meanwhile.
    if (queryWindow && ::IsWindow(queryWindow)) {
        const RECT& r = layout.queryWindow;
        ::MoveWindow(queryWindow, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
    std::wstring joined;
    for (const std::wstring& line : analysisLines) joined += line;
    // Uses the same limit of 12 characters as FitAnalysisText; shorter text is not set again on a
    // change of size.
    if (joined.size() > 12) FitAnalysisText();
}

// Starts from analysisLines each time and not from what the box shows. Blank lines taken out for a
// low box therefore come back when the box grows.
void CDlgOptStgy::FitAnalysisText()
{
    if (!analysisBox.GetSafeHwnd()) return;
    std::wstring text;
    for (const std::wstring& line : analysisLines) text += line;
    if (text.size() > 12) {
        CClientDC dc(&analysisBox);
        SIZE glyph {};
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), L"交", 1, &glyph);
        // Each line break holds one carriage return: three breaks make four lines.
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\r'));
        CRect box;
        analysisBox.GetClientRect(&box);
        // With four lines of 16 pixels the text needs 64, so a box 60 high is squeezed and one 64
        // high is not.
        if (box.Height() < lines * glyph.cy) {
            const std::wstring blank = L"\r\n\r\n";
            const std::size_t first = text.find(blank);
            // The first blank line stays and later ones shrink to a plain line break. Each
            // replacement makes the text two characters shorter, so the loop ends. Without a blank
            // line the text is left whole, even if it does not fit.
            if (first != std::wstring::npos) {
                // Again and again from just behind the first, so that runs of blank lines go too.
                for (std::size_t at = text.find(blank, first + 1); at != std::wstring::npos; at = text.find(blank, first + 1))
                    text.replace(at, blank.size(), L"\r\n");
            }
        }
    }
    analysisBox.SetText(text);
}

void CDlgOptStgy::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    {
        // Lives for this block alone, so whatever its end does is finished before the lists are
        // framed below.
        const OffscreenPaint offscreen(paint.GetSafeHdc(), client);
        const HDC dc = offscreen.Dc();
        if (dc) {
            ::FillRect(dc, &client, QuoteTheme.backgroundBrush);
            ::SetBkMode(dc, TRANSPARENT);
            // The font and the brushes belong to the theme: they are selected or used here but not
            // deleted. The old font goes back into dc at the end of the block.
            const HGDIOBJ oldFont = ::SelectObject(dc, QuoteTheme.mediumFont);
            ::SetTextColor(dc, QuoteTheme.columnGroupText);
            // This pen is made for one painting. It has to be selected out of dc before it is
            // deleted, because GDI objects must not be deleted while selected.
            const HPEN pen = ::CreatePen(PS_SOLID, 1, QuoteTheme.divider);
            const HGDIOBJ oldPen = ::SelectObject(dc, pen);
            // Both painting helpers rely on the font, pen and transparent background selected
            // above. PaintHeader changes the text colour, so it is set again afterwards.
            PaintCaptions(dc, client);
            PaintHeader(dc, client);
            ::SetTextColor(dc, QuoteTheme.text);
            StrategyLine(dc, 0, ScaleY(31) - 1, client.right, ScaleY(31) - 1);
            ::SelectObject(dc, oldPen);
            ::DeleteObject(pen);
            if (analysisBox.GetSafeHwnd()) {
                CRect box;
                analysisBox.GetWindowRect(&box);
                // GetWindowRect answers in screen coordinates, while the frame is drawn in the
                // dialog's own.
                ScreenToClient(&box);
                // FrameRect draws just inside its rectangle, and the box's own area is clipped out
                // of this painting. The extra pixel puts the bottom edge on the row directly below
                // the box.
                box.bottom += 1;
                ::FrameRect(dc, &box, QuoteTheme.borderBrush);
            }
            // Makes, selects and deletes a pen for each line, since the dividers differ in width.
            // It leaves dc with the pen it had before.
            const auto divider = [&](int width, int x0, int y0, int x1, int y1) {
                const HPEN line = ::CreatePen(PS_SOLID, width, QuoteTheme.divider);
                const HGDIOBJ before = ::SelectObject(dc, line);
                StrategyLine(dc, x0, y0, x1, y1);
                ::SelectObject(dc, before);
                ::DeleteObject(line);
            };
            divider(3, 0, ScaleY(489), client.right, ScaleY(489));
            divider(1, ScaleX(200), ScaleY(30), ScaleX(200), client.bottom);
            // At normal scale this line stands one pixel left of the caption column, which is 298
            // wide.
            divider(1, client.right - ScaleX(299), ScaleY(30), client.right - ScaleX(299), client.bottom);
            ::SelectObject(dc, oldFont);
        }
    }
    // A hidden list gets no frame, which matters for the strategy and option lists that share one
    // place.
    for (COwerDrawListView* view : { &strategyList.view, &optionList.view, &orderList.view })
        if (ListShown(*view)) FrameChildWindow(view->GetSafeHwnd());
}

void CDlgOptStgy::PaintCaptions(HDC dc, const RECT& client)
{
    const int W = ScaleX(298);
    // Draws a filled bar with centred text and a bottom line; the flag adds a top line. The first
    // caption goes without one, because at normal scale OnPaint's header line falls on that same
    // row.
    const auto caption = [&](const wchar_t* text, int top, int bottom, bool firstRow) {
        RECT box { client.right - W, top, client.right, bottom };
        ::FillRect(dc, &box, QuoteTheme.columnGroupBrush);
        ::DrawTextW(dc, text, -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (firstRow) StrategyLine(dc, box.left, box.top, box.right, box.top);
        StrategyLine(dc, box.left, box.bottom - 1, box.right, box.bottom - 1);
    };
    CRect host;
    // A graph window that does not exist counts as height 0, and the captions below it move up.
    int P = 0, Q = 0;
    if (payoffHost.GetSafeHwnd()) {
        payoffHost.GetClientRect(&host);
        P = host.Height();
    }
    if (probabilityHost.GetSafeHwnd()) {
        probabilityHost.GetClientRect(&host);
        Q = host.Height();
    }
    caption(L"收益图", ScaleY(30), ScaleY(60), false);
    // The captions follow the real heights of the graph windows. At normal scale with P 200 and Q
    // 150 this bar covers 260 to 290 and the analysis bar 440 to 470.
    caption(L"概率图", ScaleY(60) + P, ScaleY(90) + P, true);
    const int analysisTop = ScaleY(90) + P + Q;
    caption(L"盈亏分析", analysisTop, analysisTop + ScaleY(30), true);
}

void CDlgOptStgy::PaintHeader(HDC dc, const RECT& client)
{
    // Items must end left of this x: the caption column's edge or, when the filter button is
    // shown, the button's left edge.
    int limit = client.right - ScaleX(298);
    if (ListShown(filterButton)) {
        CRect button;
        filterButton.GetWindowRect(&button);
        ScreenToClient(&button);
        limit = button.left;
    }
    HeaderQuote quote;
    // A negative market number means no underlying is chosen. The quote then keeps its initial
    // values, and StrategyHeaderItems builds the items from those.
    if (underlyingKey.MarketID >= 0) {
        const ContractKey key(underlyingKey.MarketID, underlyingKey.VKCode);
        const Veko::BaseItemData item = GetItemInfo(key);
        Veko::DynItemData dyn;
        GetQuote(key, dyn);
        quote.known = true;
        quote.name = underlyingName;
        quote.priceRate = item.PriceRate;
        quote.decimals = item.Deci;
        quote.volumeUnit = item.VolShowUnit;
        quote.previousSettlement = dyn.LastClear;
        quote.last = dyn.Now;
        quote.volume = dyn.Volume;
        quote.openInterest = dyn.Amount;
        quote.amount = dyn.Turnover;
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
            quote.groupFlag = quotes->GetGroup(underlyingKey.MarketID, item.GroupID).Flag;
    }
    std::vector<HeaderItem> items = StrategyHeaderItems(quote);
    std::wstring underlying, month;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    bool known = false;
    int days = 0;
    // The days are known only if a series is selected, both services are there and the series has
    // an expiry date. If one of these fails, MakeDaysText gets false and 0.
    if (SelectedSeries(underlying, month) && options) {
        Veko::Utility::VirDate expiry;
        const auto calendar = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
        if (options->GetSeriesExpiryDate(underlying, month, expiry) && calendar) {
            SYSTEMTIME now {};
            ::GetLocalTime(&now);
            // Counts from today's local date, without the time of day, to the expiry date.
            days = calendar->DaysBetweenDates(Veko::Utility::VirDate(now.wYear, now.wMonth, now.wDay), expiry);
            known = true;
        }
    }
    const DaysText daysText = MakeDaysText(known, days);
    // Must be added last, because the loop below recognises the days text by its place at the end.
    // The rise colour wins over the text colour if both flags are set.
    items.push_back({ daysText.text, L"",
                      daysText.rise ? HeaderColour::Rise : (daysText.textColour ? HeaderColour::Text : HeaderColour::Flat) });
    int x = ScaleX(330) - ScaleX(29);
    const int y = ScaleY(8);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HeaderItem& item = items[i];
        const int labelWidth = StrategyTextWidth(dc, item.label);
        const int valueWidth = StrategyTextWidth(dc, item.value);
        // Skips the item but goes on, so a narrower one behind it may still fit. With x 301 and
        // limit 500, an item 210 wide is left out and one 90 wide after it is drawn.
        if (x + labelWidth + valueWidth >= limit) continue;
        // The days text is drawn as a label of its own colour with an empty value.
        const bool days = i + 1 == items.size();
        ::SetTextColor(dc, days ? StrategyHeaderColour(item.colour) : QuoteTheme.text);
        ::TextOutW(dc, x, y, item.label.c_str(), static_cast<int>(item.label.size()));
        x += labelWidth + ScaleX(3);
        ::SetTextColor(dc, StrategyHeaderColour(item.colour));
        ::TextOutW(dc, x, y, item.value.c_str(), static_cast<int>(item.value.size()));
        x += valueWidth + ScaleY(20);
    }
}

void CDlgOptStgy::RedrawAll()
{
    // The children and their inner controls are named one by one, because the dialog clips its
    // children and invalidating it does not repaint them. A new child has to be added here as
    // well.
    for (CWnd* child : std::initializer_list<CWnd*> { &underlyingCombo, &monthCombo, &deleteButton, &filterButton, &payoffHost,
                                                      &probabilityHost, &analysisBox, &volatilityStrip, &volatilityStrip.selector,
                                                      &volatilityStrip.volatility, &volatilityStrip.reset, &orderStrip,
                                                      &orderStrip.count, &orderStrip.help, &orderStrip.clear,
                                                      &orderStrip.favourite, &orderStrip.order, &catalogue, &catalogue.tree,
                                                      &catalogue.systemList, &optionList.view })
        if (child->GetSafeHwnd()) child->Invalidate(TRUE);
    // The strategy and order lists are redrawn through their own Redraw instead of being
    // invalidated.
    if (strategyList.view.GetSafeHwnd()) strategyList.view.Redraw();
    orderList.view.Redraw();
    if (queryWindow && ::IsWindow(queryWindow)) ::InvalidateRect(queryWindow, nullptr, TRUE);
    if (GetSafeHwnd()) Invalidate(TRUE);
}

BOOL CDlgOptStgy::PreTranslateMessage(MSG* msg)
{
    if (!msg) return FALSE;
    // The wheel message goes straight to the list, and TRUE keeps it from being dispatched a
    // second time.
    if (msg->message == WM_MOUSEWHEEL && strategyList.view.GetSafeHwnd() && msg->hwnd == strategyList.view.GetSafeHwnd()) {
        strategyList.view.PreTranslateMessage(msg);
        return TRUE;
    }
    if (msg->message == WM_MOUSEWHEEL && catalogue.systemList.GetSafeHwnd() && msg->hwnd == catalogue.systemList.GetSafeHwnd()) {
        // The low word holds the key flags, the high word the signed wheel distance. The cast to
        // short keeps the sign: 0xFF88 becomes -120, one notch towards the user.
        catalogue.systemList.OnMouseWheel(LOWORD(msg->wParam), static_cast<short>(HIWORD(msg->wParam)), CPoint());
        return TRUE;
    }
    // Enter acts as a double click on a strategy, whichever control of the dialog has the focus.
    // TRUE stops the key here, so it does not also press a default button.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        StrategyDoubleClick();
        return TRUE;
    }
    // The base class is not asked, so CDialog's own key handling, such as moving with Tab, does
    // not start from here.
    return FALSE;
}

void CDlgOptStgy::OnDestroy()
{
    // Quotes are cut off first, so that none is aimed at a window that is going away. The window
    // handle is still valid during WM_DESTROY, which RemoveWindowHandle needs to find its entry.
    if (subscriber) {
        subscriber->ClearTarget();
        subscriber->Unsubscribe();
    }
    CMsg::GetInstance()->RemoveWindowHandle(GetSafeHwnd());
    DestroyQueryWindow();
    Default();
}

}  // namespace zrfunc::stgy
