/*
 * Hosts the option dialog as a content window and passes the page's operations on to it. The
 * constructor creates the dialog, and the later operations check that it exists before they use
 * it. Text commands become window messages to the dialog, while Do works on its three grids
 * directly or hands it a stock to locate or a series to switch to. PreDestroy has to run before
 * the window can go, because the dialog holds a handle back to it.
 */
#include "options/tquote/WTReport.h"

#include <new>

#include "options/tquote/DlgTReport.h"
#include "options/tquote/TQuoteChain.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/CMsg.h"

namespace zrfunc {
namespace {

int WTReportNumber(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? 0 : _wtoi(found->second.c_str());
}

std::wstring WTReportText(const Json::Value& object, const wchar_t* key)
{
    // A value that is not an object, a missing key and a non-text member all give the empty text,
    // so callers test only for that.
    const Json::Value& value = object.isObject() ? object[key] : Json::Value::null;
    return value.isString() ? value.asString() : std::wstring();
}

}  // namespace

CWTReport::CWTReport(const Veko::Interface::ContentWindowParams& params)
{
    // The dialog's template and classes are the component's own.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The page window arrives as decimal text and is widened to pointer size before the cast. A
    // missing key gives a null window.
    m_pageWnd = HWND(static_cast<std::intptr_t>(WTReportNumber(params, L"PageHwnd")));
    try {
        m_dialog = std::make_unique<CDlgTReport>();
    } catch (const std::bad_alloc&) {
        // The window object still exists after a failure here; its empty m_dialog makes the other
        // operations answer with nothing.
        return;
    }
    m_dialog->inChildFrame = WTReportNumber(params, L"InChildFrame") != 0;
    if (!m_dialog->CreateDialogWindow(m_pageWnd)) {
        m_dialog.reset();
        return;
    }
    // Taken last: letting it go again here would end this window inside its constructor.
    m_dialog->owner = CDlgTReport::OwnerHandle(this);
}

void CWTReport::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (Shown()) m_dialog->RedrawHeaderAndGrids();
}

void CWTReport::PreDestroy(const TextMap&)
{
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    // The notifier and the attached handle go first, while `keep` holds this object alive.
    // Clearing the dialog's owner then ends the cycle; the dialog object itself stays in m_dialog.
    CMsg::GetInstance()->RemoveWindow(keep);
    SetAttachedHandle({});
    if (m_dialog) m_dialog->owner = {};
}

std::shared_ptr<std::wstring> CWTReport::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND dialog = m_dialog ? m_dialog->GetSafeHwnd() : HWND();
    if (!dialog) return {};
    // "SaveParam" is sent, so the dialog has handled it before this call returns and the page may
    // go on to close. The other two are posted and run later from the message queue.
    if (command == L"NewParam") {
        ::PostMessageW(dialog, TQuoteLoadStateMsg, 0, 0);
    } else if (command == L"SaveParam") {
        ::SendMessageW(dialog, TQuoteSaveStateMsg, 0, 0);
    } else if (command == L"UpdateState") {
        // The message carries 1 only for the exact text "Active"; any other state, or none,
        // carries 0.
        const auto state = params.find(L"State");
        ::PostMessageW(dialog, TQuoteUpdateStateMsg, state != params.end() && state->second == L"Active" ? 1 : 0, 0);
    }
    return {};
}

std::shared_ptr<CWTReport::MenuRows> CWTReport::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t, std::int32_t,
                                                          const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_dialog || !m_dialog->GetSafeHwnd()) return {};
    return m_dialog->BuildMenu(menu, firstId, rows);
}

int CWTReport::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_dialog || !m_dialog->GetSafeHwnd()) return 0;
    return m_dialog->OnMenuCommand(row) ? 1 : 0;
}

Json::Value CWTReport::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_dialog || !m_dialog->GetSafeHwnd()) return {};
    // Input that is no object gives an empty name, matches no branch and is answered with a null
    // value.
    const std::wstring function = WTReportText(input, L"Function");
    if (function == L"ToLastPage") {
        for (CCustomGrid* grid : { &m_dialog->callGrid, &m_dialog->strikeGrid, &m_dialog->putGrid })
            if (grid->GetSafeHwnd()) grid->ToLastPage();
    } else if (function == L"ToFirstPage") {
        for (CCustomGrid* grid : { &m_dialog->callGrid, &m_dialog->strikeGrid, &m_dialog->putGrid })
            if (grid->GetSafeHwnd()) grid->ToFirstPage();
    } else if (function == L"NextStock") {
        PageStocks(0);
    } else if (function == L"PrevStock") {
        PageStocks(1);
    } else if (function == L"ChangeStock") {
        return ChangeStock(input);
    } else if (function == L"Linkage") {
        Linkage(input);
    }
    return {};
}

void CWTReport::PageStocks(int direction)
{
    CCustomGrid& calls = m_dialog->callGrid;
    if (!calls.GetSafeHwnd()) return;
    // The call grid pages first and its new active row is then copied to the other two, so all
    // three grids stay on the same strike. Copying before the paging would leave them a page
    // behind.
    calls.ChangePage(direction, false);
    int row = 0, column = 0;
    calls.GetActiveCell(row, column);
    for (CCustomGrid* grid : { &m_dialog->strikeGrid, &m_dialog->putGrid })
        if (grid->GetSafeHwnd()) grid->SetActiveCellEx(row, 0);
}

Json::Value CWTReport::ChangeStock(const Json::Value& input)
{
    // The answer starts as false, so an empty stock needs no message and the caller still finds a
    // "Result".
    Json::Value answer(Json::objectValue);
    answer[L"Result"] = false;
    const std::wstring stock = WTReportText(input, L"Stock");
    if (stock.empty()) return answer;
    // The dialog takes both and frees them.
    auto* key = new Veko::STKPTR;
    key->FromText(stock);
    // The whole input goes along with the key, not just the stock text. The message is sent rather
    // than posted, because its result becomes the answer.
    auto* copy = new Json::Value(input);
    const LRESULT accepted = ::SendMessageW(m_dialog->GetSafeHwnd(), TQuoteLocateMsg, reinterpret_cast<WPARAM>(key),
                                           reinterpret_cast<LPARAM>(copy));
    answer[L"Result"] = accepted != 0;
    return answer;
}

void CWTReport::Linkage(const Json::Value& input)
{
    // The stock sits one level down, in "ActivityParam"; the text helper copes with that member
    // being absent.
    const Json::Value& activity = input.isObject() ? input[L"ActivityParam"] : Json::Value::null;
    const std::wstring text = WTReportText(activity, L"Stock");
    if (text.empty()) return;
    Veko::STKPTR stock;
    stock.FromText(text);
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
    if (!item) return;
    const std::wstring prefix = TextBeforeDigit(item->Name);
    if (prefix.empty()) return;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    // A series is looked up by prefix and full name: the item "黄金2704" gives the subject
    // "黄金|黄金2704". A name without a digit has no prefix and has already ended the call.
    const auto series = options ? options->FindSeriesSubject(prefix + L"|" + item->Name) : nullptr;
    // A negative market counts as no series, and the dialog keeps what it shows.
    if (!series || series->MarketID < 0) return;
    m_dialog->SwitchByNames(prefix, item->Name);
}

}  // namespace zrfunc
