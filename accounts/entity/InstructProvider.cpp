#include "entity/InstructProvider.h"

#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Account {

std::shared_ptr<Interface::InstructRecords> InstructProvider::GetInstructs(const Interface::InstructParams&)
{
    return std::make_shared<Interface::InstructRecords>(Interface::InstructRecords {
        { { L"Instruct", RefreshTestPrepare },
          { L"Name", L"实体账号数据刷新测试准备" },
          { L"Searchable", L"false" },
          { L"Description", L"人为制造一次实体账号内数据与实际情况的差异，以便测试数据刷新功能是否正常。" } },
    });
}

void InstructProvider::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value InstructProvider::Execute(const std::wstring& name, const Interface::InstructParams&,
                                      const Interface::InstructParams&)
{
    if (name != RefreshTestPrepare) return {};
    const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!manager) return {};
    for (const Json::Value& id : manager->GetEntityAccountIDs())
        if (const auto account = manager->GetEntityAccount(id))
            account->Invoke(Json::Value(L"StealData"), Json::Value(), Json::Value());
    return {};
}

}  // namespace Veko::Account
