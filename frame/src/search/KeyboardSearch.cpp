#include "frame/search/KeyboardSearch.h"

#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameLog.h"
#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/SearchUII.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/MapText.h"

namespace {

using Veko::Interface::InstructParams;

// What a pick runs: an instruction and its parameters; no name for a kind that runs nothing.
struct PickedInstruction {
    std::wstring name;
    InstructParams params;
};

// Kinds 16 and 64: the text members of the object "Param", the source set to the keyboard.
InstructParams ShortcutParams(const InstructParams& result)
{
    InstructParams params;
    JsonToWStringMap(ParseJsonText(GetMapText(result, L"Param")), params);
    params[L"Source"] = L"Keyboard";
    return params;
}

PickedInstruction InstructionOf(const InstructParams& result)
{
    const std::wstring& kind = GetMapText(result, L"Search_Type");
    switch (kind.empty() ? 0 : platform::WcsToLong(kind.c_str(), nullptr, 10)) {
    case 1:
    case 2: return { L"ChangeStock", result };
    case 4: return { L"ChangeTechIndex", result };
    case 8: {
        const std::wstring& function = GetMapText(result, L"Function");
        return { function.empty() ? std::wstring(L"Function") : function, result };
    }
    case 16:
    case 64: return { GetMapText(result, L"Instruct"), ShortcutParams(result) };
    case 32: return { L"ChangeBlock", result };
    default: return {};
    }
}

void RunPick(const InstructParams& result)
{
    const PickedInstruction picked = InstructionOf(result);
    if (picked.name.empty()) return;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    // The pick arrives through the popup's plain callback: raising here would unwind through
    // the popup's library into the message loop.
    if (!instructions) {
        WriteFrameLog(FrameLogWarning, L"键盘精灵|无指令服务|" + picked.name);
        return;
    }
    instructions->Execute(picked.name, picked.params, {});
}

void FocusActiveContentWindow()
{
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return;
    const auto active = windows->GetActiveWindow();
    if (!active) return;
    if (const HWND handle = active->GetHandle()) ::SetFocus(handle);
}

}  // namespace

int ForwardKeyToSearch(HWND window, MSG* message)
{
    const auto search = Veko::Kernel::GetNamedService<Veko::Interface::SearchUII, L"SearchUIInterface">();
    if (!search) return 0;
    return search->OnKeyMessage(window, message, nullptr, GetFrameApp(), &OnSearchResult);
}

void OnSearchResult(void*, const std::map<std::wstring, std::wstring>& result)
{
    if (!result.empty()) RunPick(result);
    FocusActiveContentWindow();
}
