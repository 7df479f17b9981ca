#include "frame/app/FrameRoutines.h"

#include <cstdint>
#include <vector>

#include "controls/ToolTip.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"

namespace {

using Veko::Interface::InstructParams;

constexpr COLORREF TipColor = 0xFFFFFF;

}  // namespace

void ShowFlushMsgBox(HWND window, const std::wstring& text)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    if (!instructions || !frame) return;
    if (static_cast<std::int32_t>(window.value) <= 0) window = frame->GetMainWnd();
    const InstructParams params { { L"颜色", std::to_wstring(TipColor) },
                                  { L"内容", text },
                                  { L"标题", L"提示" },
                                  { L"窗口句柄", std::to_wstring(window.value) } };
    instructions->Execute(L"FlushMSGBox", params, {});
}

void GetMainWindowTitle(std::wstring& text)
{
    const HWND main = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">()->GetMainWnd();
    if (!::IsWindow(main)) return;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(::GetWindowTextLengthW(main)) + 1);
    ::GetWindowTextW(main, buffer.data(), static_cast<int>(buffer.size()));
    text = buffer.data();
}

HWND ShowFrameTip(HWND window, const std::wstring& text)
{
    constexpr UINT FrameTipMilliseconds = 3000;
    // One tip for the process, made again once its window is gone.
    static CToolTip* tip = nullptr;
    if (!tip) tip = new CToolTip;
    if (!::IsWindow(tip->GetSafeHwnd()) && !tip->Create(RECT {}, nullptr, 0)) return {};
    RECT r {};
    ::GetWindowRect(window, &r);
    POINT at { r.left, r.top };
    tip->SetHideTimer(FrameTipMilliseconds);
    // The tip stays put for a text it already shows; each hint is new, at this window, for its
    // full time. Measuring empties the tip's text without hiding it.
    tip->CalcSize(L"");
    // The tip draws whole lines only.
    tip->Show((text + L"\r\n").c_str(), &at, 0);
    return tip->GetSafeHwnd();
}
