#include "tools/browser/CEFWebClient.h"

#include <algorithm>

#include "platform/afx/afxwin.h"
#include "platform/commdlg.h"
#include "platform/process.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ZRCloudI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "tools/browser/BrowserTexts.h"
#include "tools/dialogs/DlgProgressBar.h"

namespace zrtools {

namespace web = platform::web;

namespace {

constexpr int OpenLinkCommand = 1;
constexpr int CopyLinkCommand = 2;
constexpr int SaveImageCommand = 4;

web::MenuItem Item(int command, const wchar_t* text, bool enabled = true) { return { command, text, enabled }; }
web::MenuItem Separator() { return { 0, L"", true }; }

bool IsHttp(const std::wstring& url) { return url.rfind(L"http://", 0) == 0 || url.rfind(L"https://", 0) == 0; }

std::vector<web::MenuItem> EditableMenu(unsigned edit)
{
    auto can = [edit](unsigned flag) { return (edit & flag) != 0; };
    return { Item(web::CommandUndo, L"撤销(&U)    \tCtrl+Z", can(web::EditCanUndo)),
             Item(web::CommandRedo, L"重做(&R)    \tCtrl+Shift+Z", can(web::EditCanRedo)),
             Separator(),
             Item(web::CommandCut, L"剪切(&T)    \tCtrl+X", can(web::EditCanCut)),
             Item(web::CommandCopy, L"复制(&C)    \tCtrl+C", can(web::EditCanCopy)),
             Item(web::CommandPaste, L"粘贴(&P)    \tCtrl+V", can(web::EditCanPaste)),
             Item(web::CommandDelete, L"删除(&D)    \tDel", can(web::EditCanDelete)),
             Separator(),
             Item(web::CommandSelectAll, L"全选(&A)    \tCtrl+A", can(web::EditCanSelectAll)) };
}

// "a|b||" as the dialog's pairs of texts ending in two zeros.
std::wstring DialogFilter(const std::wstring& filter)
{
    std::wstring pairs = filter;
    for (wchar_t& c : pairs)
        if (c == L'|') c = L'\0';
    return pairs;
}

void SaveImage(const std::wstring& source)
{
    const ImageSaveNames names = ImageSaveNamesOf(source);
    std::wstring file = names.fileName;
    file.resize(4096, L'\0');
    const std::wstring filter = DialogFilter(names.filter);
    // The default extension without its "*.".
    const std::wstring extension = names.defaultExtension.size() > 2 ? names.defaultExtension.substr(2) : std::wstring();
    OPENFILENAMEW ofn {};
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&ofn)) return;
    SaveImageInBackground(source, file.c_str());
}

}  // namespace

std::vector<std::wstring> BizInfoOrigins()
{
    const Json::Value settings = Veko::Utility::ReadJsonFile(GetCfgFolder() + L"/Tools.json", {});
    const Json::Value& list = settings.isObject() ? settings[L"BizInfoOrigins"] : Json::Value::null;
    std::vector<std::wstring> origins;
    if (!list.isArray()) return origins;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
        if (list[i].isString()) {
            if (std::wstring origin = OriginOf(list[i].asString()); !origin.empty()) origins.push_back(origin);
        }
    return origins;
}

CEFWebClient::CEFWebClient() = default;

CEFWebClient::~CEFWebClient()
{
    for (Slot& slot : m_slots) FreeSlot(slot);
}

bool CEFWebClient::Attach(HWND view)
{
    const Veko::Utility::Handle<CEFWebClient> self(this);
    web::BrowserEvents events;
    events.created = [self, view] { self->OnAfterCreated(view); };
    events.loadStarted = [self, view](bool main, const std::wstring& url) { self->OnLoadStart(view, main, url); };
    events.addressChanged = [self, view](const std::wstring& url) { self->OnAddressChange(view, url); };
    events.titleChanged = [self, view](const std::wstring& title) { self->OnTitleChange(view, title); };
    events.newWindow = [self, view](const std::wstring& url, web::NewWindowKind kind) {
        return self->OnBeforePopup(view, url, kind);
    };
    events.contextMenu = [self, view](const web::ContextInfo& context) { return self->OnBeforeContextMenu(view, context); };
    events.command = [self, view](int command, const web::ContextInfo& context) {
        return self->OnContextMenuCommand(view, command, context);
    };
    events.key = [self, view](UINT message, WPARAM wParam, LPARAM lParam, bool editable) {
        self->OnPreKeyEvent(view, message, wParam, lParam, editable);
    };
    events.downloadStarted = [self, view](int id, const std::wstring& name) { return self->OnBeforeDownload(view, id, name); };
    events.downloadUpdated = [self, view](const web::DownloadState& state) { self->OnDownloadUpdated(view, state); };
    return web::OpenBrowser(view, std::move(events));
}

HWND CEFWebClient::GetBrowser()
{
    std::lock_guard guard(m_lock);
    if (m_mainBrowser && !::IsWindow(m_mainBrowser)) {
        // Its window went, and the browser with it.
        m_mainBrowser = HWND();
        m_mainBrowserId = -1;
    }
    return m_mainBrowser;
}

void CEFWebClient::OnAfterCreated(HWND view)
{
    std::lock_guard guard(m_lock);
    if (m_mainBrowser) return;
    m_mainBrowser = view;
    if (m_owner && m_owner->GetSafeHwnd()) ::PostMessageW(m_owner->GetSafeHwnd(), WM_SIZE, SIZE_RESTORED, 0);
    m_mainBrowserId = static_cast<int>(view.value);
}

void CEFWebClient::OnLoadStart(HWND view, bool mainFrame, const std::wstring& url)
{
    // The business information is the cloud account's: no sub-frame and no other site reads it.
    if (!mainFrame) return;
    const std::wstring origin = OriginOf(url);
    const std::vector<std::wstring> origins = BizInfoOrigins();
    std::wstring script;
    if (!origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end()) {
        Json::Value info;
        if (const auto cloud = Veko::Kernel::GetNamedService<Veko::Interface::ZRCloudI, L"ZRCloud">())
            info = cloud->GetBizInfo();
        script = BuildBizInfoScript(info, CurrentOrgCode());
    }
    if (script.empty()) {
        web::SetStartScript(view, L"", {});
        return;
    }
    web::SetStartScript(view, script, { origin });
}

bool CEFWebClient::OnBeforePopup(HWND view, const std::wstring& url, web::NewWindowKind kind)
{
    switch (kind) {
    case web::NewWindowKind::ForegroundTab:
        if (IsHttp(url)) ::ShellExecuteW(HWND(), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return true;
    case web::NewWindowKind::BackgroundTab:
    case web::NewWindowKind::Popup:
    case web::NewWindowKind::Window: web::LoadUrl(view, url); return true;
    case web::NewWindowKind::Other: break;
    }
    return false;
}

void CEFWebClient::OnAddressChange(HWND view, const std::wstring& url)
{
    {
        std::lock_guard guard(m_lock);
        if (static_cast<int>(view.value) != m_mainBrowserId) return;
    }
    m_currentAddress = url;
}

void CEFWebClient::OnTitleChange(HWND view, const std::wstring& title) { ::SetWindowTextW(view, title.c_str()); }

void CEFWebClient::OnPreKeyEvent(HWND view, UINT message, WPARAM wParam, LPARAM lParam, bool editable)
{
    if (editable) return;
    if (const HWND parent = ::GetParent(view)) ::PostMessageW(parent, message, wParam, lParam);
}

std::optional<std::vector<web::MenuItem>> CEFWebClient::OnBeforeContextMenu(HWND view, const web::ContextInfo& context)
{
    const unsigned flags = context.typeFlags;
    if (flags & web::ContextLink) {
        std::vector<web::MenuItem> items { Item(OpenLinkCommand, L"打开链接(&T)"), Separator(),
                                           Item(CopyLinkCommand, L"复制链接地址(&E)") };
        if (flags & web::ContextSelection) items.push_back(Item(web::CommandCopy, L"复制(&C)"));
        return items;
    }
    if (flags & web::ContextEditable) return EditableMenu(context.editFlags);
    if (flags & web::ContextSelection) return std::vector<web::MenuItem> { Item(web::CommandCopy, L"复制(&C)    \tCtrl+C") };
    if (flags & web::ContextMedia) {
        if (context.media != web::MediaKind::Image) return std::nullopt;
        return std::vector<web::MenuItem> { Item(SaveImageCommand, L"图片另存为(&V)"), Item(web::CommandCopy, L"复制图片(&Y)"),
                                            Item(CopyLinkCommand, L"复制图片地址(&O)") };
    }
    if (flags & (web::ContextPage | web::ContextFrame)) {
        // WebKit shows no page source: the item stays, disabled.
        return std::vector<web::MenuItem> { Item(web::CommandBack, L"返回(&B)", web::CanGoBack(view)),
                                            Item(web::CommandForward, L"前进(&F)", web::CanGoForward(view)),
                                            Item(web::CommandReloadNoCache, L"重新加载(&R)    \tCtrl+R"),
                                            Separator(),
                                            Item(web::CommandPrint, L"打印(&P)    \tCtrl+P"),
                                            Separator(),
                                            Item(web::CommandViewSource, L"查看网页源代码(&V)    \tCtrl+U", false) };
    }
    return std::nullopt;
}

bool CEFWebClient::OnContextMenuCommand(HWND view, int command, const web::ContextInfo& context)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    switch (command) {
    case OpenLinkCommand: web::LoadUrl(view, context.linkUrl); return true;
    case CopyLinkCommand: platform::SetClipboardText(view, context.linkUrl); return true;
    case SaveImageCommand: SaveImage(context.sourceUrl); return true;
    default: return false;
    }
}

bool CEFWebClient::OnBeforeDownload(HWND view, int id, const std::wstring& suggestedName)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWnd* parent = AfxGetMainWnd();
    for (Slot& slot : m_slots) {
        if (slot.progress) continue;
        auto progress = std::make_unique<CDlgProgressBar>(parent);
        if (!progress->CreateBar()) return false;
        progress->SetDlgItemText(CDlgProgressBar::FileNameId, suggestedName.c_str());
        // WebKit cannot pause a download.
        if (CWnd* pause = progress->GetDlgItem(CDlgProgressBar::PauseId)) pause->EnableWindow(FALSE);
        progress->ShowWindow(SW_HIDE);
        slot.progress = std::move(progress);
        slot.id = id;
        slot.held = false;
        return true;
    }
    (void)view;
    ::MessageBoxW(HWND(), L"超过最大下载数！", L"提示", MB_OK);
    return false;
}

void CEFWebClient::FreeSlot(Slot& slot)
{
    if (slot.progress) {
        if (slot.progress->GetSafeHwnd()) slot.progress->DestroyWindow();
        slot.progress.reset();
    }
    slot.id = -1;
    slot.held = false;
}

void CEFWebClient::OnDownloadUpdated(HWND view, const web::DownloadState& state)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto found = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.progress && s.id == state.id; });
    if (found == m_slots.end()) return;
    Slot& slot = *found;
    CDlgProgressBar& progress = *slot.progress;
    if (state.complete || state.canceled) {
        progress.m_cancelRequested = true;
        FreeSlot(slot);
        return;
    }
    // Pausing is not offered: a request that came anyway is dropped.
    progress.m_pauseRequested = false;
    if (progress.m_cancelRequested && !slot.held) {
        web::CancelDownload(view, state.id);
        slot.held = true;
    }
    if (slot.held || !progress.GetSafeHwnd()) return;
    progress.SetDlgItemText(CDlgProgressBar::SpeedId, DownloadProgressText(state.speed, state.received, state.total).c_str());
    const int total = static_cast<int>(std::max(0LL, state.total) / 1000000);
    const int received = static_cast<int>(std::max(0LL, state.received) / 1000000);
    progress.m_progress.SetRange32(0, total);
    progress.m_progress.SetPos(received);
    progress.ShowWindow(SW_SHOW);
    progress.m_progress.ShowWindow(SW_SHOW);
}

CDlgProgressBar* CEFWebClient::ProgressOf(int id)
{
    for (Slot& slot : m_slots)
        if (slot.progress && slot.id == id) return slot.progress.get();
    return nullptr;
}

int CEFWebClient::RunningDownloads() const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.progress != nullptr; }));
}

}  // namespace zrtools
