#include "tools/dialogs/DlgDisclaimer.h"

#include <fstream>

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/richedit.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/JsonGetters.h"
#include "tools/shell/QuoteOptions.h"

namespace zrtools {

BEGIN_MESSAGE_MAP(CDlgDisclaimer, CDialog)
    ON_BN_CLICKED(CDlgDisclaimer::AgreeId, OnAgreeClicked)
END_MESSAGE_MAP()

CDlgDisclaimer::CDlgDisclaimer(CWnd* parent) { InitModalIndirect(&Template(), parent); }

const platform::DialogTemplate& CDlgDisclaimer::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 501, 213, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"提示").Font(L"宋体", 11);
        // The notice takes no focus: the box has it, so Space ticks it and Enter reaches 确定.
        t.Control(NoticeId, L"RichEdit20W", L"",
                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 7, 7, 487, 172);
        t.Control(AgreeId, L"Button", L"我已知晓并同意，不再提示。", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7,
                  190, 200, 12);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 434, 188, 60, 16);
        return t;
    }();
    return dialog;
}

std::wstring CDlgDisclaimer::ReadNotice(const std::wstring& path)
{
    const std::wstring full = platform::JoinPath(platform::GetProgramFolder(), path);
    std::error_code error;
    const std::filesystem::path file = platform::ToFileSystemPath(full);
    if (!std::filesystem::is_regular_file(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string bytes(NoticeLimit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Read as text: CR LF arrives as LF; an editor's byte-order mark is no part of the notice.
    std::string text;
    text.reserve(bytes.size());
    const std::size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (std::size_t i = start; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text.push_back(bytes[i]);
    return platform::Utf8ToWide(text);
}

BOOL CDlgDisclaimer::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title.c_str());
    SetDlgItemText(NoticeId, ReadNotice(m_path).c_str());
    if (GlobalOptions()) {
        m_agreed = JsonGetBool(QuoteOptions(), DisclaimerAgreedKey, false) ? 1 : 0;
        CheckDlgButton(AgreeId, m_agreed ? BST_CHECKED : BST_UNCHECKED);
        if (!m_agreed) GetDlgItem(IDOK)->EnableWindow(FALSE);
    }
    FormatFirstLine();
    if (!m_opt.empty()) GetDlgItem(AgreeId)->EnableWindow(FALSE);
    return TRUE;
}

void CDlgDisclaimer::FormatFirstLine()
{
    CWnd* notice = GetDlgItem(NoticeId);
    if (!notice) return;
    const HWND edit = notice->GetSafeHwnd();
    const LRESULT nextLine = ::SendMessageW(edit, EM_LINEINDEX, 1, 0);
    ::SendMessageW(edit, EM_SETSEL, 0, 0);
    const LRESULT end = nextLine > 0 ? nextLine - 1 : ::SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(edit, EM_SETSEL, 0, end);
    CHARFORMAT2W format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_COLOR;
    format.dwEffects = 0;
    format.yHeight = 300;
    format.crTextColor = RGB(0, 0, 0);
    wcsncpy(format.szFaceName, L"宋体", LF_FACESIZE - 1);
    ::SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    ::SendMessageW(edit, EM_SETSEL, 0, 0);
}

void CDlgDisclaimer::OnAgreeClicked()
{
    m_agreed = IsDlgButtonChecked(AgreeId) == BST_CHECKED ? 1 : 0;
    GetDlgItem(IDOK)->EnableWindow(m_agreed ? TRUE : FALSE);
}

void CDlgDisclaimer::OnOK()
{
    m_agreed = IsDlgButtonChecked(AgreeId) == BST_CHECKED ? 1 : 0;
    const bool agreed = m_agreed != 0;
    if (GlobalOptions() && JsonGetBool(QuoteOptions(), DisclaimerAgreedKey, false) != agreed)
        ChangeQuoteOptions([&](Json::Value& section) { section[DisclaimerAgreedKey] = agreed; });
    EndDialog(IDOK);
}

void CDlgDisclaimer::OnCancel()
{
    if (m_opt.empty()) {
        const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
        if (frame && ::IsWindow(frame->GetMainWnd())) ::PostMessageW(frame->GetMainWnd(), WM_CLOSE, 0, 0);
    }
    EndDialog(IDCANCEL);
}

}  // namespace zrtools
