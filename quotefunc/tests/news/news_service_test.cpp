// What both news pages share of the news service, headless: the addresses, the list body, the
// article page from the template, and a news list filled from answers of every shape.
#include "NewsStage.h"
#include "news/CURLRequest.h"
#include "news/NewsInfoListBox.h"
#include "news/NewsService.h"

namespace newsservicetest {

using namespace newstest;

TEST(NewsService, AddressesListBodyAndArticlePageAsOneTable)
{
    const z::NewsAddresses addresses = z::MakeNewsAddresses(L"http://127.0.0.1:81/news", L"t0k");
    EXPECT_EQ(addresses.list, L"http://127.0.0.1:81/news?func=getInfoList&token=t0k");
    EXPECT_EQ(addresses.detail, L"http://127.0.0.1:81/news?func=getInfoDetail&token=t0k");
    EXPECT_EQ(addresses.typeList, L"http://127.0.0.1:81/news?func=getInfoType&token=t0k");
    EXPECT_EQ(z::MakeNewsAddresses(L"", L"").list, L"?func=getInfoList&token=") << "nothing is added to empty settings";

    const Json::Value body = z::NewsListParam(L"0", L"024");
    EXPECT_EQ(body.getMemberNames(), (std::vector<std::wstring> { L"brokerId", L"currentPage", L"endDate", L"infoTitle",
                                                                  L"infoTypeId", L"pageSize", L"startDate" }));
    EXPECT_TRUE(body[L"currentPage"].isInt());
    EXPECT_EQ(body[L"currentPage"].asInt(), 1);
    EXPECT_TRUE(body[L"pageSize"].isInt());
    EXPECT_EQ(body[L"pageSize"].asInt(), 100);
    for (const wchar_t* empty : { L"startDate", L"endDate", L"infoTitle" }) EXPECT_EQ(body[empty], Json::Value(L""));
    EXPECT_EQ(body[L"brokerId"], Json::Value(L"0"));
    EXPECT_EQ(body[L"infoTypeId"], Json::Value(L"024"));
    const Json::Value detail = z::NewsDetailParam(L"0", Json::Value(L"1000000012"));
    EXPECT_EQ(detail.getMemberNames(), (std::vector<std::wstring> { L"brokerId", L"infoId" }));
    EXPECT_EQ(detail[L"infoId"], Json::Value(L"1000000012")) << "the id goes as it came";

    Json::Value answer(Json::objectValue);
    answer[L"obj"][L"content"] = L"<p>正文</p>";
    answer[L"obj"][L"infoTitle"] = L"铜价上涨";
    answer[L"obj"][L"disclaimer"] = L"仅供参考";
    answer[L"obj"][L"createTime"] = L"2026-12-31 09:15:00";
    struct Case {
        const wchar_t* templateText;
        Json::Value answer;
        const wchar_t* page;
    };
    const Case cases[] = {
        { L"<h1>%title%</h1><title>%title%</title>", answer, L"<h1>铜价上涨</h1><title>铜价上涨</title>" },
        { L"<p>no placeholders</p>", answer, L"<p>no placeholders</p>" },
        { L"%content%|%disclaimer%|%time%|<img src=\"./logo.png\">", answer,
          L"<p>正文</p>|仅供参考|2026-12-31 09:15:00|<img src=\"/skin/NewsLogo.png\">" },
        { L"[%content%][%title%][%disclaimer%][%time%]", Json::Value(Json::objectValue), L"[][][][]" },
        { L"[%title%]", Json::Value(), L"[]" },
        { L"", answer, L"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(z::MakeNewsDetailPage(c.templateText, c.answer, L"/skin/NewsLogo.png"), c.page) << c.templateText;
}

class NewsListFill : public NewsStage {
protected:
    NewsListFill()
    {
        list.rowHeight = 22;
        EXPECT_TRUE(list.Create(0x50200051, RECT { 0, 0, 300, 200 }, &frame, 2006));
    }
    static Json::Value Items(std::initializer_list<Json::Value> items)
    {
        Json::Value answer(Json::objectValue);
        answer[L"code"] = 0;
        answer[L"obj"][L"list"] = Json::Value(Json::arrayValue);
        for (const Json::Value& item : items) answer[L"obj"][L"list"].append(item);
        return answer;
    }
    static Json::Value Item(const wchar_t* title, const wchar_t* id, const wchar_t* time)
    {
        Json::Value item(Json::objectValue);
        item[L"infoTitle"] = title;
        item[L"infoId"] = id;
        item[L"createTime"] = time;
        return item;
    }
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < list.GetCount(); ++i) rows.push_back(list.TitleOf(i));
        return rows;
    }

    z::CNewsInfoListBox list;
    std::map<int, Json::Value> rows;
};

TEST_F(NewsListFill, FlashTitlesFollowTheirTimeOfDayAndRowZeroIsSelected)
{
    const Json::Value answer = Items({ Item(L"铜价上涨", L"2000000001", L"2026-12-31 09:15:03"),
                                       Item(L"短", L"12", L"9:1"), Item(L"无号", L"x12", L"2026-12-31 10:00:00"),
                                       Json::Value(Json::objectValue) });
    ASSERT_TRUE(z::FillNewsList(list, rows, answer, L"024"));
    EXPECT_EQ(Rows(), (std::vector<std::wstring> { L"09:15:03 铜价上涨", L"9:1 短", L"10:00:00 无号", L" " }));
    EXPECT_EQ(list.GetItemData(0), DWORD_PTR(2000000001));
    EXPECT_EQ(list.GetItemData(2), DWORD_PTR(0)) << "an id that is no number";
    EXPECT_EQ(list.GetItemData(3), DWORD_PTR(0)) << "an item without members";
    EXPECT_EQ(list.GetCurSel(), 0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], answer[L"obj"][L"list"][1u]);

    ASSERT_TRUE(z::FillNewsList(list, rows, answer, L"001"));
    EXPECT_EQ(Rows(), (std::vector<std::wstring> { L"铜价上涨", L"短", L"无号", L"" })) << "other kinds show the title alone";
}

TEST_F(NewsListFill, AnswersWithoutMembersLeaveTheListAndOnesWithoutTheListEmptyIt)
{
    ASSERT_TRUE(z::FillNewsList(list, rows, Items({ Item(L"甲", L"1", L""), Item(L"乙", L"2", L"") }), L"001"));
    const std::vector<std::wstring> two { L"甲", L"乙" };
    for (const Json::Value& leaves : { Json::Value(), Json::Value(Json::objectValue), Json::Value(Json::arrayValue),
                                       Json::Value(L"<html>"), Json::Value(3) }) {
        EXPECT_FALSE(z::FillNewsList(list, rows, leaves, L"001")) << leaves.toFastString();
        EXPECT_EQ(Rows(), two);
        EXPECT_EQ(rows.size(), 2u);
    }
    for (const char* bytes : { "<xml>not json", "{\"code\":0,\"obj\":{\"list\":[{\"infoTitle\":\"", "" }) {
        z::CURLRequest cut;
        cut.answer = bytes;
        EXPECT_TRUE(z::NewsAnswerJson(cut).isNull()) << bytes;
        EXPECT_FALSE(z::FillNewsList(list, rows, z::NewsAnswerJson(cut), L"001")) << bytes;
        EXPECT_EQ(Rows(), two);
    }

    Json::Value refused(Json::objectValue);
    refused[L"code"] = 401;
    refused[L"msg"] = L"无效的令牌";
    EXPECT_TRUE(z::FillNewsList(list, rows, refused, L"001"));
    EXPECT_TRUE(Rows().empty()) << "a wrong token's answer empties the list";
    EXPECT_TRUE(rows.empty());
}

}  // namespace newsservicetest
