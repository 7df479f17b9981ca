// The screen list's readers: a record's members with their defaults, and the id of a new screen.
#include <gtest/gtest.h>

#include <climits>

#include "frame/screens/ScreenList.h"
#include "platform/codec.h"
#include "sdk/json/reader.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace screen_list_test {

namespace {

Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parse(text, value)) << platform::WideToUtf8(text);
    return value;
}

TEST(ScreenList, NewScreensGetIdsAboveTwoThousand)
{
    struct Case {
        const wchar_t* list;
        std::optional<int> id;
    };
    const Case cases[] = {
        { LR"({})", 2001 },
        { LR"({"LastCreatedPageID": 2000})", 2001 },
        { LR"({"LastCreatedPageID": 2007})", 2008 },
        // Below 2000 the ids would be system pages or share user pages' files.
        { LR"({"LastCreatedPageID": 5})", 2001 },
        { LR"({"LastCreatedPageID": 1001})", 2001 },
        { LR"({"LastCreatedPageID": -7})", 2001 },
        { LR"({"LastCreatedPageID": "2500"})", 2001 },
        { LR"({"LastCreatedPageID": null})", 2001 },
        { LR"({"LastCreatedPageID": 2147483646})", INT_MAX },
        { LR"({"LastCreatedPageID": 2147483647})", std::nullopt },
        { LR"({"LastCreatedPageID": 1e12})", std::nullopt },
        { LR"([1, 2])", 2001 },
        { LR"("text")", 2001 },
    };
    for (const Case& c : cases) EXPECT_EQ(NextScreenPageId(Parse(c.list)), c.id) << platform::WideToUtf8(c.list);
}

TEST(ScreenList, RecordMembersOfAnotherTypeReadAsTheirDefaults)
{
    const ScreenRecordFields full = ReadScreenRecord(Parse(LR"({"Name": "分时", "Spell": "FS", "System": true, "PageID": "12"})"));
    EXPECT_EQ(full.name, L"分时");
    EXPECT_EQ(full.spell, L"FS");
    EXPECT_TRUE(full.system);
    EXPECT_EQ(full.pageIdText, L"12");
    EXPECT_EQ(full.pageId, 12);
    EXPECT_STREQ(ScreenKindText(full.system), L"系统");

    for (const wchar_t* wrong : { LR"({"Name": 1, "Spell": {}, "System": "true", "PageID": 12})", LR"([])", LR"(null)",
                                  LR"({"PageID": "abc"})" }) {
        const ScreenRecordFields fields = ReadScreenRecord(Parse(wrong));
        EXPECT_EQ(fields.name, L"") << platform::WideToUtf8(wrong);
        EXPECT_EQ(fields.spell, L"");
        EXPECT_FALSE(fields.system);
        EXPECT_EQ(fields.pageId, 0);
        EXPECT_STREQ(ScreenKindText(fields.system), L"用户");
    }
}

}  // namespace

}  // namespace screen_list_test
