/*
 * Describes the library's instructions to the instruction service as records of named texts. The
 * list is built anew at each call, so a caller may alter its copy without touching later answers.
 */
#include "combopanel/component/InstructProvider.h"

#include "platform/afx/afxwin.h"

namespace vktframe {

using Veko::Interface::InstructParams;
using Veko::Interface::InstructRecords;

void InstructProviderBase::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
}

Json::Value InstructProviderBase::Execute(const std::wstring&, const InstructParams&, const InstructParams&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A null JSON value is the whole answer, whatever the instruction or its parameters.
    return Json::Value();
}

std::shared_ptr<InstructRecords> InstructProvider::GetInstructs(const InstructParams&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto records = std::make_shared<InstructRecords>();
    // "Instruct" holds the identifier; "Name" and "Description" hold the text for display.
    records->push_back({ { L"Instruct", L"HideShowCWContainer" },
                         { L"Name", L"隐藏显示窗口容器" },
                         { L"Searchable", L"true" },
                         { L"Description", L"隐藏显示窗口容器" } });
    return records;
}

void InstructProvider::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
}

}  // namespace vktframe
