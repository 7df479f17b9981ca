#include "manage/strategywin/DlgStrategyParam.h"

#include <cmath>
#include <cwchar>

#include "manage/strategy/StgyParamSet.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyManager.h"
#include "manage/strategywin/StrategyDialogTemplates.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"
#include "sdk/component/StgyParamSetI.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Strategy {

namespace {

constexpr int ControlWidth = 60;
constexpr int ControlHeight = 20;
constexpr int LineStep = 40;
constexpr int VisibleBottom = 160;
constexpr int ScrollStep = 20;
constexpr int CaptionBase = 2500;
constexpr int EditBase = 2600;

// "Caption" and "String" as texts (anything else shows empty); "Value" through single precision.
std::wstring TextMember(const Json::Value& item, const wchar_t* name) { return JsonGetWString(item, name, L""); }

std::wstring ValueText(const Json::Value& value)
{
    const bool number = value.isIntegral() || value.isDouble();
    const float single = number ? static_cast<float>(value.asDouble()) : 0.0f;
    return platform::FormatW(L"%0.3f", static_cast<double>(single));
}

int CrOf(const Json::Value& item) { return JsonGetInt(item, L"Cr", 0); }

std::shared_ptr<StgyParamSetI> ParamsOf(const std::wstring& stgyId)
{
    const auto instance = StrategyManager::Instance()->FindInstance(stgyId);
    return instance ? instance->GetStgyParamSet() : nullptr;
}

// The text's leading number, as the C library reads it; 0 without one.
double LeadingNumber(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

}  // namespace

BEGIN_MESSAGE_MAP(DlgStrategyParam, CStrategyDialogFrame)
    ON_WM_VSCROLL()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

DlgStrategyParam::DlgStrategyParam(CWnd* parent) : CStrategyDialogFrame(StrategyParamTemplate, parent) {}

DlgStrategyParam::~DlgStrategyParam() = default;

BOOL DlgStrategyParam::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    BuildRows();
    SetUpFrame(L"     策略参数");
    if (m_y > VisibleBottom) {
        m_scrollBar = std::make_unique<CScrollBar>();
        m_scrollBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT { 470, 50, 490, 330 }, this, ScrollBarId);
        m_scrollBar->SetScrollRange(0, m_y - VisibleBottom, TRUE);
    }
    return TRUE;
}

void DlgStrategyParam::BuildRows()
{
    const auto params = ParamsOf(m_stgyId);
    if (!params) return;
    for (std::uint32_t i = 0; i < params->Size(); ++i) {
        const Json::Value item = params->GetItem(i);
        if (item.isObject() && JsonGetInt(item, L"Cr", 0) > 0) {
            m_y += LineStep;
            m_x = 20;
        }
        const bool hasValue = item.isObject() && item.isMember(L"Value");
        const bool hasString = item.isObject() && item.isMember(L"String");
        if (!hasValue && !hasString) continue;
        AddControl(L"Static", CaptionBase, TextMember(item, L"Caption"), WS_CHILD | WS_VISIBLE, item, L"STATIC", true);
        AddControl(L"Edit", EditBase, hasValue ? ValueText(item[L"Value"]) : TextMember(item, L"String"),
                   WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, item, L"EDIT", false);
    }
}

void DlgStrategyParam::AddControl(const wchar_t* className, int base, const std::wstring& text, DWORD style,
                                  const Json::Value& item, const wchar_t* kind, bool dialogFont)
{
    const int id = base + ++m_counter;
    auto control = std::make_unique<CWnd>();
    control->CreateEx(0, className, text.c_str(), style, RECT { m_x, m_y, m_x + ControlWidth, m_y + ControlHeight }, this,
                      static_cast<UINT>(id));
    if (dialogFont) control->SetFont(GetFont(), FALSE);
    m_records.push_back(Record { id, m_x, m_y, StgyParamSet::KeyOf(item), kind });
    m_controls[id] = std::move(control);
    m_x += ControlWidth;
    if (CrOf(item) != 0) m_y += LineStep;
}

std::wstring DlgStrategyParam::EditTextOf(const std::wstring& paramId) const
{
    int id = 0;
    for (const Record& record : m_records)
        if (record.kind == L"EDIT" && record.paramId == paramId) id = record.id;
    if (id == 0) return {};
    const HWND edit = ::GetDlgItem(m_hWnd, id);
    const int length = ::GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void DlgStrategyParam::OnOK()
{
    const auto manager = StrategyManager::Instance();
    const auto instance = manager->FindInstance(m_stgyId);
    const auto params = instance ? instance->GetStgyParamSet() : nullptr;
    for (std::uint32_t i = 0; params && i < params->Size(); ++i) {
        Json::Value item = params->GetItem(i);
        const std::wstring text = EditTextOf(StgyParamSet::KeyOf(item));
        if (text.empty()) return;
        if (item.isMember(L"Value")) {
            const double value = LeadingNumber(text);
            // The JSON writer stores what is not finite as null, so the record stays readable.
            item[L"Value"] = std::isfinite(value) ? Json::Value(value) : Json::Value();
        } else if (item.isMember(L"String")) {
            item[L"String"] = text;
        }
        params->ModifyParam(item);
        manager->Store().Write(m_stgyId, instance->ToJson());
    }
    CDialogEx::OnOK();
}

void DlgStrategyParam::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    if (!m_scrollBar) {
        Default();
        return;
    }
    int pos = m_scrollBar->GetScrollPos();
    switch (code) {
    case SB_LINEUP: pos -= ScrollStep; break;
    case SB_LINEDOWN: pos += ScrollStep; break;
    case SB_THUMBPOSITION: pos = static_cast<int>(position); break;
    case SB_TOP: pos = 1; break;
    default: return;
    }
    for (const Record& record : m_records) {
        if (record.id == -1 || record.id == 0) continue;
        ::SetWindowPos(::GetDlgItem(m_hWnd, record.id), nullptr, record.x, record.y - pos, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    m_scrollBar->SetScrollPos(pos, TRUE);
    Default();
}

HBRUSH DlgStrategyParam::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    const HBRUSH brush = CStrategyDialogFrame::OnCtlColor(dc, wnd, type);
    const int id = wnd ? ::GetDlgCtrlID(wnd->m_hWnd) : 0;
    for (std::size_t i = 0; i < m_records.size(); i += 2)
        if (m_records[i].id == id) dc->SetBkColor(StrategyDialogBack);
    return brush;
}

}  // namespace Veko::Strategy
