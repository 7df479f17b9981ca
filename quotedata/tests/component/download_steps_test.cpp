/*
 * Checks how downloaded configuration files become container settings and loaded tables. The
 * DownloadedRates tests pass hand-made JSON sections straight to ForexRatesFrom and
 * UnitConversionsFrom, which need no component. The DownloadSteps tests take the whole path: they
 * write files into the Cfg folder, send a MsgDownloadStep payload through OnVekoNotify and read
 * the result back from the container or the singletons. The files must be written before the step
 * is sent, since the step is what reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "ComponentStage.h"
#include "blocks/ServerVirtualStockMap.h"
#include "component/StoreSteps.h"
#include "futures/FuturesInfo.h"

namespace {

using namespace componenttests;
using Veko::DataMgr::ForexRateAddress;
using Veko::DataMgr::UnitConversionAddress;

// Builds a JSON object shaped like one section of an ini file, with its keys as members. If a key
// is given twice, the later value wins.
Json::Value Section(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value section(Json::objectValue);
    for (const auto& [key, value] : members) section[key] = value;
    return section;
}

// Builds the entry expected for one unit conversion, in the order of the five parts:
// "6.8|USD|CNY|2|X" corresponds to Conversion(6.8, "USD", "CNY", 2, "X").
Json::Value Conversion(double rate, const wchar_t* foreign, const wchar_t* local, int deci, const wchar_t* type)
{
    Json::Value entry(Json::objectValue);
    entry[L"ConversionRate"] = rate;
    entry[L"ForeignUnit"] = foreign;
    entry[L"LocalUnit"] = local;
    entry[L"ConversionDeci"] = deci;
    entry[L"ConversionType"] = type;
    return entry;
}

TEST(DownloadedRates, UnitConversionsNeedExactlyFiveParts)
{
    struct Case {
        const wchar_t* value;
        Json::Value expected;  // null: no member
    };
    // Only the number of parts decides whether there is a member. Four bars with nothing between
    // them still make five parts, so "||||" gives an entry with zeros and empty texts, while four
    // or six parts give none. A rate or digit count that is no number becomes 0 and does not
    // reject the entry.
    const Case cases[] = {
        { L"6.8|USD|CNY|2|X", Conversion(6.8, L"USD", L"CNY", 2, L"X") },
        { L"7.25|美元|人民币|4|乘", Conversion(7.25, L"美元", L"人民币", 4, L"乘") },
        { L"abc|USD|CNY|x|Y", Conversion(0, L"USD", L"CNY", 0, L"Y") },
        { L"||||", Conversion(0, L"", L"", 0, L"") },
        { L"6.8|USD|CNY|2", Json::Value() },
        { L"6.8|USD|CNY|2|X|Z", Json::Value() },
        { L"6.8", Json::Value() },
    };
    for (const Case& c : cases) {
        const Json::Value made = Veko::DataMgr::UnitConversionsFrom(Section({ { L"K", Json::Value(c.value) } }));
        if (c.expected.isNull()) {
            EXPECT_FALSE(made.isMember(L"K")) << made.toFastString();
        } else {
            EXPECT_EQ(made[L"K"], c.expected) << made.toFastString();
        }
    }
    const Json::Value deci = Veko::DataMgr::UnitConversionsFrom(Section({ { L"K", Json::Value(L"6.8|USD|CNY|2|X") } }));
    // Checks the stored types as well as the values: the digit count must be an integer and the
    // rate a double.
    EXPECT_TRUE(deci[L"K"][L"ConversionDeci"].isInt());
    EXPECT_TRUE(deci[L"K"][L"ConversionRate"].isDouble());
}

TEST(DownloadedRates, ForexValuesBecomeNumbersAndTextThatIsNoNumberZero)
{
    // A number is read from the start of the text: " 0.05x" gives 0.05 in spite of the blank and
    // the trailing letter. "abc" and the empty text give 0.0.
    const Json::Value rates = Veko::DataMgr::ForexRatesFrom(Section({ { L"USD", Json::Value(L"6.9") },
                                                                      { L"EUR", Json::Value(L"abc") },
                                                                      { L"JPY", Json::Value(L" 0.05x") },
                                                                      { L"GBP", Json::Value(L"") } }));
    EXPECT_EQ(rates[L"USD"], Json::Value(6.9));
    EXPECT_EQ(rates[L"EUR"], Json::Value(0.0));
    EXPECT_EQ(rates[L"JPY"], Json::Value(0.05));
    EXPECT_EQ(rates[L"GBP"], Json::Value(0.0));
    // No key is dropped, unlike the unit conversions, where a value that does not fit gives no
    // member.
    EXPECT_EQ(rates.size(), 4u);
}

TEST(DownloadedRates, SectionsOfAnyShapeGiveObjects)
{
    Json::Value list(Json::arrayValue);
    list.append(L"6.8|USD|CNY|2|X");
    // An object whose members are not text: one holds a list with a well-formed conversion inside,
    // the other a plain number. Neither may become a unit conversion.
    const Json::Value nested = Section({ { L"K", list }, { L"N", Json::Value(5) } });
    for (const Json::Value& section : { Json::Value(), Json::Value(3), Json::Value(L"6.8"), list, nested }) {
        const Json::Value rates = Veko::DataMgr::ForexRatesFrom(section);
        const Json::Value units = Veko::DataMgr::UnitConversionsFrom(section);
        EXPECT_TRUE(rates.isObject());
        EXPECT_TRUE(units.isObject());
        EXPECT_TRUE(units.empty()) << units.toFastString();
    }
    // The member is the number 5, yet the rate is 0.0: only text is converted.
    EXPECT_EQ(Veko::DataMgr::ForexRatesFrom(nested)[L"N"], Json::Value(0.0));
}

class DownloadSteps : public ComponentStage {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since Make works on the stage it prepares. The
        // component is neither initialised nor started, so the download steps must work without
        // that.
        ComponentStage::SetUp();
        component = Make(Veko::DataMgr::DataServiceMakers {});
    }
    // Writes the bytes as they are, so each test chooses the encoding of its file.
    void WriteCfg(const std::string& name, const std::string& bytes) { WriteBytes(m_root / "Cfg" / name, bytes); }
    // UTF-16 little-endian with its byte-order mark.
    static std::string Utf16(const std::u16string& text)
    {
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : text) {
            // The low byte goes first: "A" (0x0041) becomes 41 00 and "美" (0x7F8E) becomes 8E 7F.
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    }
    void Step(const Json::Value& payload)
    {
        component->OnVekoNotify(Veko::DataMgr::MsgDownloadStep, payload, Json::Value());
    }
    static Json::Value StepOf(const Json::Value& step)
    {
        Json::Value payload(Json::objectValue);
        payload[L"Step"] = step;
        return payload;
    }
    // A setting that does not exist comes back as null, which differs from each value the tests
    // expect.
    Json::Value Setting(const wchar_t* address) { return container->GetJPathValue(address, Json::Value()); }

    Handle<Veko::DataMgr::ThisComponent> component;
};

TEST_F(DownloadSteps, FilesOkPublishesTheRatesAndTheUnitConversions)
{
    WriteCfg("forex.ini", "[FOREX]\r\nUSD=6.9\r\nEUR=abc\r\nEMPTY=\r\n");
    // This file is UTF-16 while forex.ini is plain bytes, so one step has to cope with both
    // encodings. The CME and ICE lines have five parts, the LME line only four.
    WriteCfg("forfur.ini", Utf16(u"[PARAM]\r\nCME=6.8|USD|CNY|2|X\r\nLME=7|GBP|CNY|3\r\nICE=0.9|美元|人民币|1|除\r\n"));
    Step(StepOf(Json::Value(L"DownloadFilesOK")));

    Json::Value rates(Json::objectValue);
    rates[L"USD"] = 6.9;
    // Text that is no number is published as 0.0, whereas the key with nothing after its equals
    // sign is missing altogether.
    rates[L"EUR"] = 0.0;
    EXPECT_EQ(Setting(ForexRateAddress), rates) << "a key without a value is left out";
    Json::Value units(Json::objectValue);
    units[L"CME"] = Conversion(6.8, L"USD", L"CNY", 2, L"X");
    units[L"ICE"] = Conversion(0.9, L"美元", L"人民币", 1, L"除");
    EXPECT_EQ(Setting(UnitConversionAddress), units) << "four parts give no member";
}

TEST_F(DownloadSteps, OtherStepsPayloadsAndMissingFilesLeaveTheSettingsAsTheyWere)
{
    // Marker values that no step would produce, so any write to either setting shows.
    container->SetJPathValue(ForexRateAddress, Json::Value(L"kept"));
    container->SetJPathValue(UnitConversionAddress, Json::Value(L"kept too"));
    // Both files are well formed, which means that only the payload can keep the settings from
    // changing in the loop below.
    WriteCfg("forex.ini", "[FOREX]\r\nUSD=6.9\r\n");
    WriteCfg("forfur.ini", "[PARAM]\r\nCME=6.8|USD|CNY|2|X\r\n");

    Json::Value stepObject(Json::objectValue);
    stepObject[L"Step"] = L"DownloadFilesOK";
    // The step name must match exactly, so other case and a trailing blank are refused. It must
    // also be text directly under "Step": a number, null, a nested object, the bare name or an
    // empty container does nothing.
    for (const Json::Value& payload : { StepOf(Json::Value(L"downloadfilesok")), StepOf(Json::Value(L"DownloadFilesOK "
                                                                                                  )),
                                        StepOf(Json::Value(5)), StepOf(Json::Value()), StepOf(stepObject),
                                        Json::Value(L"DownloadFilesOK"), Json::Value(), Json::Value(Json::arrayValue),
                                        Json::Value(Json::objectValue) })
        Step(payload);
    EXPECT_EQ(Setting(ForexRateAddress), Json::Value(L"kept"));
    EXPECT_EQ(Setting(UnitConversionAddress), Json::Value(L"kept too"));

    // Sections that are missing, or files that are not there, change nothing either.
    WriteCfg("forex.ini", "[OTHER]\r\nUSD=6.9\r\n");
    std::filesystem::remove(m_root / "Cfg" / "forfur.ini");
    // Now the payload is right and only the content is lacking: one file has no FOREX section and
    // the other is gone. The old settings must survive and not be replaced by empty objects.
    Step(StepOf(Json::Value(L"DownloadFilesOK")));
    EXPECT_EQ(Setting(ForexRateAddress), Json::Value(L"kept"));
    EXPECT_EQ(Setting(UnitConversionAddress), Json::Value(L"kept too"));
}

TEST_F(DownloadSteps, MarketInfosOkLoadsTheVirtualInstrumentsAndTheFuturesInformation)
{
    {
        Veko::MarketTable& table = Veko::MarketTable::Instance();
        // The lock ends with this block, so the test no longer holds it when the step below runs
        // the component.
        std::lock_guard guard(table.TableLock);
        Veko::MarketRecord market;
        market.Base.MarketID = 1001;
        market.Base.Code = L"CFFEX";
        table.AddMarket(std::move(market));
        table.RebuildIndexes();
    }
    WriteCfg("vmap4clnt.ini", "[CFFEX]\r\nIF00=1001,IF2403\r\n");
    WriteCfg("CNFuturesInfo.json", R"([{"12": "DCE", "2004": "m", "1": "豆粕"}])");
    Step(StepOf(Json::Value(L"DownloadMkInfosOK")));

    Json::Value virtuals(Json::objectValue);
    // The section is named by market code in the file, but the setting is keyed by market id:
    // CFFEX was added above as market 1001, so its entries appear under "1001".
    virtuals[L"1001"][L"IF00"] = L"1001,IF2403";
    EXPECT_EQ(Setting(Veko::ServerVirtualStockMap::DataAddress), virtuals);
    // The loaded map must also answer lookups: IF00 in market 1001 leads to "1001,IF2403" and so
    // to the code IF2403.
    EXPECT_EQ(Veko::ServerVirtualStockMap::Instance().Resolve(Veko::STKPTR(1001, L"IF00")).VKCode, L"IF2403");
    // The record is found by the file's name and "m", the value it carries under "2004".
    EXPECT_EQ(Veko::FuturesInfo::Instance().GetFuturesInfo(L"CNFuturesInfo.json", L"m")[L"1"], Json::Value(L"豆粕"));
    // Both singletons were filled by this step and would keep their data for later tests in the
    // same process, so they are destroyed here.
    Veko::ServerVirtualStockMap::DestroyInstance();
    Veko::FuturesInfo::DestroyInstance();
}

}  // namespace
