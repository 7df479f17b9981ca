// What the drawing store's tests share: a container with a user service whose data folder is
// the test's own, a second connection to the store's file for looking at it from outside, and
// drawing records of a given size.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FreshTempPath.h"
#include "drawing/store/LineKitDbMgr.h"
#include "platform/codec.h"
#include "sqlitekit/SqliteKit.h"
#include "support/DrawingFakes.h"

namespace storetest {

using Veko::LineKit::LineKitDbMgr;

inline Json::Value Record(const std::wstring& identity, const std::wstring& mark, std::size_t size = 16)
{
    Json::Value record(Json::objectValue);
    record[L"Type"] = L"角度线";
    record[L"Identity"] = identity;
    record[L"Name"] = identity;
    record[L"State"] = 0;
    record[L"Mark"] = mark;
    record[L"Fill"] = std::wstring(size, L'x');
    return record;
}

// The rows of a table as one text per row, columns joined by "|", in key order.
inline std::vector<std::wstring> Rows(const std::filesystem::path& file, const std::wstring& sql, int columns)
{
    sqlitekit::SqliteDatabase db;
    db.Open(platform::WideToUtf16(file.wstring()), 5000);
    auto rows = db.Query(platform::WideToUtf16(sql));
    std::vector<std::wstring> out;
    while (rows.Next()) {
        std::wstring row;
        for (int column = 0; column < columns; ++column)
            row += (column ? L"|" : L"") + platform::Utf16ToWide(rows.Text(column));
        out.push_back(row);
    }
    return out;
}

class StoreTest : public testing::Test {
protected:
    StoreTest()
    {
        users->dataPath = folder.wstring();
        LineKitDbMgr::NextId() = 0;
    }
    ~StoreTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path File() const { return folder / "LineKit" / "dt.db"; }

    frametest::ServiceStage stage;
    std::filesystem::path folder { frametest::FreshTempPath("linekit-store") };
    Veko::Utility::Handle<drawingtest::FakeUserMgrSvc> users { stage.Add<drawingtest::FakeUserMgrSvc>() };
};

}  // namespace storetest
