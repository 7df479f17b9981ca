/*
 * Lists the drawing tools' instructions for the instruction service and carries them out on the
 * single manager. GetInstructs turns the table into records; Execute compares the name it is given
 * with the same strings, so a table row needs a matching branch there to have any effect.
 * Instructions on one drawing take its identity from the "UserData" parameter, while DeleteLine2
 * and DrawLineProperty2 take the selected drawing instead.
 */
#include "drawing/component/InstructProvider.h"

#include "drawing/engine/EntityI.h"
#include "drawing/manager/LineKitMgr.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserBehaviorSvcI.h"

namespace Veko::LineKit {

namespace {

// The event the tool panel's instruction counts.
constexpr std::int32_t ToolPanelEvent = 226;

// One row of the list: instruct is the key Execute compares, while name and description go out as
// text only.
struct InstructionRow {
    const wchar_t* instruct;
    const wchar_t* name;
    const wchar_t* description;
};

constexpr InstructionRow Instructions[] = {
    { L"LineKit", L"显示画线工具窗口", L"显示画线工具窗口。" },
    { L"DeleteLine", L"删除画线", L"删除当前视图选中画线" },
    { L"DeleteLine2", L"删除画线", L"删除当前视图选中画线" },
    { L"DeleteAllLine", L"删除所有画线", L"删除当前视图所有画线" },
    { L"HideLine", L"隐藏画线", L"隐藏当前视图选中画线" },
    { L"ShowLine", L"显示画线", L"显示当前视图选中画线" },
    { L"LockLine", L"锁定画线", L"锁定当前视图选中画线" },
    { L"UnLockLine", L"解锁画线", L"解锁当前视图选中画线" },
    { L"DrawLineProperty", L"画线属性", L"显示画线属性对话框" },
    { L"DrawLineProperty2", L"画线属性", L"显示画线属性对话框" },
    { L"DrawLineManage", L"画线管理", L"显示画线管理对话框" },
};

// Empty when nothing is selected; both callers then leave the manager alone.
std::wstring SelectedIdentity(const LineKitMgr& manager)
{
    const auto selected = manager.GetSelectedEntity();
    return selected ? selected->GetIdentity() : std::wstring();
}

// Without the frame service the box has no owner rather than failing the instruction.
bool ConfirmDeleteAll()
{
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    const HWND owner = frame ? frame->GetMainWnd() : nullptr;
    return ::MessageBoxW(owner, L"确认是否要删除？", L"警告", MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

}  // namespace

std::shared_ptr<Interface::InstructRecords> InstructProvider::GetInstructs(const Interface::InstructParams&)
{
    auto records = std::make_shared<Interface::InstructRecords>();
    for (const InstructionRow& row : Instructions)
        records->push_back({ { L"Instruct", row.instruct },
                             { L"Name", row.name },
                             { L"Searchable", L"true" },
                             { L"Description", row.description } });
    return records;
}

// Does nothing and leaves the result as it came; the work is done in Execute.
void InstructProvider::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value InstructProvider::Execute(const std::wstring& name, const Interface::InstructParams& params,
                                      const Interface::InstructParams&)
{
    const auto data = params.find(L"UserData");
    // Without "UserData" the identity is empty and still goes to the manager.
    const std::wstring userData = data == params.end() ? std::wstring() : data->second;
    LineKitMgr& manager = *LineKitMgr::GetInstance();
    if (name == L"LineKit") {
        // The count is optional: without the behaviour service the panel still toggles.
        if (const auto behaviour = Kernel::GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">())
            behaviour->CountEvent(ToolPanelEvent);
        manager.TogglePanel();
    } else if (name == L"DeleteLine") {
        manager.RemoveEntityById(userData);
    } else if (name == L"DeleteLine2") {
        if (const std::wstring selected = SelectedIdentity(manager); !selected.empty()) manager.RemoveEntityById(selected);
    } else if (name == L"DeleteAllLine") {
        // Only a Yes deletes; closing the box or No leaves the drawings as they are.
        if (ConfirmDeleteAll()) manager.DeleteAllDrawings();
    } else if (name == L"HideLine" || name == L"ShowLine") {
        // One branch serves both names, the comparison giving the flag: HideLine passes true,
        // ShowLine false. The lock pair below works the same way.
        manager.SetEntityHiddenById(userData, name == L"HideLine");
    } else if (name == L"LockLine" || name == L"UnLockLine") {
        manager.SetEntityLockedById(userData, name == L"LockLine");
    } else if (name == L"DrawLineProperty") {
        manager.ShowPropertyDialog(userData);
    } else if (name == L"DrawLineProperty2") {
        if (const std::wstring selected = SelectedIdentity(manager); !selected.empty()) manager.ShowPropertyDialog(selected);
    } else if (name == L"DrawLineManage") {
        manager.ShowManageDialog();
    }
    // The same null value comes back for every name, also for one that matched no branch.
    return Json::Value();
}

}  // namespace Veko::LineKit
