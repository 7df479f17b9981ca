/*
 * Helpers the alarm editors share for their text fields, error boxes and sound files. A typed
 * sound path is turned into the full path of an existing file before it goes to the frame service
 * for playing. The file dialog returns the chosen path as it is, without that check.
 */
#include "tools/alarms/AlarmSound.h"

#include <filesystem>
#include <vector>

#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwin.h"
#include "platform/commdlg.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "tools/alarms/ConditionOrderRequests.h"

namespace zrtools {

namespace {

// True when a whole step of the path is "..", with either slash as separator. "Sound/../a.wav"
// splits into "Sound", ".." and so gives true, while "a..b.wav" is one step and passes. The "/"
// added at the end closes the last step, so a path ending in ".." is caught too.
bool StepsOut(const std::wstring& path)
{
    std::wstring step;
    for (const wchar_t c : path + L"/") {
        if (c != L'/' && c != L'\\') {
            step.push_back(c);
            continue;
        }
        if (step == L"..") return true;
        step.clear();
    }
    return false;
}

bool IsAbsolute(const std::wstring& path) { return !path.empty() && (path[0] == L'/' || path[0] == L'\\'); }

}  // namespace

std::wstring EditorText(CWnd* window)
{
    if (!window) return {};
    CString text;
    window->GetWindowText(text);
    return text.GetString();
}

void ShowEditorError(CWnd* owner, const wchar_t* text)
{
    VKUI_MsgBox(owner, text, L"错误", 0, MB_OK | MB_ICONERROR | MB_TOPMOST);
}

// An empty text means the default sound. Relative paths count from the program folder, absolute
// ones are taken as they are, and ".." is refused in both. Empty when the path is refused or names
// no regular file.
std::wstring ResolveAlarmSound(const std::wstring& text)
{
    const std::wstring path = text.empty() ? std::wstring(DefaultAlarmSound) : text;
    if (StepsOut(path)) return {};
    const std::wstring full = IsAbsolute(path) ? path : platform::JoinPath(platform::GetProgramFolder(), path);
    // With the error code given, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::ToFileSystemPath(full), error)) return {};
    return full;
}

// `missing` is the message shown when no file is found; without the frame service nothing is
// played and nothing is said.
void ListenToAlarmSound(CWnd* owner, const std::wstring& text, const wchar_t* missing)
{
    const std::wstring path = ResolveAlarmSound(text);
    if (path.empty()) {
        VKUI_MsgBox(owner, missing, L"提示", 0, MB_OK | MB_ICONERROR | MB_TOPMOST);
        return;
    }
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    if (!frame) return;
    Json::Value sound(Json::objectValue);
    sound[L"SoundPath"] = path;
    frame->PlaySound(sound);
}

std::optional<std::wstring> BrowseAlarmSound(CWnd* owner, const std::wstring& current)
{
    // One unit more than is ever copied in, so the text stays terminated; a longer current path is
    // cut at MAX_PATH.
    std::vector<wchar_t> file(MAX_PATH + 1, L'\0');
    current.copy(file.data(), std::min<std::size_t>(current.size(), MAX_PATH));
    // The dialog reads pairs of texts up to an empty one: the written "\0" ends the last pattern
    // and the literal's own terminator ends the list.
    static const wchar_t filter[] = L"声音文件(*.wav)\0*.wav\0";
    OPENFILENAMEW dialog {};
    dialog.hwndOwner = owner ? owner->GetSafeHwnd() : HWND();
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = L".\\";
    dialog.lpstrTitle = L"选择提示声音";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    // Cancelling and a failing dialog both end here, so the caller can keep its present path.
    if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
    return std::wstring(file.data());
}

}  // namespace zrtools
