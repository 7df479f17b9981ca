/*
 * Runs a tabbed news display: a header band of categories, the titles of the chosen one below it
 * and a pop-up for the article. A header click leads through SelectTab to a list request, a chosen
 * title to a detail request, and both answers return by number and are split by kind. The flash
 * category also keeps a repeating timer: OnVekoNotify pools each tick and posts its number to the
 * page window, and HandleTimerTick turns a matching tick into a new list request. Teardown
 * detaches the tick handler first, then stops the worker, and only then releases the owner handle
 * that both use.
 */
#include "news/DCNewsTab.h"

#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "shell/CMsg.h"
#include "shell/ShellServices.h"
#include "shell/WindowPosts.h"

namespace zrfunc {
namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::uint32_t DCNewsTabTimerMsg = 10000003;
constexpr UINT DCNewsTabNoticeMsg = 11026;
constexpr std::int32_t DCNewsTabTickCode = 10;
constexpr UINT DCNewsTabActivateMsg = 11028;
constexpr DWORD DCNewsTabHoverMs = 10;

// Timer ids are compared as text. Null becomes an empty string, so two null ids would look equal;
// HandleTimerTick rules null out before it compares.
std::wstring DCNewsTabTimerText(const Json::Value& id) { return id.isNull() ? std::wstring() : JsonValueText(id); }

}  // namespace

CDCNewsTab::CDCNewsTab(const OwnerHandle& owner, HWND page)
    : ownerHandle(owner), pageWnd(page ? CWnd::FromHandle(page) : nullptr), pageHwnd(page)
{
    if (ownerHandle && pageHwnd) CMsg::GetInstance()->AddWindow(pageHwnd, ownerHandle);
    header.Init(pageHwnd);
    header.bandHeight = HeaderHeight;
    // Only the detail address is set here. Start fills in the list address, so RequestList depends
    // on Start having run.
    addresses.detail = CurrentNewsAddresses().detail;
    templateText = ReadNewsTemplate();
    AttachHandler();
    m_msgHandler->AddMsg(DCNewsTabTimerMsg);
}

CDCNewsTab::~CDCNewsTab() { Destroy(); }

int CDCNewsTab::Start()
{
    const NewsAddresses current = CurrentNewsAddresses();
    addresses.typeList = current.typeList;
    addresses.list = current.list;
    task.Start(pageHwnd, ownerHandle);
    if (!pageWnd) return 1;
    // A fixed-height list asks its row height once, as its window is made.
    listBox.rowHeight = ListRowHeight;
    listBox.Create(ListStyle, RECT {}, pageWnd, ListId);
    listBox.ApplyThemeColours();
    // The selection callback is static, so the object travels as userData and OnListSelection
    // casts it back to reach RequestDetail.
    listBox.userData = this;
    listBox.selectionCallback = &CDCNewsTab::OnListSelection;
    return 1;
}

int CDCNewsTab::ReloadColours()
{
    listBox.ApplyThemeColours();
    if (ListReady()) listBox.Invalidate(TRUE);
    header.Paint();
    return 1;
}

void CDCNewsTab::OnListSelection(void* self, int code, int)
{
    if (self && code == CNewsInfoListBox::SelectionCode) static_cast<CDCNewsTab*>(self)->RequestDetail();
}

void CDCNewsTab::SelectTab()
{
    const int index = header.selectedIndex;
    // An index outside the header's texts leaves the current tab, its timer and the shown list
    // untouched.
    if (index < 0 || index >= static_cast<int>(header.dataTexts.size())) return;
    currentTab = ParseJsonText(header.dataTexts[static_cast<std::size_t>(index)]);
    brokerId = JsonGetWString(currentTab, L"brokerId", L"");
    if (JsonGetWString(currentTab, L"infoTypeId", L"") == NewsFlashType) {
        flashType = true;
        // One refresh timer however often the category is chosen again.
        if (timerId.isNull()) timerId = CreateRepeatingTimer(RefreshMs);
    } else {
        // Leaving the flash category ends its timer, so the other categories are loaded only when
        // chosen.
        flashType = false;
        DeleteTimer();
    }
    RequestList();
}

void CDCNewsTab::DeleteTimer()
{
    if (timerId.isNull()) return;
    if (const auto times = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">())
        times->DeleteTimer(timerId);
    // The id is cleared even when the time service is not available. A tick still on its way then
    // matches nothing, and the next choice of the flash category makes a new timer.
    timerId = Json::Value();
}

void CDCNewsTab::RequestList()
{
    task.Enqueue(Json::Value(), NewsListParam(brokerId, JsonGetWString(currentTab, L"infoTypeId", L"")), addresses.list,
                 NewsListRequest);
}

void CDCNewsTab::RequestDetail()
{
    EnqueueNewsDetail(task, listBox, rows, brokerId, addresses.detail);
}

int CDCNewsTab::HandleAnswer(std::int32_t number)
{
    // The record is owned here and freed on return, so the overload that takes a reference must
    // not keep it.
    const std::unique_ptr<CURLRequest> record = task.TakeAnswer(number);
    if (!record) return 0;
    HandleAnswer(*record);
    return 1;
}

void CDCNewsTab::HandleAnswer(const CURLRequest& record)
{
    const std::wstring kind = NewsRequestKind(record);
    if (kind == NewsListRequest) FillNewsList(listBox, rows, record);
    else if (kind == NewsDetailRequest) ShowArticle(record);
}

void CDCNewsTab::ShowArticle(const CURLRequest& record)
{
    const Json::Value answer = NewsAnswerJson(record);
    const std::wstring page = MakeNewsDetailPage(templateText, answer, NewsLogoPath());
    // The pop-up object can outlive its window, so the pointer alone is not enough. A pop-up whose
    // window is gone is made anew; one still open is reused for the next article.
    if (!pop || !::IsWindow(pop->GetSafeHwnd())) {
        pop = std::make_unique<CDlgNewsPop>(pageWnd);
        pop->Create();
    }
    const HWND popHwnd = pop->GetSafeHwnd();
    if (!popHwnd || !::IsWindow(popHwnd)) return;
    pop->SetTitle(JsonGetWString(JsonGetValue(answer, L"obj", Json::Value()), L"infoTitle", L""));
    pop->SetPage(page);
    pop->ShowPage();
    pop->ShowWindow(SW_SHOW);
    // Only the first article shown sends the pop-up to a screen. The flag drops before the service
    // is looked up, so a missing service is not tried again, and a pop-up made anew later is not
    // sent either.
    if (!firstDetail) return;
    firstDetail = false;
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"SendWndToScreen",
                              { { L"Hwnd", std::to_wstring(static_cast<std::uint32_t>(popHwnd)) }, { L"ScreenNo", L"1" } }, {});
}

void CDCNewsTab::HandleTimerTick(std::int32_t number)
{
    Json::Value tick;
    // A number no longer in the pool gives no tick, and nothing is requested.
    if (tickPool.Take(number, tick)) HandleTimerTick(tick);
}

void CDCNewsTab::HandleTimerTick(const Json::Value& tick)
{
    // The flash category's refresh; other timers of the process tick here too.
    if (timerId.isNull() || JsonGetValue(tick, L"TimerID", Json::Value()).isNull()) return;
    if (DCNewsTabTimerText(JsonGetValue(tick, L"TimerID", Json::Value())) != DCNewsTabTimerText(timerId)) return;
    RequestList();
}

// Does no request itself: the payload waits in the pool while the notice carries only its number,
// and the work is done in HandleTimerTick.
void CDCNewsTab::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != DCNewsTabTimerMsg) return;
    // A notice that does not go leaves its tick to the pool's next Take.
    CPostPool<Json::Value>::Posting posting(tickPool, payload);
    PostContentWindowMsgEx(pageHwnd, DCNewsTabNoticeMsg, DCNewsTabTickCode, posting.Number(), 0, ownerHandle);
}

int CDCNewsTab::HandleMouse(const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE:
        header.Hover(msg.pt);
        // Windows reports a leave once per tracking request. The flag therefore asks on the first
        // move and is set again by WM_MOUSELEAVE; without that, only the first leave would be
        // noticed.
        if (trackMouse && pageHwnd) {
            TRACKMOUSEEVENT track {};
            track.cbSize = sizeof track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = pageHwnd;
            track.dwHoverTime = DCNewsTabHoverMs;
            ::TrackMouseEvent(&track);
            trackMouse = false;
        }
        break;
    case WM_MOUSELEAVE:
        // The band is repainted only if an entry was highlighted.
        if (header.hoverIndex != -1) {
            header.hoverIndex = -1;
            header.Paint();
        }
        trackMouse = true;
        break;
    case WM_LBUTTONDOWN:
        if (ownerHandle) PostContentWindowMsg(pageHwnd, DCNewsTabActivateMsg, 0, 0, ownerHandle);
        break;
    case WM_LBUTTONUP:
        // SelectTab reads header.selectedIndex, so it runs after Click and only when Click reports
        // true.
        if (header.Click(msg.pt)) SelectTab();
        break;
    default: break;
    }
    return 0;
}

void CDCNewsTab::Move(int x, int y, int width, int height)
{
    // Tested before the rectangle is stored: a call made before the list exists is not remembered,
    // and the same rectangle still takes effect later.
    if (!ListReady()) return;
    if (rect.left == x && rect.top == y && rect.right == x + width && rect.bottom == y + height && width > 0) return;
    rect = RECT { x, y, x + width, y + height };
    // The header band keeps the top HeaderHeight pixels and the list gets the rest.
    listBox.MoveWindow(x, y + HeaderHeight, width, height - HeaderHeight);
}

void CDCNewsTab::Cleanup()
{
    // Has its own flag because it can run ahead of Destroy, which calls it again.
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    // Waits for a tick being posted: it reads the owner handle.
    DetachHandler();
    DeleteTimer();
    if (pop) {
        if (pop->GetSafeHwnd()) pop->DestroyWindow();
        pop.reset();
    }
}

void CDCNewsTab::Destroy()
{
    if (m_destroyed) return;
    m_destroyed = true;
    Cleanup();
    // Setting the abort flag first cuts a running transfer short; the base Stop then ends the
    // worker.
    task.Stop();
    task.CVekoTask::Stop();
    // The guard is a counted handle of the owner: the worker has ended, so it can go.
    task.Client().receiverGuard = {};
    // The window is deregistered through the owner handle, so this must come before the handle is
    // cleared.
    if (ownerHandle) CMsg::GetInstance()->RemoveWindow(ownerHandle);
    ownerHandle = {};
    if (listBox.GetSafeHwnd()) listBox.DestroyWindow();
}

}  // namespace zrfunc
