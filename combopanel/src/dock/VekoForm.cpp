#include "combopanel/dock/VekoForm.h"

#include <cmath>
#include <utility>

#include "combopanel/dock/DockLayoutTree.h"
#include "combopanel/dock/DockMessages.h"
#include "combopanel/dock/HintText.h"
#include "controls/SkinButton2.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/gdiplus.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/ModuleInfo.h"

namespace vktframe {

namespace {

using Veko::Utility::Handle;
using Veko::Utility::JsonDataUnit;
namespace Interface = Veko::Interface;

constexpr const wchar_t* SharedSkins = L"系统公共";

Handle<Interface::ContentWindowSvcI> ContentWindows()
{
    return Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}

Handle<Interface::ActivityMgrSvcI> Activities()
{
    return Veko::Kernel::GetNamedService<Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
}

std::wstring HandleText(HWND window) { return std::to_wstring(static_cast<std::int32_t>(window.value)); }

int DefaultLinkageGroup()
{
    const auto options = Veko::Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return Interface::LinkGroupIsolated;
    return JsonGetInt(JsonGetValue(options->GetOptions(), L"行情配置", Json::Value()), L"联动默认分组",
                      Interface::LinkGroupIsolated);
}

// A member's own text, or its compact JSON text.
std::wstring MemberText(const Json::Value& value)
{
    if (value.isString()) return value.asString();
    return JsonToFastText(value);
}

struct FoldButtonLook {
    UINT id;
    int stateBit;
    // Picture while the sibling is folded, and while it is not.
    const wchar_t* siblingFolded;
    const wchar_t* siblingOpen;
    WPARAM foldParam;
};

// In the order of the buttons' ids.
const FoldButtonLook FoldButtons[] = {
    { FoldButtonBottomId, StateFoldButtonBottom, L"向上折叠按钮", L"向下折叠按钮", 0 },
    { FoldButtonTopId, StateFoldButtonTop, L"向下折叠按钮", L"向上折叠按钮", 1 },
    { FoldButtonRightId, StateFoldButtonRight, L"向左折叠按钮", L"向右折叠按钮", 2 },
    { FoldButtonLeftId, StateFoldButtonLeft, L"向右折叠按钮", L"向左折叠按钮", 3 },
};

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

CVekoForm::CVekoForm(DockNode* node, HWND container) : m_node(node), m_hostWindow(container)
{
    m_linkageGroup = DefaultLinkageGroup();
    CWnd* parent = CWnd::FromHandle(container);
    for (std::size_t i = 0; i < m_foldButtons.size(); ++i) {
        m_foldButtons[i] = new CSkinButton2();
        m_foldButtons[i]->Create(L"", parent, FoldButtons[i].id);
        ::SetWindowPos(m_foldButtons[i]->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CreateContents();
    ApplyTheme();
}

CVekoForm::~CVekoForm()
{
    ReleaseContent();
    if (const auto container = GetContainer()) {
        if (!m_persistentDataId.empty()) container->UnregisterService(m_persistentDataId);
        if (!m_transientDataId.empty()) container->UnregisterService(m_transientDataId);
    }
    if (m_frameBrush) ::DeleteObject(m_frameBrush);
    for (CSkinButton2*& button : m_foldButtons) {
        if (button->GetSafeHwnd()) button->DestroyWindow();
        delete button;
        button = nullptr;
    }
}

void CVekoForm::ReleaseContent()
{
    if (!m_contentWindow) return;
    const Handle<Interface::ContentWindowI> content = m_contentWindow;
    if (const auto windows = ContentWindows(); windows && windows->GetActiveWindow().get() == content.get())
        windows->SetActiveWindow({}, {});
    content->DoCommand(L"SaveParam", {});
    SaveParam();
    content->PreDestroy({});
    if (const auto frame = Veko::Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">())
        frame->CloseRegisteredWindowByHandle(content);
    if (const auto activities = Activities()) activities->RemoveAcceptor(content, 0);
    m_contentWindow = {};
}

bool CVekoForm::PreTranslateMessage(MSG* msg) { return m_contentWindow && m_contentWindow->PreTranslateMessage(msg) != 0; }

bool CVekoForm::FillContextMenu(HMENU) { return true; }

void CVekoForm::OnContextMenuCommand(UINT) {}

void CVekoForm::OnNotify(std::uint32_t msgId, const Json::Value& payload)
{
    if (msgId != FrameBkColorMsg) return;
    const int colour = JsonGetInt(payload, L"BkColor", 0);
    // Nothing but a colour: no alpha byte, nothing negative.
    if (colour <= 0 || colour > 0xFFFFFF) return;
    FoldButton(FoldButtonBottomId).SetBGColor(static_cast<COLORREF>(colour));
    FoldButton(FoldButtonBottomId).Invalidate();
}

void CVekoForm::CreateContents()
{
    const auto windows = ContentWindows();
    if (!windows || m_contentWindow || !m_node) return;
    const Json::Value entries = m_node->contentWins;
    if (!entries.isArray() && !entries.isObject()) return;
    for (const Json::Value& entry : entries) {
        const Json::Value data = JsonGetValue(entry, L"data", Json::Value());
        if (m_persistentDataId.empty()) {
            // The persistent unit holds its own copy, written out and read back as the page does.
            Handle<JsonDataUnit> persistent(new JsonDataUnit(ParseJsonText(JsonToFastText(data))));
            Handle<JsonDataUnit> transient(new JsonDataUnit(Json::Value()));
            if (const auto container = GetContainer()) {
                m_persistentDataId = CreateGuidString();
                m_transientDataId = CreateGuidString();
                container->RegisterService(m_persistentDataId, persistent);
                container->RegisterService(m_transientDataId, transient);
            }
        }
        m_linkageGroup = JsonGetInt(data, L"LinkageGroup", m_linkageGroup);
        TextMap params { { L"LoadMode", L"PageFile" },
                         { L"PersistentDataID", m_persistentDataId },
                         { L"TransientDataID", m_transientDataId },
                         { L"PageHwnd", HandleText(m_hostWindow) } };
        if (entry.isObject() && entry.isMember(L"VerScrollBarPad"))
            params[L"VerScrollBarPad"] = MemberText(entry[L"VerScrollBarPad"]);
        CreateContent(JsonGetWString(entry, L"moduleName", L""), params);
        if (m_node && m_node->Has(StateActive))
            ::SendMessageW(m_hostWindow, DockActivatePaneMsg, 0, reinterpret_cast<LPARAM>(this));
    }
}

void CVekoForm::CreateContent(const std::wstring& type, const TextMap& given)
{
    const auto windows = ContentWindows();
    if (!windows || m_contentWindow) return;
    Interface::ContentWindowParams params = given;
    params[L"PageHwnd"] = HandleText(m_hostWindow);
    params[L"LinkageGroup"] = std::to_wstring(m_linkageGroup);
    m_contentWindow = windows->CreateContentWindow(type, params);
    if (!m_contentWindow) return;
    LayoutButtons();
    if (const auto activities = Activities()) activities->AddAcceptor(m_contentWindow, m_linkageGroup, 0);
    Interface::ContentWindowI& content = *m_contentWindow;
    content.SetPersistentDataID(m_persistentDataId);
    content.SetTransientDataID(m_transientDataId);
    content.SetParent(m_hostWindow);
    content.DoCommand(L"NewParam", {});
    content.Move(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    content.Show(true);
    if (const HWND handle = content.GetHandle()) ::SetFocus(handle);
}

void CVekoForm::SetRect(int x, int y, int width, int height)
{
    m_rect = RECT { x, y, x + width, y + height };
    if (m_contentWindow) m_contentWindow->Move(x, y, width, height);
    LayoutButtons();
}

void CVekoForm::SetHostWindow(HWND window)
{
    m_hostWindow = window;
    if (m_contentWindow) m_contentWindow->SetParent(window);
}

RECT CVekoForm::HintBox() const
{
    const HDC dc = ::GetDC(m_hostWindow);
    const HFONT font = CreateHintFont();
    const HGDIOBJ old = ::SelectObject(dc, font);
    const RECT box = vktframe::HintBox(dc, m_rect, EmptyPaneHint);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(m_hostWindow, dc);
    return box;
}

void CVekoForm::PaintEmpty()
{
    if (m_contentWindow) {
        m_contentWindow->Redraw();
        return;
    }
    const HDC dc = ::GetDC(m_hostWindow);
    if (!dc) return;
    ::FillRect(dc, &m_rect, m_frameBrush);
    DrawHint(dc, m_rect, EmptyPaneHint, m_hintTextColor, m_hintFrameColor);
    ::ReleaseDC(m_hostWindow, dc);
}

void CVekoForm::SaveParam()
{
    if (!m_contentWindow) return;
    m_contentWindow->DoCommand(L"SaveParam", {});
    const Handle<JsonDataUnit> unit = m_contentWindow->GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value data = unit->GetData();
    if (data.isNull()) data = Json::Value(Json::objectValue);
    if (data.isObject()) data[L"LinkageGroup"] = m_linkageGroup;
    m_savedParams[L"data"] = std::move(data);
    m_savedParams[L"moduleName"] = m_contentWindow->GetType();
    if (!m_node || !m_node->Has(StatePoppedOut)) return;
    RECT window {};
    ::GetWindowRect(m_contentWindow->GetHandle(), &window);
    Json::Value position(Json::objectValue);
    position[L"Left"] = window.left - 6;
    position[L"Top"] = window.top - 6;
    position[L"Width"] = m_rect.right - m_rect.left + 12;
    position[L"Height"] = m_rect.bottom - m_rect.top + 12;
    m_savedParams[L"WindowPos"] = std::move(position);
}

Json::Value CVekoForm::GetSavedParams()
{
    SaveParam();
    return m_savedParams;
}

void CVekoForm::UpdateWindowData()
{
    if (!m_contentWindow) return;
    const Handle<JsonDataUnit> unit = m_contentWindow->GetPersistentDataUnit(0);
    if (!unit) return;
    if (Json::Value* data = unit->Lock()) {
        const Json::Value& first = m_node ? FirstContentEntry(m_node->contentWins) : Json::Value::null;
        if (!first.isNull()) *data = JsonGetValue(first, L"data", Json::Value());
    }
    unit->Unlock();
    m_contentWindow->DoCommand(L"UpdateWindowData", {});
}

void CVekoForm::ShowContent()
{
    if (m_contentWindow) m_contentWindow->Show(true);
}

Json::Value CVekoForm::DoJson(const Json::Value& input)
{
    auto* commands = dynamic_cast<Interface::Do2I*>(m_contentWindow.get());
    return commands ? commands->Do(input) : Json::Value();
}

namespace {

Json::Value TextsAsJson(const CVekoForm::TextMap& params)
{
    Json::Value texts(Json::objectValue);
    for (const auto& [key, value] : params) texts[key] = value;
    return texts;
}

}  // namespace

Json::Value CVekoForm::NavigateBack(TextMap params)
{
    if (!m_contentWindow || !m_contentWindow->UndoWindow(params)) return Json::Value();
    return TextsAsJson(params);
}

Json::Value CVekoForm::NavigateForward(TextMap params)
{
    if (!m_contentWindow || !m_contentWindow->RedoWindow(params)) return Json::Value();
    return TextsAsJson(params);
}

bool CVekoForm::FilterButtonClick(MSG* msg)
{
    if (!msg || msg->message != WM_LBUTTONDOWN) return false;
    for (std::size_t i = 0; i < m_foldButtons.size(); ++i) {
        if (msg->hwnd != m_foldButtons[i]->GetSafeHwnd()) continue;
        ::PostMessageW(m_hostWindow, DockToggleFoldMsg, FoldButtons[i].foldParam, reinterpret_cast<LPARAM>(this));
        return true;
    }
    return false;
}

CSkinButton2& CVekoForm::FoldButton(UINT id) { return *m_foldButtons[(id - FoldButtonBottomId) % m_foldButtons.size()]; }

void CVekoForm::ApplyTheme()
{
    GetThemeColor(m_frameColor, L"主框架内容窗口框架背景颜色");
    GetThemeColor(m_hintTextColor, L"新建切分窗口背景颜色");
    GetThemeColor(m_hintFrameColor, L"新建切分窗口提示文字区域外框颜色");
    if (m_frameBrush) ::DeleteObject(m_frameBrush);
    m_frameBrush = ::CreateSolidBrush(m_frameColor);

    const double k = GetDpiScaleX();
    const int length = Rounded(50 * k), thickness = Rounded(8 * k);
    COLORREF tabColour = m_frameColor;
    GetThemeColor(tabColour, L"交易窗口TAB背景色");
    const COLORREF backgrounds[] = { CVKTCtrlConfig2::m_sclrListOddRowBack, tabColour, m_frameColor, m_frameColor };
    const wchar_t* pictures[] = { L"向上折叠按钮", L"向下折叠按钮", L"向左折叠按钮", L"向右折叠按钮" };
    for (std::size_t i = 0; i < m_foldButtons.size(); ++i) {
        CSkinButton2& button = *m_foldButtons[i];
        button.SetBgImageInfo(GetSkinImage(SharedSkins, pictures[i]), 3);
        const bool across = i < 2;
        button.SetBestSize(across ? length : thickness, across ? thickness : length);
        button.SetBGColor(backgrounds[i]);
    }
    m_foldButtons[2]->ShowWindow(SW_HIDE);
    m_foldButtons[3]->ShowWindow(SW_HIDE);
}

void CVekoForm::LayoutButtons()
{
    if (!m_node) return;
    for (CSkinButton2* button : m_foldButtons) button->ShowWindow(SW_HIDE);
    // A popped-out pane's buttons would stand over another pane: they stay hidden too.
    if (m_node->Has(StatePoppedOut) || m_node->Has(StateFolded)) return;
    const DockNode* sibling = m_node->Sibling();
    const bool siblingFolded = sibling && sibling->Has(StateFolded);
    const int middleX = (m_rect.left + m_rect.right) / 2, middleY = (m_rect.top + m_rect.bottom) / 2;
    for (std::size_t i = 0; i < m_foldButtons.size(); ++i) {
        const FoldButtonLook& look = FoldButtons[i];
        if (!m_node->Has(look.stateBit)) continue;
        CSkinButton2& button = *m_foldButtons[i];
        button.SetBgImageInfo(GetSkinImage(SharedSkins, siblingFolded ? look.siblingFolded : look.siblingOpen), 2);
        const CSize size = button.GetBestSize();
        int left = middleX - size.cx / 2, top = middleY - size.cy / 2;
        if (look.id == FoldButtonBottomId) top = m_rect.bottom - size.cy;
        if (look.id == FoldButtonTopId) top = m_rect.top;
        if (look.id == FoldButtonRightId) left = m_rect.right - size.cx;
        if (look.id == FoldButtonLeftId) left = m_rect.left;
        ::SetWindowPos(button.GetSafeHwnd(), HWND_TOP, left, top, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        button.Invalidate();
    }
}

}  // namespace vktframe
