// A manager on its own stage with angle lines in two chart lists (rebar's day K-line and copper's
// hour K-line), each with its page record, for the tests of the exchange files and the manager
// dialog.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/store/LineKitDbMgr.h"
#include "sdk/quote/VirDate.h"
#include "support/DrawingFakes.h"

namespace drawingtest {

inline const std::wstring RebarKey = L"2000,rb2705,KLine_Day,KLine";
inline const std::wstring CopperKey = L"2000,cu2706,KLine_Hour,KLine";

struct Anchor {
    int year, month, day;
    double price;
};

class ExchangeStage : public testing::Test {
protected:
    void SetUp() override
    {
        manager = Veko::LineKit::LineKitMgr::GetInstance();
        manager->OnInit();
        Page(RebarKey, L"rb2705", L"螺纹钢2705", L"日线", 0);
        Page(CopperKey, L"cu2706", L"沪铜2706", L"60分钟", 1);
    }

    // The page record of a chart list.
    void Page(const std::wstring& key, const wchar_t* code, const wchar_t* name, const wchar_t* period, int precision)
    {
        Veko::LineKit::StockRecord record;
        record.Code = code;
        record.Name = name;
        record.IndexPeriod = period;
        record.Precision = precision;
        manager->GetChartDataList(key)->SetStockRecord(record);
    }

    // An angle line with these anchors, filed and stored under the key.
    std::shared_ptr<Veko::LineKit::EntGeneral> Draw(const std::wstring& key, const std::vector<Anchor>& anchors = {})
    {
        auto drawing = std::make_shared<Veko::LineKit::EntGeneral>(L"角度线");
        Json::Value list(Json::arrayValue);
        for (const Anchor& a : anchors) {
            Json::Value item(Json::objectValue);
            item[L"DateTime"] = Veko::Utility::VirDate(a.year, a.month, a.day).ToJson();
            item[L"Y"] = a.price;
            list.append(item);
        }
        Json::Value record(Json::objectValue);
        record[L"anchorList"] = list;
        if (drawing->GetImpl()) drawing->GetImpl()->FromJson(record);
        manager->AddEntity(key, drawing);
        return drawing;
    }

    // The drawings the store holds for the key.
    Json::Value Stored(const std::wstring& key) const
    {
        Json::Value records(Json::arrayValue);
        manager->GetStore()->LoadEntities(key, records);
        return records;
    }
    unsigned Count(const std::wstring& key) const
    {
        return manager->HasChartDataList(key) ? manager->GetChartDataList(key)->GetCount() : 0;
    }
    std::wstring File(const char* name) const { return (stage.userFolder / name).wstring(); }

    ManagerStage stage;
    Veko::LineKit::LineKitMgr* manager { nullptr };
};

}  // namespace drawingtest
