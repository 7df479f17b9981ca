// The repeating timer on the hand-fired time service, the report grid's announcement, the
// alternative titles and the quote menu head with the trade stand-in and an options fake.
#include "TradeStandIn.h"
#include "shell/QuoteMenuHead.h"
#include "shell/ZRFuncCW.h"
#include "shell/ShellServices.h"
#include "shell/ZRFuncApp.h"
#include "support/NullOptionsData.h"
#include "support/ZRFuncStage.h"

namespace shellservicestest {

using zrfunctest::Handle;

// Recognises a single instrument as an option, so the same test can ask about one that is and one
// that is not.
class OneOptionData : public logintest::NullOptionsDataSvc {
public:
    Veko::STKPTR option { 3001, L"IO2403-C-3800" };
    bool IsOption(const Veko::STKPTR& stock) override { return stock == option; }
};

class ShellServices : public zrfunctest::ZRFuncStage {};

TEST_F(ShellServices, RepeatingTimerIsCreatedWithItsIntervalAndStarted)
{
    // Without a time service the caller gets a null value and no timer, so the result has to be
    // checked before it is used.
    EXPECT_TRUE(zrfunc::CreateRepeatingTimer(500).isNull()) << "no time service";
    const auto times = stage.Add<frametest::ManualTimeSvc>();
    const Json::Value timer = zrfunc::CreateRepeatingTimer(500);
    EXPECT_EQ(timer, Json::Value(L"T1"));
    ASSERT_EQ(times->timers.size(), 1u);
    const frametest::ManualTimer& made = times->timers.at(L"T1");
    // Due time and period are the same, so the first tick comes after a full interval and not at
    // once.
    EXPECT_EQ(made.options[L"DueTime"], Json::Value(Json::Int64 { 500 }));
    EXPECT_EQ(made.options[L"Period"], Json::Value(Json::Int64 { 500 }));
    EXPECT_TRUE(made.options[L"DueTime"].isInt64());
    EXPECT_TRUE(made.armed);
    // Creating a timer does not arm it; the start is a second step, and it needs the id returned
    // by the first.
    EXPECT_EQ(times->log, (std::vector<std::string> { "Create T1", "Start T1" }));
}

TEST_F(ShellServices, ReportGridIsAnnouncedOnTheNormalCentre)
{
    zrfunc::AnnounceReportGrid(4711);
    const auto& log = stage.kit.normal->log;
    ASSERT_FALSE(log.empty());
    // Only the last entry is examined, since the stage may have logged other messages before it.
    EXPECT_EQ(log.back().operation, "Post");
    EXPECT_EQ(log.back().msgId, 10000887u);
    EXPECT_EQ(log.back().payload[L"ReportGridHwnd"], Json::Value(4711));
    EXPECT_TRUE(log.back().payload[L"ReportGridHwnd"].isInt());
}

TEST(AlternativeTitles, EntriesOfTheApplicationObjectAndEmptyOtherwise)
{
    // No application object exists yet, and the title is empty instead of the lookup failing.
    EXPECT_EQ(zrfunc::GetAlternativeTitle(4), L"") << "no application object";
    {
        // The object makes itself known on construction and withdraws on destruction. The inner
        // block ends its life early so that the null pointer can be checked after it.
        zrfunc::CZRFuncApp app;
        EXPECT_EQ(zrfunc::GetZRFuncApp(), &app);
        app.alternativeTitles[4] = L"现价";
        EXPECT_EQ(zrfunc::GetAlternativeTitle(4), L"现价");
        EXPECT_EQ(zrfunc::GetAlternativeTitle(5), L"");
        EXPECT_EQ(app.InitInstance(), TRUE);
    }
    EXPECT_EQ(zrfunc::GetZRFuncApp(), nullptr);
}

class MenuHead : public zrfunctest::ZRFuncStage {
protected:
    // The popup menu is a plain handle that nothing else here destroys.
    ~MenuHead() override { DestroyMenu(menu); }

    // The items' texts ("-" for a separator) with their ids.
    std::vector<std::pair<std::wstring, UINT>> Items()
    {
        std::vector<std::pair<std::wstring, UINT>> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] {};
            // Made anew for each item because the call writes the text length back into cch; a
            // reused structure would cut the next text short. The 63 leaves room for the
            // terminator in the buffer of 64.
            MENUITEMINFOW info {};
            info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID;
            info.dwTypeData = text;
            info.cch = 63;
            // Items are read by position, since a separator and the item after it can share an id,
            // which makes a lookup by id ambiguous.
            GetMenuItemInfoW(menu, i, TRUE, &info);
            items.emplace_back(info.fType & MFT_SEPARATOR ? std::wstring(L"-") : std::wstring(text), info.wID);
        }
        return items;
    }
    std::vector<std::wstring> Identities() const
    {
        std::vector<std::wstring> identities;
        for (const auto& row : *rows) identities.push_back(row.at(L"Identity"));
        return identities;
    }
    // The row and the item are working storage for the builder and are dropped afterwards. What
    // remains is the menu itself and the shared rows, with 500 as the first id.
    void Build(const Veko::STKPTR& stock)
    {
        zrfunc::MenuRow row;
        MENUITEMINFOW item {};
        EXPECT_TRUE(zrfunc::BuildQuoteMenuHead(stock, menu, 500, row, item, rows));
    }

    HMENU menu { CreatePopupMenu() };
    std::shared_ptr<zrfunc::MenuRows> rows { std::make_shared<zrfunc::MenuRows>() };
    Handle<Veko::TradeStandIn::TradeEngine> engine { stage.Add<Veko::TradeStandIn::TradeEngine>() };
    Handle<OneOptionData> options { stage.Add<OneOptionData>() };
};

// "基本资料" and "热点排名" open the library's "F10" and "HotSortWindow" windows.
TEST_F(MenuHead, WithoutALoggedInAccountItOffersTheWindowsTheLibraryMakes)
{
    Build(options->option);
    using Item = std::pair<std::wstring, UINT>;
    // An id is 500 plus the number of rows at that moment. After four entries the closing
    // separator gets 504, but it adds no row.
    EXPECT_EQ(Items(), (std::vector<Item> { { L"基本资料", 500 }, { L"品种同列", 501 }, { L"周期同列", 502 },
                                            { L"热点排名", 503 }, { L"-", 504 } }));
    EXPECT_EQ(Identities(), (std::vector<std::wstring> { L"基本资料", L"品种同列", L"周期同列", L"热点排名" }));
    EXPECT_FALSE(zrfunc::CanOptionEnquiry(options->option));
    EXPECT_TRUE(zrfunc::ZRFuncCW::Offers(L"F10"));
    EXPECT_TRUE(zrfunc::ZRFuncCW::Offers(L"HotSortWindow"));
}

TEST_F(MenuHead, WithAnAccountAndAnOptionTheEnquiryComesFirst)
{
    Json::Value account(Json::objectValue);
    account[L"AccountID"] = L"8001";
    engine->SetActiveAccount(account);
    EXPECT_FALSE(zrfunc::CanOptionEnquiry(Veko::STKPTR(1001, L"IF2403"))) << "not an option";
    EXPECT_TRUE(zrfunc::CanOptionEnquiry(options->option));

    // Rows already in the vector move the ids on.
    rows->push_back({ { L"Identity", L"Earlier" } });
    Build(options->option);
    using Item = std::pair<std::wstring, UINT>;
    // The earlier row moves the enquiry to 501. The separator then takes 502 without adding a row,
    // so the next entry has 502 as well. An id minus 500 is thus the index of the entry's row.
    EXPECT_EQ(Items(), (std::vector<Item> { { L"期权询价", 501 }, { L"-", 502 }, { L"基本资料", 502 }, { L"品种同列", 503 },
                                            { L"周期同列", 504 }, { L"热点排名", 505 }, { L"-", 506 } }));
    EXPECT_EQ(Identities(),
              (std::vector<std::wstring> { L"Earlier", L"期权询价", L"基本资料", L"品种同列", L"周期同列", L"热点排名" }));

    // The account is still active, so this shows that the options data is needed as well to tell
    // that the instrument is an option.
    stage.Remove(options);
    EXPECT_FALSE(zrfunc::CanOptionEnquiry(options->option)) << "no options data";
}

TEST_F(ShellServices, OptionEnquiryRunsTheInstructionWithTheInstrumentText)
{
    zrfunc::ExecuteOptionEnquiry(Veko::STKPTR(3001, L"IO2403"));  // no instruction service
    const auto instructions = stage.Add<frametest::RecordingInstructSvc>();
    zrfunc::ExecuteOptionEnquiry(Veko::STKPTR(3001, L"IO2403"));
    const auto calls = instructions->Named(L"OptionEnquiry");
    // The call made before the service existed was dropped and not queued, so only the second one
    // is recorded.
    ASSERT_EQ(calls.size(), 1u);
    // The instrument travels as text, with market and code in brackets: 3001 and IO2403 become
    // "(3001,IO2403)".
    EXPECT_EQ(calls[0].params, (Veko::Interface::InstructParams { { L"Stock", L"(3001,IO2403)" } }));
    EXPECT_TRUE(calls[0].extra.empty());
}

}  // namespace shellservicestest
