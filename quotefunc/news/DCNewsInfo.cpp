/*
 * Shows one news category as a title list above a web window. Requests go out through the task's
 * queue; each answer comes back as a record number, is taken from the task and told apart by its
 * request kind. A list answer fills the list box and rows, while a detail answer is merged into
 * the template, written to a file and opened in the web window. Choosing a title sends the detail
 * request with the brokerId that RequestList stored last.
 */
#include "news/DCNewsInfo.h"

#include "platform/afx/afxwin.h"
#include "sdk/util/JsonGetters.h"
#include "shell/CMsg.h"
#include "shell/TextFile.h"

namespace zrfunc {

CDCNewsInfo::CDCNewsInfo(const OwnerHandle& owner, HWND answer) : ownerHandle(owner), answerWindow(answer)
{
    if (ownerHandle && answerWindow) CMsg::GetInstance()->AddWindow(answerWindow, ownerHandle);
    addresses = CurrentNewsAddresses();
    templateText = ReadNewsTemplate();
    pagePath = NewsUserPagePath(PageFile);
}

CDCNewsInfo::~CDCNewsInfo() { Destroy(); }

int CDCNewsInfo::Start()
{
    // The task starts before the parent test, so without an answer window the worker runs but
    // neither child window is made. Move and ShowArticle therefore test the window handles.
    task.Start(answerWindow, ownerHandle);
    CWnd* parent = answerWindow ? CWnd::FromHandle(answerWindow) : nullptr;
    if (!parent) return 1;
    listBox.Create(ListStyle, RECT {}, parent, ListId);
    listBox.ApplyThemeColours();
    listBox.userData = this;
    listBox.selectionCallback = &CDCNewsInfo::OnListSelection;
    web.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, RECT {}, parent, WebId);
    return 1;
}

void CDCNewsInfo::OnListSelection(void* self, int code, int)
{
    if (self && code == CNewsInfoListBox::SelectionCode) static_cast<CDCNewsInfo*>(self)->RequestDetail();
}

void CDCNewsInfo::RequestList()
{
    if (!ownerHandle) return;
    if (!dataUnit) dataUnit = ownerHandle->GetPersistentDataUnit(0);
    if (!dataUnit) return;
    // The data unit is kept after the first fetch, but its data is read again for each request.
    const Json::Value data = dataUnit->GetData();
    brokerId = JsonGetWString(data, L"brokerId", L"");
    task.Enqueue(Json::Value(), NewsListParam(brokerId, JsonGetWString(data, L"infoTypeId", L"")), addresses.list,
                 NewsInfoListRequest);
}

void CDCNewsInfo::RequestDetail() { EnqueueNewsDetail(task, listBox, rows, brokerId, addresses.detail); }

int CDCNewsInfo::HandleAnswer(std::int32_t number)
{
    const std::unique_ptr<CURLRequest> record = task.TakeAnswer(number);
    if (!record) return 0;
    HandleAnswer(*record);
    return 1;
}

void CDCNewsInfo::HandleAnswer(const CURLRequest& record)
{
    const std::wstring kind = NewsRequestKind(record);
    if (kind == NewsInfoListRequest) FillNewsList(listBox, rows, record);
    else if (kind == NewsDetailRequest) ShowArticle(record);
}

void CDCNewsInfo::ShowArticle(const CURLRequest& record)
{
    if (!web.GetSafeHwnd()) return;
    const std::wstring page = MakeNewsDetailPage(templateText, NewsAnswerJson(record), NewsLogoPath());
    if (!pagePath.empty()) WriteTextFile(pagePath, ToUtf8(page));
    web.Navigate(pagePath);
}

int CDCNewsInfo::ReloadColours()
{
    listBox.ApplyThemeColours();
    if (ListReady()) listBox.Invalidate(TRUE);
    return 1;
}

void CDCNewsInfo::Move(int x, int y, int width, int height)
{
    if (rect.left == x && rect.top == y && rect.right == x + width && rect.bottom == y + height && width > 0) return;
    rect = RECT { x, y, x + width, y + height };
    const int half = height / 2;
    // With y 0 and height 401, half is 200: the list covers 0 to 200, and the web window starts at
    // 201 with height 199, which leaves a one-pixel gap.
    if (ListReady()) listBox.MoveWindow(x, y, width, half);
    if (web.GetSafeHwnd()) web.MoveWindow(x, y + half + 1, width - 1, half - 1);
}

void CDCNewsInfo::Destroy()
{
    if (m_destroyed) return;
    m_destroyed = true;
    // The abort flag goes first, so that a running transfer ends early and the base Stop need not
    // wait for it.
    task.Stop();
    task.CVekoTask::Stop();
    // The guard is a counted handle of the owner: the worker has ended, so it can go.
    task.Client().receiverGuard = {};
    if (ownerHandle) CMsg::GetInstance()->RemoveWindow(ownerHandle);
    ownerHandle = {};
    dataUnit = {};
    if (web.GetSafeHwnd()) web.DestroyWindow();
    if (listBox.GetSafeHwnd()) listBox.DestroyWindow();
}

}  // namespace zrfunc
