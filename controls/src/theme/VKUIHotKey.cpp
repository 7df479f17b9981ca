#include <algorithm>
#include <string>

#include "controls/VKUIFunctions.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxwnd.h"
#include "common/SdkNames.h"
#include "sdk/component/VKTConfigI.h"

namespace {

// The entries' two fields are read at most this long.
constexpr std::size_t FieldLimit = 259;

// The configured value of the name `text`, when `entry` ("name=Xvalue", the name ended at its
// first blank) names it.
bool MatchHotKey(const std::wstring& entry, const std::wstring& text, std::wstring& value)
{
    const std::size_t equals = entry.find(L'=');
    if (equals == std::wstring::npos) return false;
    std::wstring name = entry.substr(0, std::min(equals, FieldLimit));
    name.resize(std::min(name.find_first_of(L" \t"), name.size()));
    if (name != text) return false;
    const std::size_t start = equals + 1;
    const std::size_t end = entry.find(L'=', start);
    std::wstring second = entry.substr(start, std::min(end == std::wstring::npos ? entry.size() - start : end - start, FieldLimit));
    value = second.empty() ? std::wstring() : second.substr(1);
    return true;
}

}  // namespace

extern "C" void VKUI_OnHotKey(CWnd* edit)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!edit || !::IsWindow(edit->GetSafeHwnd())) return;
    CString text;
    edit->GetWindowText(text);

    Json::Value entries;
    const auto config = GetVKTConfig();
    if (!config->GetConfigValue(L"公共参数交易快捷键设置", L"快捷键详细配置", entries)) return;
    if (!entries.isArray()) return;

    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
        if (!entries[i].isString()) continue;
        std::wstring value;
        if (!MatchHotKey(entries[i].asString(), text.GetString(), value)) continue;
        edit->SetWindowText(value.c_str());
        const HWND window = edit->GetSafeHwnd();
        ::PostMessageW(::GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(window)), 5),
                       static_cast<LPARAM>(window.value));
        return;
    }
}
