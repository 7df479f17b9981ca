// The drawing exchange files of LineKitMgr: chosen drawings written with their chart key and page
// record, and read back as new drawings.
#include <memory>
#include <string>
#include <vector>

#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/store/LineKitDbMgr.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"

namespace Veko::LineKit {

Json::Value LineKitMgr::ExportEntity(const std::wstring& identity) const
{
    for (const auto& [key, list] : m_drawingLists) {
        const std::shared_ptr<EntityI> drawing = list->Find(identity);
        if (!drawing) continue;
        Json::Value element(Json::objectValue);
        element[L"Id"] = key;
        element[L"PageParam"] = PageParamToJson(list->GetStockRecord());
        element[L"Entity"] = drawing->ToJson();
        return element;
    }
    return Json::Value();
}

bool LineKitMgr::ExportToFile(const std::wstring& path, const std::vector<std::wstring>& identities) const
{
    Json::Value elements(Json::arrayValue);
    for (const std::wstring& identity : identities) {
        Json::Value element = ExportEntity(identity);
        if (element.isObject()) elements.append(std::move(element));
    }
    // An empty choice leaves a file already there as it was.
    if (elements.empty()) return false;
    return Utility::WriteJsonFile(path, elements, {});
}

int LineKitMgr::ImportFromFile(const std::wstring& path)
{
    const Json::Value root = Utility::ReadJsonFile(path, {});
    // Another root, or elements of other kinds, would raise the JSON library's type error while
    // the file is walked: they are skipped instead.
    if (!root.isArray()) return 0;
    int added = 0;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        const Json::Value& element = root[i];
        if (!element.isObject()) continue;
        const Json::Value& record = JsonGetMember(element, L"Entity");
        const Json::Value& page = JsonGetMember(element, L"PageParam");
        // A page record of another kind would replace the chart's with the defaults.
        if (!record.isObject() || !(page.isNull() || page.isObject())) continue;
        const Json::Value& id = JsonGetMember(element, L"Id");
        const std::wstring key = id.isString() ? id.asString() : std::wstring();
        const std::shared_ptr<EntGeneral> drawing = CloneEntityFromJson(record);
        const StockRecord stock = PageParamFromJson(page);
        GetChartDataList(key)->SetStockRecord(stock);
        if (m_store) m_store->SavePageParam(key, PageParamToJson(stock));
        AddEntity(key, drawing);
        ++added;
    }
    return added;
}

std::shared_ptr<EntGeneral> LineKitMgr::CloneEntityFromJson(const Json::Value& record)
{
    auto drawing = std::make_shared<EntGeneral>();
    const Json::Value& type = JsonGetMember(record, L"Type");
    drawing->SetType(type.isString() ? type.asString() : std::wstring());
    const std::wstring identity = EntGeneral::MakeIdentity(drawing->GetType());
    Json::Value copy = record.isObject() ? record : Json::Value(Json::objectValue);
    copy[L"Identity"] = identity;
    copy[L"Name"] = identity;
    drawing->FromJson(copy);
    // A drawing comes in unselected, whatever the file says.
    drawing->SetStateBits(EntitySelected, false);
    return drawing;
}

}  // namespace Veko::LineKit
