/*
 * Forwards what the hosting page asks of a report window to one CDCReport, which does the work.
 * The constructor creates that object and gives it a handle back to this window, so the two refer
 * to each other until PreDestroy or the destructor undoes the link. Messages, named commands and
 * JSON functions each pass through their own dispatcher, and unknown names are ignored. The entry
 * points test the report pointer first, because calls can still arrive after it was released.
 */
#include "report/WReport.h"

#include <set>

#include "controls/CustomGrid.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "report/DCReport.h"
#include "shell/CMsg.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr UINT WReportKLineMsg = 10099;
constexpr UINT WReportNoticeMsg = 11026;
constexpr UINT WReportQuoteMsg = 11027;
constexpr std::int32_t WReportQuoteKind = 1;
constexpr std::int32_t WReportRowsKind = 4;

std::wstring WReportParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// The record of an 11027 post: {kind, value}.
struct WReportQuoteRecord {
    // OnMsg reads this record straight from the message's lParam, so the order and width of the
    // two fields must match what the sender writes.
    std::int32_t kind;
    std::int32_t value;
};

}  // namespace

CWReport::CWReport(const Veko::Interface::ContentWindowParams& params)
{
    // The presence test matters: an absent key leaves the base's id alone, while a key with an
    // empty value is still passed on.
    if (params.count(L"PersistentDataID")) SetPersistentDataID(WReportParam(params, L"PersistentDataID"));
    if (params.count(L"TransientDataID")) SetTransientDataID(WReportParam(params, L"TransientDataID"));
    parentWnd = HWND();
    const std::wstring page = WReportParam(params, L"PageHwnd");
    if (!page.empty()) {
        // Read only together with a page handle; without "PageHwnd" the flag stays false and the
        // parent null. Any number other than 0 counts as true.
        inChildFrame = _wtoi(WReportParam(params, L"InChildFrame").c_str()) != 0;
        parentWnd = HWND(static_cast<std::intptr_t>(_wtoi(page.c_str())));
    }
    const CDCReport::OwnerHandle self(static_cast<Veko::Interface::ContentWindowI*>(this));
    report = std::make_unique<CDCReport>(self, parentWnd, inChildFrame);
    report->Create();
    // Makes sure that the report refers back to this window once Create is done, whatever handle
    // it holds by then.
    if (report->ownerHandle.get() != static_cast<Veko::Interface::ContentWindowI*>(this)) report->ownerHandle = self;
}

CWReport::~CWReport()
{
    // Null when PreDestroy has already run; otherwise the same three steps are made here, with
    // Teardown first while the owner is still set.
    if (report) {
        report->Teardown();
        report->ownerHandle = {};
        report.reset();
    }
}

// ---- Content-window operations ----

void CWReport::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Stored even without a report, so GetParent keeps answering with the last parent set.
    parentWnd = parent;
    if (report) report->SetGridParent(parent);
}

HWND CWReport::GetParent(std::int32_t) { return parentWnd; }

void CWReport::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (report && report->grid && report->grid->GetSafeHwnd()) report->grid->Redraw(0);
}

void CWReport::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!report) return;
    ContentWindow::Show(show);
    if (show && report->grid && report->grid->GetSafeHwnd()) report->grid->Redraw(0);
}

void CWReport::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (report) report->Move(x, y, width, height);
}

BOOL CWReport::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return report ? report->PreTranslateMessage(msg) : FALSE;
}

HWND CWReport::GetHandle() const { return HWND(); }

void CWReport::PreDestroy(const TextMap&)
{
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    CMsg::GetInstance()->RemoveWindow(keep);
    SetAttachedHandle({});
    if (!report) return;
    report->Teardown();
    // Breaks the link from the report back to this window. From here on the local handle may be
    // all that keeps this object alive, so nothing may touch it after the function returns.
    report->ownerHandle = {};
    report.reset();
}

int CWReport::OnMsg(UINT message, WPARAM, LPARAM lParam)
{
    if (!report) return 0;
    switch (message) {
    case WReportKLineMsg: report->SwitchToKLineWithIndicators(); break;
    case WReportNoticeMsg: report->OnNoticeMsg(lParam); break;
    case WReportQuoteMsg: {
        // A null record answers 0, as does a missing report; all other messages, unknown ones
        // included, answer 1.
        if (!lParam) return 0;
        const auto* record = reinterpret_cast<const WReportQuoteRecord*>(lParam);
        if (record->kind == WReportQuoteKind) report->OnStockQuote(record->value);
        else if (record->kind == WReportRowsKind) report->OnRowsLoaded();
        break;
    }
    default: break;
    }
    return 1;
}

bool CWReport::StateIsActive(const TextMap& params)
{
    const auto found = params.find(L"State");
    return found != params.end() && found->second == L"Active";
}

std::shared_ptr<std::wstring> CWReport::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!report) return {};
    if (command == L"NewParam") {
        report->OnNewParam();
    } else if (command == L"SaveParam") {
        report->OnSaveParam();
    } else if (command == L"UpdateState") {
        report->OnUpdateState(StateIsActive(params));
    } else if (command == L"DeleteItem") {
        std::set<int> selected;
        if (report->grid) report->grid->GetSelectRow(selected);
        // With no row or just one selected the active row is deleted; from two on, the whole
        // selection.
        if (selected.size() < 2) report->DeleteActiveRow();
        else report->DeleteSelectedRows();
    }
    return {};
}

std::shared_ptr<CWReport::MenuRows> CWReport::BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                                        const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return report ? report->BuildMenu(menu, a, b, c, rows) : std::shared_ptr<MenuRows>();
}

int CWReport::OnMenuCommand(TextMap row, std::int32_t value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return report ? report->OnMenuCommand(row, value) : 0;
}

RECT CWReport::GetRect() { return report ? report->rect : RECT {}; }

// ---- Function commands ----

bool CWReport::ExpandRequested(const Json::Value& command)
{
    const Json::Value expand = command.isObject() ? command.get(L"Expand", Json::Value()) : Json::Value();
    // The string must be exactly "true", so "True" or "1" does not enlarge. A JSON boolean true is
    // accepted as well; a missing or other value means shrink.
    if (expand.isString()) return expand.asString() == L"true";
    return expand.isBool() && expand.asBool();
}

Json::Value CWReport::Do(const Json::Value& input)
{
    if (!report) return {};
    // Input that is no object, or a "Function" that is no string, ends as an empty name, which
    // matches no command.
    const Json::Value function = input.isObject() ? input.get(L"Function", Json::Value()) : Json::Value();
    const std::wstring name = function.isString() ? function.asString() : std::wstring();
    // Null unless the grid's window exists, which turns the paging and row commands below into
    // no-ops.
    CCustomGrid* grid = report->grid && report->grid->GetSafeHwnd() ? report->grid : nullptr;
    if (name == L"ChangeBlock") {
        report->ChangeBlock(input);
    } else if (name == L"ChangeStock") {
        // input belongs to the caller, so the command is given a heap copy of its own; this method
        // does not keep or free that copy.
        report->OnPostedCommand(ReportCmdChangeStock, 0, new Json::Value(input), 0);
    } else if (name == L"ToLastPage") {
        if (grid) grid->ToLastPage();
    } else if (name == L"ToFirstPage") {
        if (grid) grid->ToFirstPage();
    } else if (name == L"NextStock") {
        if (grid) grid->ChangeActiveRowOneRow(0);
    } else if (name == L"PrevStock") {
        if (grid) grid->ChangeActiveRowOneRow(1);
    } else if (name == L"ReportFontExpand") {
        report->StepFontZoom(ExpandRequested(input));
    } else if (name == L"CycleReport") {
        if (grid) grid->ChangePage(0, true);
    } else if (name == L"BatchOperation") {
        report->BatchOperation();
    } else if (name == L"ChangeSort") {
        // Reverses the direction on the current sort column: an ascending flag of true passes 0,
        // false passes 1.
        report->ApplySort(report->sortUp ? 0 : 1, report->sortColumnId);
    } else if (name == L"AddReportBlock") {
        report->AddBlockTab();
    } else if (name == L"CloseReportBlock") {
        report->CloseActiveTab();
    }
    return {};
}

}  // namespace zrfunc
