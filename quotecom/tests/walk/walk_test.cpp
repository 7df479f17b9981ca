/*
 * Walks small bodies written out byte by byte and compares every operation the parser reports, in
 * order, with the expected lines. Helpers build a template, and each call of Walk runs it through
 * a new RecordingParser, so no state passes from one case to the next. Bodies open with the
 * template id 77 in two bytes, low byte first, and then hold the mask, if the template has one,
 * and the items. The last tests cover Parse, a parser without a template, and bodies produced by
 * TemplateBodyWriter.
 */
#include "../support/recording_parser.h"

#include "simcodec/template_body_writer.h"

#include <gtest/gtest.h>

#include <random>

using namespace Veko::QuoteCom;
using Veko::QuoteCom::Testing::RecordingParser;
using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

namespace {

TemplateItem Scalar(int type, int id)
{
    TemplateItem item;
    item.type = type;
    item.id = id;
    return item;
}

// Each pair is a type and then an id. The order of the pairs is the order of the fields in a
// record and of the bits in the array's mask.
TemplateItem Array(int type, const wchar_t* name, bool mask, std::vector<std::pair<int, int>> fields)
{
    TemplateItem item;
    item.type = type;
    item.name = name;
    item.mask = mask;
    for (auto [fieldType, id] : fields)
        item.fields.push_back({ L"", fieldType, id, L"" });
    return item;
}

PacketTemplate Template(bool mask, std::vector<TemplateItem> items)
{
    PacketTemplate t;
    t.id = 77;
    t.mask = mask;
    t.items = std::move(items);
    return t;
}

// The returned lines also cover a failed walk, up to the point where it stopped; ok is optional
// and tells the two outcomes apart.
Lines Walk(const PacketTemplate& t, const Bytes& body, bool skipRecords = false, bool* ok = nullptr)
{
    RecordingParser parser;
    parser.Use(t);
    const bool result = parser.Walk(body.data(), static_cast<int>(body.size()), skipRecords);
    if (ok)
        *ok = result;
    return parser.log;
}

const PacketTemplate kIntString = Template(false, { Scalar(kTypeInt32, 21), Scalar(kTypeAnsiText, 10) });

}  // namespace

TEST(Walk, ReportsScalarsInTemplateOrder)
{
    EXPECT_EQ(Walk(kIntString, { 77, 0, 5, 0, 0, 0, 'A', 'B', 0 }),
              (Lines { "begin", "field 21=5", "field 10=AB", "end" }));
}

TEST(Walk, PresenceMaskSelectsScalars)
{
    PacketTemplate masked = kIntString;
    masked.mask = true;
    // 0x40 is 0100 0000: the first scalar is absent and the second present, so the text follows
    // the mask directly.
    EXPECT_EQ(Walk(masked, { 77, 0, 1, 0x40, 'A', 'B', 0 }), (Lines { "begin", "field 10=AB", "end" }));
    // A mask of length 0: every scalar is present.
    EXPECT_EQ(Walk(masked, { 77, 0, 0, 5, 0, 0, 0, 'A', 0 }), (Lines { "begin", "field 21=5", "field 10=A", "end" }));
    // A masked-out scalar takes no bytes.
    PacketTemplate three = Template(true, { Scalar(kTypeInt8, 1), Scalar(kTypeInt16, 2), Scalar(kTypeInt8, 3) });
    // 0xA0 is 1010 0000, which selects the first and third scalars, so 8 goes to field 3 although
    // field 2 lies between them.
    EXPECT_EQ(Walk(three, { 77, 0, 1, 0xA0, 9, 8 }), (Lines { "begin", "field 1=9", "field 3=8", "end" }));
    // Bits past a short mask read 0.
    std::vector<TemplateItem> many;
    for (int i = 0; i < 10; ++i)
        many.push_back(Scalar(kTypeInt8, i));
    // 0x01 is the bit of the eighth scalar, id 7. Ids 8 and 9 lie past the mask and are absent,
    // and the unread bytes 5 and 6 do not fail the walk.
    EXPECT_EQ(Walk(Template(true, many), { 77, 0, 1, 0x01, 4, 5, 6 }), (Lines { "begin", "field 7=4", "end" }));
}

TEST(Walk, ArraysAndRecordsInOrder)
{
    const PacketTemplate t = Template(false, {
        Scalar(kTypeInt8, 1),
        Array(kTypeArray, L"Bars", true, { { kTypeInt16, 5 }, { kTypeInt8, 6 }, { kTypeUtf16Text, 7 } }),
        Scalar(kTypeInt8, 2),
    });
    // Record 0 is 6 bytes: 2 for the number, 2 for the letter and 2 for the terminator. The final
    // 4 reaches field 2 only if every record is stepped over by its stated length, surplus
    // included.
    const Bytes body = {
        77, 0, 9,
        3, 0,           // three records
        1, 0xA0,        // fields 5 and 7
        6, 0, 1, 0, 'x', 0, 0, 0,        // record 0
        8, 0, 2, 0, 'y', 0, 0, 0, 0xEE, 0xEE,  // record 1 with a surplus the template does not know
        0, 0,           // record 2: empty
        4,
    };
    EXPECT_EQ(Walk(t, body), (Lines { "begin", "field 1=9", "array Bars 3", "records Bars", "record 0", " 5=1", " 7=x",
                                      "end 0", "record 1", " 5=2", " 7=y", "end 1", "record 2", "end 2",
                                      "array end Bars", "field 2=4", "end" }));
    // Skipping drops the lines of the single records but keeps those around them, and the scalar
    // after the array is still found.
    EXPECT_EQ(Walk(t, body, true), (Lines { "begin", "field 1=9", "array Bars 3", "records Bars", "array end Bars",
                                            "field 2=4", "end" }));
}

TEST(Walk, EmptyArraysAndBodies)
{
    const PacketTemplate t = Template(false, { Array(kTypeBigArray, L"A", true, { { kTypeInt8, 1 } }), Scalar(kTypeInt8, 2) });
    // The array has a mask in its template, yet with no records the body carries no mask byte: the
    // 3 belongs to field 2. The same holds for the count of -1 below.
    EXPECT_EQ(Walk(t, { 77, 0, 0, 0, 0, 0, 3 }), (Lines { "begin", "array A 0", "field 2=3", "end" }));
    EXPECT_EQ(Walk(t, { 77, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3 }), (Lines { "begin", "array A -1", "field 2=3", "end" }));
    EXPECT_EQ(Walk(kIntString, { 77, 0 }), (Lines { "begin", "end" }));
    // A type the grammar does not know ends the walk.
    EXPECT_EQ(Walk(Template(false, { Scalar(kTypeInt8, 1), Scalar(kTypeNone, 2), Scalar(kTypeInt8, 3) }), { 77, 0, 1, 2 }),
              (Lines { "begin", "field 1=1", "end" }));
}

TEST(Walk, BadBodiesNeverReadOutside)
{
    // The result and the lines are checked apart, because a damaged array still gives true and an
    // "end" line, while a bad mask or scalar gives false and no "end".
    struct Case {
        const char* what;
        PacketTemplate t;
        Bytes body;
        bool ok;
        Lines lines;
    };
    const PacketTemplate masked = Template(true, { Scalar(kTypeInt32, 1) });
    const PacketTemplate array = Template(false, { Array(kTypeArray, L"A", false, { { kTypeInt32, 1 }, { kTypeAnsiText, 2 } }) });
    // The forged count claims 65535 records with 2 bytes left, so not even the array line appears.
    // In the next case the text's terminator lies one byte past its 6-byte record, so the text is
    // not reported. In the last, one byte is left where record 1 needs two for its length, so
    // "array end" is missing.
    const Case cases[] = {
        { "too short for the mask", masked, { 77, 0 }, false, { "begin" } },
        { "mask past the body", masked, { 77, 0, 4, 0xFF }, false, { "begin" } },
        { "scalar past the body", kIntString, { 77, 0, 5, 0, 0 }, false, { "begin" } },
        { "text without terminator", kIntString, { 77, 0, 5, 0, 0, 0, 'A', 'B' }, false, { "begin", "field 21=5" } },
        { "forged count", array, { 77, 0, 0xFF, 0xFF, 0, 0 }, true, { "begin", "end" } },
        { "record field past its record", array, { 77, 0, 1, 0, 6, 0, 1, 0, 0, 0, 'a', 'b', 0 }, true,
          { "begin", "array A 1", "records A", "record 0", " 1=1", "end 0", "array end A", "end" } },
        { "record past the body", array, { 77, 0, 1, 0, 9, 0, 1, 0, 0, 0, 'a' }, true,
          { "begin", "array A 1", "records A", "record 0", " 1=1", "end 0", "array end A", "end" } },
        { "record length cut", array, { 77, 0, 2, 0, 1, 0, 9, 5 }, true,
          { "begin", "array A 2", "records A", "record 0", "end 0", "end" } },
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Walk(c.t, c.body, false, &ok), c.lines) << c.what;
        EXPECT_EQ(ok, c.ok) << c.what;
    }
}

TEST(Walk, ParserWithoutTemplateReadsNothing)
{
    RecordingParser parser;
    const std::uint8_t body[] = { 77, 0, 1 };
    // Without a template the walk fails before "begin", which is why the log stays empty.
    EXPECT_FALSE(parser.Walk(body, 3, false));
    EXPECT_EQ(parser.Parse(body, 3), 0);
    EXPECT_TRUE(parser.log.empty());
    EXPECT_FALSE(parser.Clone()->HasTemplate());
}

TEST(Walk, ParseReportsFailure)
{
    RecordingParser parser;
    parser.Use(kIntString);
    // This body ends after the whole number and before the text, which counts as a normal end; the
    // next one stops inside the number and fails.
    const std::uint8_t good[] = { 77, 0, 1, 0, 0, 0 };
    const std::uint8_t bad[] = { 77, 0, 1 };
    EXPECT_EQ(parser.Parse(good, sizeof(good)), 1);
    // Capture starts after the good body and must be closed by reading it back; the message is
    // compared byte for byte.
    testing::internal::CaptureStdout();
    EXPECT_EQ(parser.Parse(bad, sizeof(bad)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xE8\xA7\xA3\xE6\x9E\x90\xE9\x94\x99\xE8\xAF\xAF, TemplateID: 77\n");
}

TEST(Walk, WriterRoundTripsMaskedRecords)
{
    const PacketTemplate t = Template(true, {
        Scalar(kTypeInt32, 1), Scalar(kTypeAnsiText, 2), Scalar(kTypeDouble, 3),
        Array(kTypeBigArray, L"R", true, { { kTypeInt32, 10 }, { kTypeFloat, 11 }, { kTypeUtf16Text, 12 } }),
        Scalar(kTypeInt16, 4),
    });
    // Field 2 is never set and must come back as absent, not as an empty text.
    Veko::Sim::TemplateBodyWriter writer(t);
    writer.Set(1, std::int64_t { -7 });
    writer.Set(3, 2.5);
    // 65535 fills all 16 bits and is expected back as 65535, not -1.
    writer.Set(4, std::int64_t { 65535 });
    writer.AddRecord(L"R", { { 10, std::int64_t { 1 } }, { 12, std::u16string(u"ab") } });
    // The records share one mask. Field 12 is set only in the first, so the second must carry it
    // as an empty text, while field 11 is set in neither and disappears from both.
    writer.AddRecord(L"R", { { 10, std::int64_t { 2 } } });
    const Bytes body = writer.Build();
    EXPECT_EQ(Walk(t, body), (Lines { "begin", "field 1=-7", "field 3=2.500000", "array R 2", "records R", "record 0",
                                      " 10=1", " 12=ab", "end 0", "record 1", " 10=2", " 12=", "end 1", "array end R",
                                      "field 4=65535", "end" }));
}
