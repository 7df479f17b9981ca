#include "frame/dialogs/DlgNotice.h"

#include <filesystem>
#include <system_error>

#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/pages/PageFiles.h"
#include "platform/paths.h"
#include "platform/windlg.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace zrframe {
namespace {

namespace fs = std::filesystem;
using Veko::Interface::ContentWindowI;
using Veko::Utility::Handle;

constexpr int ContentGap = 2;

// The user data folder + "/Notice"; empty without a user folder.
std::wstring NoticeFolder()
{
    const std::wstring data = GetCurrentUserDataFolder();
    return data.empty() ? std::wstring() : platform::JoinPath(data, L"Notice");
}

// Regular files named "*.json"; links and folders of that name are not notices.
std::vector<fs::path> NoticeFiles(const std::wstring& folder)
{
    std::vector<fs::path> files;
    if (folder.empty()) return files;
    std::error_code error;
    for (fs::directory_iterator it(platform::ToFileSystemPath(folder), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code status;
        if (!fs::is_regular_file(it->symlink_status(status))) continue;
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    return files;
}

// "id" as text: strings as they are, numbers and booleans written out, anything else empty.
std::wstring IdOf(const Json::Value& notice)
{
    const Json::Value id = JsonGetValue(notice, L"id", Json::Value());
    if (id.isString() || id.isIntegral() || id.isDouble() || id.isBool()) return id.asString();
    return {};
}

bool IsWebAddress(const std::wstring& content)
{
    return content.find(L"http") != std::wstring::npos || content.find(L"www") != std::wstring::npos;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNotice, CVkDlg)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_LBN_SELCHANGE(CDlgNotice::IdList, OnSelectNotice)
    ON_BN_CLICKED(CDlgNotice::IdPrevious, OnPrevious)
    ON_BN_CLICKED(CDlgNotice::IdNext, OnNext)
    ON_BN_CLICKED(CDlgNotice::IdDelete, OnDeleteAll)
END_MESSAGE_MAP()

CDlgNotice::CDlgNotice(CWnd* parent) : CVkDlg(TemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(TemplateId);
}

CDlgNotice::~CDlgNotice() = default;

void CDlgNotice::DoDataExchange(CDataExchange* dx)
{
    CVkDlg::DoDataExchange(dx);
    DDX_Control(dx, IdList, m_listTitles);
    DDX_Control(dx, IdContent, m_editContent);
    DDX_Control(dx, IdPrevious, m_btnPrevious);
    DDX_Control(dx, IdNext, m_btnNext);
    DDX_Control(dx, IDOK, m_btnOk);
    DDX_Control(dx, IdDelete, m_btnDelete);
}

BOOL CDlgNotice::OnInitDialog()
{
    CVkDlg::OnInitDialog();
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (windows && !m_webWindow) {
        Veko::Interface::ContentWindowParams none;
        m_webWindow = windows->CreateContentWindow(L"VekoWeb", none);
        if (m_webWindow) m_webWindow->SetParent(m_hWnd);
    }
    AddAnchor(IdList, TOP_LEFT, BOTTOM_LEFT);
    AddAnchor(IdPrevious, BOTTOM_RIGHT);
    AddAnchor(IdNext, BOTTOM_RIGHT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IdDelete, BOTTOM_LEFT);
    ResetList();
    return TRUE;
}

void CDlgNotice::ResetList()
{
    for (CWnd* control : { static_cast<CWnd*>(&m_listTitles), static_cast<CWnd*>(&m_editContent),
                           static_cast<CWnd*>(&m_btnPrevious), static_cast<CWnd*>(&m_btnNext),
                           static_cast<CWnd*>(&m_btnOk) })
        control->ShowWindow(SW_SHOW);
    PlaceContent();
    m_vecNotices.clear();
    m_listTitles.ResetContent();
    m_nCurIndex = 0;
}

void CDlgNotice::Forget()
{
    m_vecNotices.clear();
    m_setIds.clear();
    m_mapNotices.clear();
}

void CDlgNotice::LoadNotices()
{
    Forget();
    m_btnDelete.ShowWindow(SW_SHOW);
    std::size_t read = 0;
    for (const fs::path& file : NoticeFiles(NoticeFolder())) {
        Json::Value notice = Veko::Utility::ReadJsonFile(file.wstring(), {});
        // A file that is no JSON object is an empty notice under the empty id.
        if (!notice.isObject()) notice = Json::Value(Json::objectValue);
        const std::wstring id = IdOf(notice);
        m_setIds.insert(id);
        m_mapNotices.emplace(id, std::move(notice));
        ++read;
    }
    if (read > MostListed) {
        std::size_t taken = 0;
        for (auto it = m_setIds.rbegin(); it != m_setIds.rend() && taken < MostListed; ++it, ++taken)
            m_vecNotices.push_back(m_mapNotices[*it]);
    } else {
        for (const std::wstring& id : m_setIds) m_vecNotices.push_back(m_mapNotices[id]);
    }
    RefreshList();
}

void CDlgNotice::AppendNotice(const Json::Value& notice) { m_vecNotices.push_back(notice); }

void CDlgNotice::RefreshList()
{
    m_listTitles.ResetContent();
    for (const Json::Value& notice : m_vecNotices) m_listTitles.AddString(JsonGetWString(notice, L"title", L"").c_str());
    if (m_vecNotices.empty()) return;
    m_listTitles.SetCurSel(0);
    m_nCurIndex = 0;
    ShowNotice(0);
}

void CDlgNotice::ShowNotice(int index)
{
    if (index < 0 || index >= static_cast<int>(m_vecNotices.size())) return;
    m_listTitles.SetCurSel(index);
    m_editContent.ShowWindow(SW_SHOW);
    const Json::Value& notice = m_vecNotices[static_cast<std::size_t>(index)];
    const std::wstring content = JsonGetWString(notice, L"content", L"");
    const std::wstring title = JsonGetWString(notice, L"title", L"");
    if (!IsWebAddress(content) || !m_webWindow) {
        // Without a web window an address is shown as text, never the previous notice's text.
        if (m_webWindow) m_webWindow->Show(false);
        m_editContent.SetWindowText(content.c_str());
    } else {
        m_editContent.ShowWindow(SW_HIDE);
        if (const auto web = Handle<Veko::Interface::Do2I>::DynamicCast(m_webWindow)) {
            Json::Value change(Json::objectValue);
            change[L"Function"] = L"ChangeURL";
            change[L"URL"] = content;
            web->Do(change);
        }
        m_webWindow->Show(true);
    }
    if (!title.empty()) SetWindowText(title.c_str());
}

void CDlgNotice::PlaceContent()
{
    if (!m_listTitles.GetSafeHwnd()) return;
    CRect list;
    m_listTitles.GetWindowRect(&list);
    ScreenToClient(&list);
    CRect client;
    GetClientRect(&client);
    const int x = list.right + ContentGap, y = list.top;
    const int width = client.Width() - list.right - ContentGap, height = list.Height();
    if (m_editContent.GetSafeHwnd()) m_editContent.MoveWindow(x, y, width, height);
    if (m_webWindow) m_webWindow->Move(x, y, width, height);
}

void CDlgNotice::OnSize(UINT type, int cx, int cy)
{
    CVkDlg::OnSize(type, cx, cy);
    PlaceContent();
}

void CDlgNotice::OnSelectNotice()
{
    const int selected = m_listTitles.GetCurSel();
    if (selected < 0) return;
    m_nCurIndex = selected;
    ShowNotice(selected);
}

void CDlgNotice::OnPrevious()
{
    const int count = static_cast<int>(m_vecNotices.size());
    if (count == 0) return;
    m_nCurIndex = m_nCurIndex <= 0 ? count - 1 : m_nCurIndex - 1;
    ShowNotice(m_nCurIndex);
}

void CDlgNotice::OnNext()
{
    const int count = static_cast<int>(m_vecNotices.size());
    if (count == 0) return;
    m_nCurIndex = m_nCurIndex >= count - 1 ? 0 : m_nCurIndex + 1;
    ShowNotice(m_nCurIndex);
}

void CDlgNotice::HideAndForget()
{
    m_btnDelete.ShowWindow(SW_HIDE);
    Forget();
    ShowWindow(SW_HIDE);
}

void CDlgNotice::OnOK() { HideAndForget(); }

// Escape hides the window too: a window kept for the process must not end as a dialog.
void CDlgNotice::OnCancel() { HideAndForget(); }

void CDlgNotice::OnClose() { HideAndForget(); }

void CDlgNotice::OnDeleteAll()
{
    if (::MessageBoxW(m_hWnd, L"确认是否要删除全部公告？", L"提示", MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    m_listTitles.ResetContent();
    m_editContent.SetWindowText(L"");
    SetWindowText(L"公告通知");
    Forget();
    for (const fs::path& file : NoticeFiles(NoticeFolder())) {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
}

CDlgNotice* CreateNoticeWindow(CWnd* parent)
{
    auto* window = new CDlgNotice(parent);
    window->SetDisplayMode(2);
    if (!window->Create(CDlgNotice::TemplateId, parent)) {
        delete window;
        return nullptr;
    }
    window->CenterWindow(parent);
    window->ShowWindow(SW_HIDE);
    return window;
}

}  // namespace zrframe
