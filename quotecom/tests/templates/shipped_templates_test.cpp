/*
 * Holds the shipped template file to what the parsers rely on: which templates exist, which fields
 * lead them, which are masked and what type a field has on the wire. The round trip then fills
 * each template with sample values, compresses and decompresses the body, and compares the walk's
 * log with one built alongside. All tests read the same store, loaded once, and do not change it.
 */
#include "../support/recording_parser.h"
#include "../support/shipped_templates.h"

#include "quotecom/lzw_decoder.h"
#include "simcodec/lzw_encoder.h"
#include "simcodec/template_body_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

// Its own namespace: the folder's tests are compiled together in batches.
namespace shipped_templates_test {

using namespace Veko::QuoteCom;
using Veko::QuoteCom::Testing::RecordingParser;

namespace {

const TemplateParser& Shipped()
{
    return quotetest::ShippedTemplates();
}

// A value for a field, distinct per id and record, and the text the walk reports for it.
std::pair<Veko::Sim::FieldValue, std::string> Sample(int type, int id, int record)
{
    // Records differ by steps of 3: id 10 gives 10 for a plain field, 13 for the first record and
    // 16 for the second.
    const int n = id + 3 * record;
    switch (type) {
    case kTypeAnsiText: return { std::string("t") + std::to_string(n), "t" + std::to_string(n) };
    // One letter follows the "u", chosen by the remainder: n of 29 gives remainder 3 and so "ud".
    case kTypeUtf16Text: return { u"u" + std::u16string(1, static_cast<char16_t>(u'a' + n % 26)), "u" + std::string(1, static_cast<char>('a' + n % 26)) };
    case kTypeInt8: return { std::int64_t { n % 256 }, std::to_string(n % 256) };
    case kTypeInt16: return { std::int64_t { n % 65536 }, std::to_string(n % 65536) };
    // Negative, so that a lost sign shows: n of 13 gives -13000.
    case kTypeInt32: return { std::int64_t { -n * 1000 }, std::to_string(-n * 1000) };
    // Halves and quarters of such small numbers are exact in binary, so the text compares equal
    // without a tolerance.
    case kTypeFloat: return { n + 0.5, std::to_string(static_cast<float>(n + 0.5)) };
    default: return { n + 0.25, std::to_string(n + 0.25) };
    }
}

// Gives the position among the items, or -1 if the id is absent. Arrays are passed over because
// they go by name, and an id inside an array is not searched.
int IndexOf(const PacketTemplate& t, int id)
{
    for (std::size_t i = 0; i < t.items.size(); ++i)
        if (!t.items[i].IsArray() && t.items[i].id == id)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(ShippedTemplates, HoldsEveryTemplateOfTheParsers)
{
    const TemplateParser& parser = Shipped();
    // Seventeen ids are looked up here, and the size check at the end expects 17, so an additional
    // template fails the test as well as a missing one.
    for (int id : { 1, 2, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 23, 24, 103 }) {
        const PacketTemplate* t = parser.Find(id);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(t->id, id);
        for (const TemplateItem& item : t->items) {
            // The walk ends at an item without a type, so a tag the parser does not know would cut
            // off the fields after it.
            EXPECT_NE(item.type, kTypeNone) << id;
            for (const TemplateField& f : item.fields)
                EXPECT_NE(f.type, kTypeNone) << id;
        }
        // Apart from 15 and 17, the templates start with fields 10 and 11, in that order and at
        // the very front.
        if (id != 15 && id != 17) {
            EXPECT_EQ(IndexOf(*t, 10), 0) << id;
            EXPECT_EQ(IndexOf(*t, 11), 1) << id;
        }
        const bool masked = id == 10 || id == 16 || id == 17 || id == 20;
        EXPECT_EQ(t->mask, masked) << id;
    }
    EXPECT_EQ(parser.Size(), 17u);
}

TEST(ShippedTemplates, WireTypesTheParsersRead)
{
    const TemplateParser& parser = Shipped();
    // Looks through plain fields and array fields in template order and returns the first type
    // found, or -1, which matches no expected type. The template id must exist, since the result
    // of Find is used directly.
    auto typeOf = [&](int templateId, int fieldId) {
        for (const TemplateItem& item : parser.Find(templateId)->items) {
            if (!item.IsArray() && item.id == fieldId)
                return item.type;
            for (const TemplateField& f : item.fields)
                if (f.id == fieldId)
                    return f.type;
        }
        return -1;
    };
    const struct { int templateId, fieldId, type; } cases[] = {
        { 10, 11, kTypeInt16 }, { 10, 35, kTypeDouble }, { 10, 41, kTypeInt32 }, { 10, 45, kTypeInt8 }, { 10, 48, kTypeFloat },
        { 13, 46, kTypeInt8 }, { 13, 54, kTypeInt32 }, { 13, 6001, kTypeInt16 }, { 11, 20, kTypeInt32 },
        { 11, 25, kTypeDouble }, { 11, 6005, kTypeFloat }, { 12, 53, kTypeInt32 }, { 12, 59, kTypeInt32 },
        { 12, 45, kTypeInt8 }, { 14, 1004, kTypeInt32 }, { 14, 1011, kTypeInt32 }, { 15, 3, kTypeUtf16Text },
        { 15, 100, kTypeInt16 }, { 15, 102, kTypeInt8 }, { 16, 6017, kTypeDouble }, { 17, 80, kTypeInt8 },
        { 20, 35, kTypeDouble }, { 20, 1100, kTypeInt32 }, { 20, 1101, kTypeDouble }, { 20, 1123, kTypeDouble },
        { 23, 100, kTypeInt16 }, { 24, 66, kTypeDouble }, { 24, 69, kTypeDouble }, { 103, 2004, kTypeAnsiText },
        { 103, 2005, kTypeInt32 }, { 19, 8019, kTypeDouble }, { 4, 8001, kTypeInt32 }, { 5, 3001, kTypeAnsiText },
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeOf(c.templateId, c.fieldId), c.type) << c.templateId << "/" << c.fieldId;
}

TEST(ShippedTemplates, WriterAndWalkRoundTripEveryTemplate)
{
    const TemplateParser& parser = Shipped();
    // One encoder and one decoder serve all templates in turn, so nothing left over from one body
    // may disturb the next.
    Veko::Sim::LzwEncoder encoder;
    auto decoder = std::make_unique<LzwDecoder>();
    for (int id : { 1, 2, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 23, 24, 103 }) {
        const PacketTemplate& t = *parser.Find(id);
        Veko::Sim::TemplateBodyWriter writer(t);
        // The expected log grows in template order while the writer is filled, since the walk
        // reports items in that order.
        std::vector<std::string> expected { "begin" };
        for (const TemplateItem& item : t.items) {
            if (!item.IsArray()) {
                auto [value, text] = Sample(item.type, item.id, 0);
                writer.Set(item.id, value);
                expected.push_back("field " + std::to_string(item.id) + "=" + text);
                continue;
            }
            const std::string name(item.name.begin(), item.name.end());
            // The walk announces an array with its record count before the records, and both
            // records are added below.
            expected.push_back("array " + name + " 2");
            expected.push_back("records " + name);
            for (int r = 0; r < 2; ++r) {
                Veko::Sim::FieldValues record;
                expected.push_back("record " + std::to_string(r));
                for (const TemplateField& f : item.fields) {
                    // Samples count records from 1, so that a record's values differ from those of
                    // a plain field with the same id; the log counts from 0.
                    auto [value, text] = Sample(f.type, f.id, r + 1);
                    record[f.id] = value;
                    expected.push_back(" " + std::to_string(f.id) + "=" + text);
                }
                expected.push_back("end " + std::to_string(r));
                writer.AddRecord(item.name, record);
            }
            expected.push_back("array end " + name);
        }
        expected.push_back("end");

        // Through the wire's compression as the simulator sends it.
        const auto stream = encoder.Compress(writer.Build().data(), writer.Build().size());
        // More room than the bodies need; the decoder reports the real length, and the buffer is
        // cut to it before comparing.
        std::vector<std::uint8_t> body(8192);
        std::size_t length = 0;
        ASSERT_EQ(decoder->Decompress(stream.data(), stream.size(), body.data(), body.size(), &length), 0) << id;
        body.resize(length);
        // Checked before the walk, so that a fault in the compression is not taken for one in the
        // template.
        ASSERT_EQ(body, writer.Build()) << id;

        RecordingParser walker;
        walker.Use(t);
        EXPECT_TRUE(walker.Walk(body.data(), static_cast<int>(body.size()), false)) << id;
        EXPECT_EQ(walker.log, expected) << id;
    }
}

TEST(ShippedTemplates, EightByteIntegersTravelInDoubleElements)
{
    const PacketTemplate& t = *Shipped().Find(24);
    Veko::Sim::TemplateBodyWriter writer(t);
    writer.Set(10, std::string("rb2405"));
    writer.Set(11, std::int64_t { 2000 });
    // 5000000000 does not fit in 32 bits, so a path that narrows the value on its way would fail
    // the test.
    writer.AddRecord(L"PriceVolume", { { 29, std::int64_t { 3500 } }, { 66, std::int64_t { 5000000000LL } } });
    const auto body = writer.Build();

    // Picks one value out of the walk. Field 66 is declared as double, but the eight bytes hold an
    // integer, so they are copied as they are; reading them as a double and converting would give
    // another number.
    struct Reader : RecordingParser {
        void OnRecordField(int, const std::wstring&, int id, const void* value, int type) override
        {
            if (id == 66 && type == kTypeDouble)
                std::memcpy(&big, value, 8);
        }
        // Starts at zero, so the test also fails if the field is never reported.
        std::int64_t big { 0 };
    } reader;
    reader.Use(t);
    ASSERT_TRUE(reader.Walk(body.data(), static_cast<int>(body.size()), false));
    EXPECT_EQ(reader.big, 5000000000LL);
}

}  // namespace shipped_templates_test
