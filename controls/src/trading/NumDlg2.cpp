// The version-2 number pad: its buttons' look, its quantities in the trade configuration, and
// the thread mouse hook that closes it on a click outside.
#include "controls/TradePopups.h"

#include "controls/NumberFieldMessages.h"
#include "controls/QuantityDialogs.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkImageButton2.h"
#include "sdk/component/ServiceGetter.h"
#include "platform/sync.h"
#include "sdk/component/VKTConfigI.h"
#include "trading/TradeDialogTemplates.h"

namespace {

constexpr int NumPad2Count = 10;
constexpr const wchar_t* NumPad2Group = L"下单数量编辑框数量设置";
constexpr const wchar_t* NumPad2Key = L"数量编辑框数量设置";

// One pad at a time holds the hook.
CNumDlg2* g_numPad2Current = nullptr;
// Null while no hook is installed. The current pad can stay set without it, as during the settings
// dialog.
HHOOK g_numPad2Hook {};

}  // namespace

// Sees the mouse messages of the thread that installed it and passes each one on, so the press
// that closes the pad is not swallowed here.
LRESULT NumPad2MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Copied first, because RemoveHook below clears the global before the last line uses the
    // handle.
    const HHOOK hook = g_numPad2Hook;
    CNumDlg2* pad = g_numPad2Current;
    const bool press = wParam == WM_NCLBUTTONDOWN || wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN;
    // Windows wants a negative code passed on untouched. A pad with its settings dialog open is
    // left alone, since presses in that dialog may fall outside the pad.
    if (code >= 0 && press && lParam && pad && pad->m_hWnd && pad->IsWindowVisible() && !pad->m_pSettingDlg) {
        const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        RECT r;
        pad->GetWindowRect(&r);
        // Both are screen coordinates. The right and bottom edges count as outside: for a pad from
        // x = 100 to 200, a press at 200 closes it.
        if (!::PtInRect(&r, info->pt)) {
            // The hook goes first, so that messages handled while the pad closes cannot bring a
            // second OnCancel.
            pad->RemoveHook();
            pad->OnCancel();
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CNumDlg2, CUnifyFontDlg2)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CNumDlg2::CNumDlg2(CWnd* parent) : CUnifyFontDlg2(TemplateId, parent) {}

// The globals must not outlive the pad they name. RemoveHook has to come before the pointer is
// cleared, as it does nothing for a pad that is not current.
CNumDlg2::~CNumDlg2()
{
    if (g_numPad2Current == this) {
        RemoveHook();
        g_numPad2Current = nullptr;
    }
}

BOOL CNumDlg2::Create(UINT templateId, CWnd* parent)
{
    const platform::DialogTemplate* t = zrctrls::TradeDialogTemplate(templateId);
    return t ? CreateIndirect(t, parent) : FALSE;
}

CNumDlg2* CNumDlg2::Current() { return g_numPad2Current; }

BOOL CNumDlg2::OnInitDialog()
{
    CUnifyFontDlg2::OnInitDialog();
    for (UINT id = FirstNumId; id <= SettingButtonId; ++id) {
        auto button = std::make_unique<CVkImageButton2>();
        // A control that is missing or cannot be subclassed is skipped, and its new wrapper is
        // freed at once.
        if (!GetDlgItem(static_cast<int>(id)) || !button->SubclassDlgItem(id, this)) continue;
        if (id == SettingButtonId) button->ModifyStyle(0, BS_OWNERDRAW);
        VKUI_InitBtnWithImage2(button.get(), L"系统公共", L"直角按钮", id == SettingButtonId ? 0 : 1);
        m_buttons.push_back(std::move(button));
    }
    SetWindowPos(nullptr, m_rcPos.left, m_rcPos.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_bSetting) {
        Json::Value stored;
        const auto config = Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">();
        // The stored list counts only as an array of exactly ten; otherwise the buttons keep the
        // template's texts. Inside a valid list, an entry that is no string leaves just its own
        // button unchanged.
        if (config && config->ReadSetting(NumPad2Group, NumPad2Key, stored) && stored.isArray() &&
            stored.size() == NumPad2Count) {
            for (int i = 0; i < NumPad2Count; ++i) {
                const Json::Value& text = stored[i];
                if (!text.isString()) continue;
                if (CWnd* button = GetDlgItem(static_cast<int>(FirstNumId) + i)) button->SetWindowText(text.asString().c_str());
            }
        }
    }
    InstallHook();
    return TRUE;
}

std::vector<std::wstring> CNumDlg2::NumberTexts()
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < NumPad2Count; ++i) {
        CString text;
        GetDlgItemText(static_cast<int>(FirstNumId) + i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

void CNumDlg2::InstallHook()
{
    // A pad still open keeps no hook into a window that is going away: it closes first.
    if (g_numPad2Current && g_numPad2Current != this) {
        CNumDlg2* previous = g_numPad2Current;
        // Must run while the previous pad is still the current one, or it would be ignored and the
        // old hook would stay.
        previous->RemoveHook();
        if (previous->m_hWnd) previous->Close();
    }
    g_numPad2Current = this;
    if (!g_numPad2Hook) g_numPad2Hook = ::SetWindowsHookExW(WH_MOUSE, &NumPad2MouseHook, HINSTANCE(), ::GetCurrentThreadId());
}

// May be called repeatedly, and only the current pad has an effect: an older pad destroyed late
// cannot take away its successor's hook. The current pointer stays set, which OnSettings relies on
// to hook again.
void CNumDlg2::RemoveHook()
{
    if (g_numPad2Current != this) return;
    if (g_numPad2Hook) ::UnhookWindowsHookEx(g_numPad2Hook);
    g_numPad2Hook = HHOOK();
}

BOOL CNumDlg2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= FirstNumId && id < FirstNumId + NumPad2Count) {
        CString text;
        GetDlgItemText(static_cast<int>(id), text);
        if (SafeHwnd(m_pTargetEdit)) m_pTargetEdit->SetWindowText(text.GetString());
        RemoveHook();
        OnOK();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == SettingButtonId) {
        OnSettings();
        return TRUE;
    }
    return CUnifyFontDlg2::OnCommand(wParam, lParam);
}

void CNumDlg2::OnSettings()
{
    CNumSettingDlg settings(this);
    settings.m_vecNum = NumberTexts();
    // Lets OnDestroy end the dialog if the pad is destroyed inside the modal loop. It points to a
    // local, so it is cleared as soon as DoModal returns.
    m_pSettingDlg = &settings;
    RemoveHook();
    const INT_PTR answer = settings.DoModal();
    m_pSettingDlg = nullptr;
    if (answer == IDOK && m_hWnd) {
        Json::Value stored(Json::arrayValue);
        for (int i = 0; i < NumPad2Count && i < static_cast<int>(settings.m_vecNum.size()); ++i) {
            if (CWnd* button = GetDlgItem(static_cast<int>(FirstNumId) + i)) {
                button->SetWindowText(settings.m_vecNum[static_cast<size_t>(i)].c_str());
                button->Invalidate();
            }
            // Appended even when the button is missing, so that the stored positions still match
            // the button order.
            stored.append(settings.m_vecNum[static_cast<size_t>(i)]);
        }
        if (const auto config = Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">())
            config->WriteSetting(NumPad2Group, NumPad2Key, stored);
    }
    // The nested loop may have destroyed the pad or made another one current; in either case this
    // pad must not hook again.
    if (m_hWnd && g_numPad2Current == this) InstallHook();
}

// Hides the window without destroying it. The notice is posted, so the owner handles it only after
// this call has returned.
void CNumDlg2::Close()
{
    RemoveHook();
    ShowWindow(SW_HIDE);
    if (SafeHwnd(m_pOwner)) m_pOwner->PostMessage(NumPadClosedMsg2, 0, 0);
}

void CNumDlg2::OnDestroy()
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Makes the DoModal inside OnSettings return IDCANCEL, so nothing is stored.
    if (m_pSettingDlg && m_pSettingDlg->m_hWnd) m_pSettingDlg->EndDialog(IDCANCEL);
    RemoveHook();
    // The child windows still exist during the parent's WM_DESTROY, so the wrappers let go of them
    // here, before they are freed.
    for (auto& button : m_buttons)
        if (button->m_hWnd) button->UnsubclassWindow();
    m_buttons.clear();
    Default();
}
