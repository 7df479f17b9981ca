// The user-guide tips of the instruction provider: the named tips of "ShowUserGuid", kept for the
// provider's life, and the one-off balloons of "ShowToolTips".
#include <algorithm>

#include "platform/windows.h"
#include "pptooltip/PPToolTip.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/JsonGetters.h"
#include "tools/shell/ZRToolsInstruct.h"

namespace zrtools {

namespace {

constexpr UINT HideAfterMs = 5000;
constexpr int TipCornerGap = 10;

// The main window when there is one.
HWND GuideMainWindow()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND hwnd = frame ? frame->GetMainWnd() : HWND();
    return hwnd && ::IsWindow(hwnd) ? hwnd : HWND();
}

std::wstring Param(const Veko::Interface::InstructParams& params, const wchar_t* key, bool& present)
{
    const auto found = params.find(key);
    present = found != params.end();
    return present ? found->second : std::wstring();
}

// In the main window's lower right corner, without a pointer.
void ShowInCorner(CPPToolTip& tip, HWND main)
{
    RECT rect {};
    ::GetWindowRect(main, &rect);
    const SIZE size = tip.GetTooltipSize();
    tip.ShowHelpTooltip({ rect.right - size.cx - TipCornerGap, rect.bottom - TipCornerGap });
}

}  // namespace

std::unique_ptr<CPPToolTip> ZRToolsInstruct::MakeTip(HWND owner, const Json::Value& entry, const std::wstring& argument)
{
    auto tip = std::make_unique<CPPToolTip>();
    if (!tip->Create(owner)) return nullptr;
    if (m_marginX >= 0 || m_marginY >= 0) {
        const SIZE kept = { m_marginX >= 0 ? m_marginX : pptooltip::DefaultMargin,
                            m_marginY >= 0 ? m_marginY : pptooltip::DefaultMargin };
        tip->SetMargins(kept.cx, kept.cy);
    }
    tip->SetNotify(m_guideWindow.GetSafeHwnd());
    if (const auto color = GuideTipColor(entry)) tip->SetColorBk(*color, *color, *color);
    tip->AddTool(owner, FormatGuideText(entry, argument));
    return tip;
}

void ZRToolsInstruct::ShowNamedTip(const Veko::Interface::InstructParams& params, bool anchored)
{
    const HWND main = GuideMainWindow();
    if (!main) return;
    bool present = false;
    const std::wstring name = Param(params, L"Name", present);
    if (!present) return;
    const Json::Value entry = JsonGetValue(m_guide, name, Json::Value());
    if (!entry.isObject() || !IsUserGuideOn()) return;

    auto found = m_tips.find(name);
    const bool visible = found != m_tips.end() && found->second->IsVisible();
    if (!m_shown.Admit(name, GuideMaxShow(entry), visible)) return;
    if (found == m_tips.end()) {
        auto tip = MakeTip(main, entry, std::wstring());
        if (!tip) return;
        found = m_tips.emplace(name, std::move(tip)).first;
    }
    CPPToolTip& tip = *found->second;
    if (!tip.HasTool()) return;
    if (anchored) {
        tip.SetPointer(16, 20, 20);
        POINT cursor {};
        ::GetCursorPos(&cursor);
        tip.ShowHelpTooltip(cursor);
    } else {
        ShowInCorner(tip, main);
    }
    tip.StartHideTimer(HideAfterMs);
}

void ZRToolsInstruct::ShowGuideTip(const Veko::Interface::InstructParams& params) { ShowNamedTip(params, true); }

void ZRToolsInstruct::ShowGuideTipNoAnchor(const Veko::Interface::InstructParams& params) { ShowNamedTip(params, false); }

void ZRToolsInstruct::ShowBalloonTip(const Veko::Interface::InstructParams& params)
{
    // Balloons that hid have destroyed their windows; their objects go now.
    std::erase_if(m_balloons, [](const std::unique_ptr<CPPToolTip>& tip) { return !tip->GetSafeHwnd(); });
    const HWND main = GuideMainWindow();
    if (!main) return;
    bool hasContent = false;
    bool hasName = false;
    const std::wstring content = Param(params, L"Content", hasContent);
    const std::wstring name = Param(params, L"Name", hasName);
    if (!hasContent || !hasName) return;
    const Json::Value entry = JsonGetValue(m_guide, name, Json::Value());
    if (!entry.isObject()) return;
    auto tip = MakeTip(main, entry, content);
    if (!tip) return;
    tip->SetDestroyOnHide(true);
    ShowInCorner(*tip, main);
    tip->StartHideTimer(HideAfterMs);
    m_balloons.push_back(std::move(tip));
}

CPPToolTip* ZRToolsInstruct::GuideTipWindow(const std::wstring& name) const
{
    const auto found = m_tips.find(name);
    return found == m_tips.end() ? nullptr : found->second.get();
}

std::vector<CPPToolTip*> ZRToolsInstruct::BalloonWindows() const
{
    std::vector<CPPToolTip*> live;
    for (const auto& tip : m_balloons)
        if (tip->GetSafeHwnd()) live.push_back(tip.get());
    return live;
}

}  // namespace zrtools
