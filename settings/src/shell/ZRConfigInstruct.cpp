#include "settings/shell/ZRConfigInstruct.h"

#include <climits>

#include "platform/afx/afxres.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "settings/dialog/DlgMain.h"
#include "settings/pages/SettingsOptions.h"

namespace zrconfig {

namespace {

using Veko::Interface::InstructParams;

struct InstructText {
    const wchar_t* instruct;
    const wchar_t* name;
};

constexpr InstructText Instructs[] = {
    { L"PopupSettingDlg", L"弹出配置窗口" },
    { L"PopupShortCutCfgDlg", L"弹出快捷键配置窗口" },
    { L"SetOnlyTodayKData", L"分钟K线图只显示当日数据" },
};

std::wstring ParamText(const InstructParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

void CountEvent(std::int32_t id)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(id);
}

// The frame window in front: the dialog is its owner, so it stays above it.
CWnd* OwnerWindow()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND owner = frame ? frame->GetActiveFrameWnd() : HWND();
    return owner && ::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
}

}  // namespace

std::shared_ptr<Veko::Interface::InstructRecords> ZRConfigInstruct::GetInstructs(const InstructParams&)
{
    auto records = std::make_shared<Veko::Interface::InstructRecords>();
    for (const InstructText& text : Instructs) {
        records->push_back({ { L"Instruct", text.instruct },
                             { L"Name", text.name },
                             { L"Description", text.name },
                             { L"Searchable", L"false" } });
    }
    return records;
}

void ZRConfigInstruct::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value ZRConfigInstruct::Execute(const std::wstring& name, const InstructParams& params, const InstructParams&)
{
    // The dialogs and their templates are this library's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (name == L"PopupSettingDlg") PopupSettingDlg(params);
    else if (name == L"PopupShortCutCfgDlg") PopupShortCutCfgDlg(params);
    else if (name == L"SetOnlyTodayKData") SetOnlyTodayKData();
    return Json::Value();
}

int ZRConfigInstruct::LeadingNumber(const std::wstring& text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) negative = text[at++] == L'-';
    long long value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        value = value * 10 + (text[at] - L'0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

void ZRConfigInstruct::PopupSettingDlg(const InstructParams& params)
{
    CountEvent(SettingsOpenedEvent);
    CDlgMain dialog(OwnerWindow());
    const std::wstring mainTab = ParamText(params, L"MainTab");
    const std::wstring subTab = ParamText(params, L"SubTab");
    if (!mainTab.empty() && !subTab.empty()) dialog.SetRequestedPage(LeadingNumber(mainTab), LeadingNumber(subTab));
    const std::wstring shortcut = ParamText(params, L"DefaultShortCut");
    if (!shortcut.empty()) dialog.SetDefaultShortcut(shortcut);
    dialog.DoModal();
}

void ZRConfigInstruct::PopupShortCutCfgDlg(const InstructParams& params)
{
    CountEvent(ShortcutSettingsOpenedEvent);
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    InstructParams forwarded = params;
    forwarded[L"MainTab"] = L"0";
    forwarded[L"SubTab"] = L"2";
    instructions->Execute(L"PopupSettingDlg", forwarded, {});
}

void ZRConfigInstruct::SetOnlyTodayKData()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    Json::Value tree = options->GetOptions(Json::Value(false));
    if (!SectionWritable(tree)) return;
    Json::Value section = QuoteSection(tree);
    section[L"内容窗口.K线.仅当日分钟线"] = true;
    PutQuoteSection(tree, std::move(section));
    options->SetOptions(tree);
    PostJsonMsg(Veko::Interface::MsgGlobalOptionChanged, Json::Value());
}

}  // namespace zrconfig
