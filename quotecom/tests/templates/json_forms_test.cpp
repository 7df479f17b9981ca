/*
 * Checks templates and request bodies in their JSON forms. The first tests turn JSON into packet
 * templates, from the shipped set and from a table full of odd members, and one of these is also
 * walked by a parser. The later tests build request text from JSON descriptions, where the exact
 * string matters: numbered parts joined by bars, with parts left out when a member is missing or
 * unusable.
 */
#include "../support/recording_parser.h"

#include "quotecom/request_bodies.h"
#include "quotecom/template_json.h"

#include <gtest/gtest.h>

#include "../support/shipped_templates.h"

#include <cstdlib>

using namespace Veko::QuoteCom;
using Veko::QuoteCom::Testing::RecordingParser;

namespace {

const TemplateParser& Shipped()
{
    return quotetest::ShippedTemplates();
}

// Compares what decoding depends on, item by item and in order. Comments and the names of array
// fields are not compared. Sizes are checked before the loops, so indexing the second template
// stays in range.
bool SameTemplate(const PacketTemplate& a, const PacketTemplate& b)
{
    if (a.name != b.name || a.id != b.id || a.version != b.version || a.mask != b.mask || a.items.size() != b.items.size())
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const TemplateItem& x = a.items[i];
        const TemplateItem& y = b.items[i];
        if (x.type != y.type || x.id != y.id || x.name != y.name || x.mask != y.mask || x.fields.size() != y.fields.size())
            return false;
        for (std::size_t k = 0; k < x.fields.size(); ++k)
            if (x.fields[k].type != y.fields[k].type || x.fields[k].id != y.fields[k].id)
                return false;
    }
    return true;
}

}  // namespace

TEST(TemplateJson, ShippedTemplatesKeepTheirJsonForm)
{
    for (int id : { 1, 10, 13, 15, 20, 24 }) {
        const Json::Value json = Shipped().FindJson(id);
        ASSERT_TRUE(json.isObject()) << id;
        EXPECT_EQ(json[L"ID"].asInt(), id);
        EXPECT_TRUE(json[L"Items"].isArray());
        // A template turned into JSON and back must equal the one parsed from XML.
        EXPECT_TRUE(SameTemplate(TemplateFromJson(json), *Shipped().Find(id))) << id;
    }
    // An unknown id gives JSON null, not an empty object, so callers can tell it from a template
    // without items.
    EXPECT_TRUE(Shipped().FindJson(999).isNull());
    const Json::Value kline = Shipped().FindJson(13);
    // The bars are the template's last item, after its plain fields.
    const Json::Value& bars = kline[L"Items"][static_cast<Json::ArrayIndex>(kline[L"Items"].size() - 1)];
    EXPECT_EQ(bars[L"Type"].asInt(), 9);
    EXPECT_EQ(bars[L"Name"].asString(), L"Bars");
    EXPECT_TRUE(bars[L"Items"][0u].isMember(L"ID"));
    // Fields inside an array carry an id but no name in JSON; the array itself has the name.
    EXPECT_FALSE(bars[L"Items"][0u].isMember(L"Name"));
}

TEST(TemplateJson, TablesTakeDefaultsForOddMembers)
{
    Json::Value t(Json::objectValue);
    // A string is no valid mask here, so the mask keeps its default of true. In the XML form the
    // same "0" turns it off.
    t[L"Mask"] = L"0";
    Json::Value items(Json::arrayValue);
    Json::Value odd(Json::objectValue);
    // Neither number fits an int member: 5.5 is not whole and 2 to the power of 40 is too large.
    // Both become 0 instead of being cut down.
    odd[L"Type"] = 5.5;
    odd[L"ID"] = static_cast<Json::Int64>(1) << 40;
    items.append(odd);
    Json::Value scalar(Json::objectValue);
    scalar[L"Type"] = 3;
    scalar[L"ID"] = 7;
    items.append(scalar);
    Json::Value array(Json::objectValue);
    // The array item survives with an empty name and no fields when these members have the wrong
    // kind.
    array[L"Type"] = 8;
    array[L"Name"] = 12;
    array[L"Items"] = L"none";
    items.append(array);
    // An element that is no object still takes its place as an item of type 0, which is why four
    // items are expected.
    items.append(Json::Value(4));
    t[L"Items"] = items;

    const PacketTemplate p = TemplateFromJson(t);
    EXPECT_TRUE(p.mask);
    ASSERT_EQ(p.items.size(), 4u);
    EXPECT_EQ(p.items[0].type, 0);
    EXPECT_EQ(p.items[0].id, 0);
    EXPECT_EQ(p.items[1].type, 3);
    EXPECT_EQ(p.items[1].id, 7);
    EXPECT_EQ(p.items[2].name, L"");
    EXPECT_TRUE(p.items[2].fields.empty());
    EXPECT_EQ(p.items[3].type, 0);
    EXPECT_TRUE(TemplateFromJson(Json::Value(L"x")).items.empty());

    // The walk of a JSON template: mask true (from the odd "Mask"), type 0 first ends at once.
    RecordingParser parser;
    // The template has to be set before the tables are built from it, and the walk uses those
    // tables.
    parser.SetTemplate(t);
    parser.BuildTables();
    const std::uint8_t body[] = { 77, 0, 0, 1 };
    EXPECT_TRUE(parser.Walk(body, 4, false));
    EXPECT_EQ(parser.log, (std::vector<std::string> { "begin", "end" }));
}

TEST(RequestBodiesJson, DynDataFromDescription)
{
    Json::Value d(Json::objectValue);
    EXPECT_EQ(BuildDynDataBodyFromJson(d), "");
    Json::Value list(Json::arrayValue);
    Json::Value a(Json::objectValue);
    a[L"MarketID"] = 2000;
    a[L"GroupID"] = 3;
    Json::Value b(Json::objectValue);
    b[L"MarketID"] = 2100;
    b[L"GroupID"] = -1;
    list.append(a);
    list.append(b);
    // Part 2 counts the list's elements, so this bare number makes it 3 although it writes no
    // market. The group of -1 is left out as well, so 2100 has no part 5 after it.
    list.append(Json::Value(5));
    d[L"MarketIDAndGroupID"] = list;
    EXPECT_EQ(BuildDynDataBodyFromJson(d), "1=10|2=3|3=2000|5=3|3=2100");
    Json::Value fields(Json::arrayValue);
    fields.append(29);
    fields.append(30);
    // Fields add their count as part 6 and then one part 7 each: two fields give 6=2, 7=29 and
    // 7=30.
    d[L"Fields"] = fields;
    EXPECT_EQ(BuildDynDataBodyFromJson(d), "1=10|2=3|3=2000|5=3|3=2100|6=2|7=29|7=30");
}

TEST(RequestBodiesJson, HistoryParametersFromJson)
{
    Json::Value p(Json::objectValue);
    p[L"Offset"] = 3;
    const HistoryBody h = BuildHistoryBody({ { 2000, L"rb2405" }, L"HisTrend", L"20240102" }, p);
    EXPECT_EQ(*h.body, "1=11|2=2000|3=rb2405|4=20240102|5=1|8=3");
    Json::Value q(Json::objectValue);
    // The count given as text is ignored and leaves no part 9, while the end date given as
    // 20240105.0 is whole and is used.
    q[L"Count"] = L"9";
    q[L"BeginDate"] = 20240101;
    q[L"EndDate"] = 20240105.0;
    EXPECT_EQ(*BuildHistoryBody({ { 2000, L"rb2405" }, L"KLine_Day", L"" }, q).body,
              "1=13|2=0|3=2000|4=rb2405|5=20240101|7=20240105");
    // Null parameters are accepted, and the tick body then carries zeros.
    EXPECT_EQ(*BuildHistoryBody({ { 2000, L"rb2405" }, L"Tick", L"" }, Json::Value()).body,
              "1=12|2=2000|3=rb2405|4=0|5=0|6=0");
}
