#include "tools/shell/ZRToolsInstruct.h"

#include "platform/afx/afxwin.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"
#include "tools/shell/GuideText.h"
#include "tools/shell/ToolsMakers.h"

namespace zrtools {

namespace {

struct ToolsInstruction {
    const wchar_t* instruct;
    const wchar_t* name;
    const wchar_t* searchable;
    const wchar_t* description;
};

constexpr ToolsInstruction ToolsInstructions[] = {
    { L"AlertSwitch", L"预警开关", L"true", L"预警开关。" },
    { L"ShowAlertSet", L"预警设置", L"true", L"显示预警设置窗口。" },
    { L"AddActiveStockToAlert", L"添加预警", L"true", L"添加预警" },
    { L"ShowAlertList", L"预警列表", L"true", L"显示预警列表窗口。" },
    { L"AddAlert", L"加入预警", L"true", L"显示加入预警窗口。" },
    { L"ModifyAlert", L"修改预警", L"true", L"修改预警。" },
    { L"AddToSelfBlock", L"加入到板块股", L"true", L"显示加入到自定义板块股窗口。" },
    { L"FlushMSGBox", L"半透明提示框", L"true", L"显示半透明提示框。" },
    { L"BatchOperation", L"批量操作", L"true", L"显示批量操作窗口。" },
    { L"SelfBlockMgr", L"板块股管理", L"true", L"显示板块股管理窗口。" },
    { L"ShowUserGuid", L"显示用户引导", L"false", L"用户引导" },
    { L"ShowToolTips", L"显示气泡提示信息", L"false", L"显示气泡提示" },
    { L"NewFunction", L"新功能", L"false", L"新功能" },
    { L"DataDownload", L"数据下载", L"false", L"数据下载" },
    { L"ChangeCurCWtoWeb", L"变更当前内容窗口为Web页", L"false", L"把当前内容窗口变成Web页。" },
    { L"ChangeCurCWtoNews", L"变更当前内容窗口为新闻页面", L"true", L"把当前内容窗口变成新闻页面。" },
    { L"PopSysInfoDlg", L"弹出系统信息窗口", L"false", L"弹出系统信息窗口" },
    { L"CycleReport", L"循环报价", L"false", L"循环报价" },
    { L"TipDlg", L"提示窗口", L"false", L"提示窗口" },
    { L"ScreenCapture", L"截屏", L"false", L"截屏" },
    { L"PopDlgShowAllLog", L"显示日志", L"false", L"弹出显示日志界面。" },
    { L"Suggest", L"建议反馈", L"false", L"建议反馈" },
    { L"VStockMgrUISet", L"虚拟品种管理", L"false", L"虚拟品种管理" },
    { L"SelectContract", L"选择品种", L"false", L"选择品种" },
    { L"ShowDiagnose", L"显示诊断内容", L"false", L"显示诊断内容" },
    { L"AddOvlpStk", L"添加叠加品种", L"false", L"添加叠加品种" },
    { L"AddBlock", L"添加板块", L"false", L"添加板块" },
    { L"DragAndModifyAlarmOrder", L"拖动修改预警单", L"false", L"拖动修改预警单" },
};

}  // namespace

ZRToolsInstruct::ZRToolsInstruct()
{
    m_guideWindow.Create();
    if (const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmMgrI, L"AlarmMgr">())
        alarms->SetAlarmSwitch(true);
    m_guide = LoadGuideConfig();
    m_marginX = JsonGetInt(m_guide, L"MARGIN_CX", -1);
    m_marginY = JsonGetInt(m_guide, L"MARGIN_CY", -1);
    m_introductionPending = JsonGetBool(m_guide, L"ShowFunctionIntroduce", false);
}

ZRToolsInstruct::~ZRToolsInstruct()
{
    m_diagnose.reset();
    m_guideWindow.Close();
}

std::wstring ZRToolsInstruct::FormatGuideText(const Json::Value& entry, const std::wstring& argument) const
{
    return zrtools::FormatGuideText(m_guide, entry, argument);
}

std::shared_ptr<Veko::Interface::InstructRecords> ZRToolsInstruct::GetInstructs(const Veko::Interface::InstructParams&)
{
    auto records = std::make_shared<Veko::Interface::InstructRecords>();
    records->reserve(std::size(ToolsInstructions));
    for (const ToolsInstruction& entry : ToolsInstructions)
        records->push_back({ { L"Instruct", entry.instruct },
                             { L"Name", entry.name },
                             { L"Searchable", entry.searchable },
                             { L"Description", entry.description } });
    return records;
}

void ZRToolsInstruct::ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&)
{
    // The boards' and the calendar-spread report's menus open these two through here.
    if (name != L"SelfBlockMgr" && name != L"VStockMgrUISet") return;
    Veko::Interface::InstructParams texts;
    if (!params.isNull()) {
        if (!params.isObject()) return;
        for (const std::wstring& key : params.getMemberNames()) {
            const Json::Value& value = params[key];
            if (!value.isString()) return;
            texts[key] = value.asString();
        }
    }
    Execute(name, texts, {});
}

Json::Value ZRToolsInstruct::Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                                     const Veko::Interface::InstructParams&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Dispatch(name, params);
}

}  // namespace zrtools
