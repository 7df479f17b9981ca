// The walker against a plain model of the walk written from its rules: generated templates,
// masks and bodies (also cut short and with bytes changed), walked by parsers that take every
// operation and by parsers that leave some to the base, one parser per template for all of its
// bodies so that the kept steps of earlier masks are met again.
#include "../support/recording_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

using namespace Veko::QuoteCom;
using Veko::QuoteCom::Testing::FieldText;
using Veko::QuoteCom::Testing::Narrow;
using Veko::QuoteCom::Testing::RecordingParser;
using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Mask bits run from the top bit of each byte down: k = 9 reads byte 1 with a shift of 7 - 1 = 6,
// so it tests 0x40. The length test comes first, so a bit past the mask reads 0 and no byte
// outside it is touched.
bool Bit(const std::uint8_t* mask, std::size_t length, std::size_t k)
{
    return k / 8 < length && (mask[k / 8] >> (7 - k % 8)) & 1;
}

// Sizes come from DynPackageParser itself, so the model restates the order, masks and bounds of a
// walk, not the size of a field. An empty result means different things to the callers: a scalar
// fails the walk, a record field only ends its record.
std::optional<std::size_t> Size(int type, const std::uint8_t* at, std::size_t room)
{
    return DynPackageParser::FieldSize(type, at, at + room);
}

// The walk as its rules say, one step at a time.
class Model {
public:
    explicit Model(const PacketTemplate& t) : m_t(t) { }

    // On false the log keeps the lines written so far and has no "end", so a failing walk is
    // compared by what it reported before it stopped.
    bool Walk(const Bytes& body, Lines& log)
    {
        const std::size_t length = body.size();
        const std::uint8_t* b = body.data();
        log.push_back("begin");
        // The first two bytes are skipped unread; the generator puts the template id there.
        std::size_t position = 2;
        std::size_t maskLength = 0;
        if (m_t.mask) {
            if (length < 3)
                return false;
            maskLength = b[2];
            position = 3 + maskLength;
            // A mask that ends exactly at the end of the body is accepted, and the loop below then
            // stops at once. With body 77, 0, 4, 0xFF the position would be 7 in a body of 4, so
            // the walk fails.
            if (maskLength > 0 && position > length)
                return false;
        }
        std::size_t k = 0;
        for (const TemplateItem& item : m_t.items) {
            // Running out of body between two items is a normal end. Only a scalar that has begun
            // and does not fit makes the walk fail.
            if (position >= length)
                break;
            if (item.IsArray()) {
                // The result is dropped on purpose: a broken array does not fail the walk, and the
                // next item reads from wherever the array left the position. An array also leaves
                // k alone, because only scalars own bits in this mask.
                WalkArray(item, b, length, position, log);
                continue;
            }
            if (item.type == kTypeNone)
                break;
            // A length of 0 stands both for a template without a mask and for an empty mask in the
            // body; either way every scalar is present.
            if (maskLength == 0 || Bit(b + 3, maskLength, k)) {
                const auto size = Size(item.type, b + position, length - position);
                if (!size)
                    return false;
                log.push_back("field " + std::to_string(item.id) + "=" + FieldText(b + position, item.type));
                position += *size;
            }
            // Absent scalars count too, since the bit belongs to the item's place in the template
            // and not to the values found.
            ++k;
        }
        log.push_back("end");
        return true;
    }

private:
    static bool WalkArray(const TemplateItem& item, const std::uint8_t* b, std::size_t length, std::size_t& position,
                          Lines& log)
    {
        const std::size_t countBytes = item.type == kTypeArray ? 2 : 4;
        // The first test keeps the unsigned subtraction from wrapping round to a huge room.
        if (position > length || length - position < countBytes)
            return false;
        long long count = 0;
        // The short count is unsigned and the long one signed: bytes of 0xFF give 65535 in the
        // first case and -1 in the second. The copy avoids a read through an unaligned pointer.
        if (countBytes == 2) {
            count = b[position] | b[position + 1] << 8;
        } else {
            std::int32_t n;
            std::memcpy(&n, b + position, 4);
            count = n;
        }
        position += countBytes;
        // Each record needs at least its two length bytes, so 65535 records with 2 bytes left
        // (room for 1) are refused before any array line. The cast keeps the comparison signed;
        // otherwise -1 would look like a huge count instead of passing on to the test for empty
        // arrays.
        if (count > static_cast<long long>((length - position) / 2))
            return false;
        const std::string name = Narrow(item.name);
        log.push_back("array " + name + " " + std::to_string(count));
        // An array with no records has no mask byte either, so the position already stands at the
        // next item.
        if (count <= 0)
            return true;
        std::size_t maskLength = 0;
        const std::uint8_t* mask = nullptr;
        if (item.mask) {
            if (position >= length)
                return false;
            // One mask serves all records of the array. If it does not fit, the position stays on
            // its length byte and the array line has already been logged without a "records" line.
            maskLength = b[position];
            if (length - position - 1 < maskLength)
                return false;
            mask = b + position + 1;
            position += 1 + maskLength;
        }
        log.push_back("records " + name);
        for (long long r = 0; r < count; ++r) {
            // The step over the previous record may have gone past the body, so this is checked
            // again before each length is read.
            if (position > length || length - position < 2)
                return false;
            const std::size_t L = b[position] | b[position + 1] << 8;
            position += 2;
            log.push_back("record " + std::to_string(r));
            // L is what the record claims and room is what the body still holds: a claim of 9 with
            // 5 bytes left gives a room of 5. Fields are measured against room, so none is read
            // past the body or past its own record.
            const std::size_t room = std::min(L, length - position);
            std::size_t g = 0;
            for (std::size_t j = 0; j < item.fields.size() && g < L; ++j) {
                const TemplateField& field = item.fields[j];
                if (field.type == kTypeNone)
                    break;
                if (maskLength > 0 && !Bit(mask, maskLength, j))
                    continue;
                const auto size = Size(field.type, b + position + g, room - g);
                // A field that does not fit costs only the rest of this record; its end line and
                // the records after it still follow.
                if (!size)
                    break;
                log.push_back(" " + std::to_string(field.id) + "=" + FieldText(b + position + g, field.type));
                g += *size;
            }
            // The step is the claimed length and not the g bytes used, which skips surplus bytes
            // the template does not describe. It may leave the position past the body; the checks
            // before the next record and the next item catch that.
            position += L;
            log.push_back("end " + std::to_string(r));
        }
        log.push_back("array end " + name);
        return true;
    }

    // A copy, so the model does not depend on the life of the caller's template.
    PacketTemplate m_t;
};

// Parsers that leave every record operation, or the record bounds, to the base.
class ScalarsParser : public DynPackageParser {
public:
    int GetTemplateID() const override { return 77; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<ScalarsParser>(); }
    // The text must match the model's line exactly, as the logs are compared as strings.
    void OnField(int id, const void* value, int type) override
    {
        log.push_back("field " + std::to_string(id) + "=" + FieldText(value, type));
    }
    Lines log;
};

class FieldsParser : public ScalarsParser {
public:
    // Needed again here, because the inherited one would return a ScalarsParser that drops record
    // fields.
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<FieldsParser>(); }
    void OnRecordField(int, const std::wstring&, int id, const void* value, int type) override
    {
        log.push_back(" " + std::to_string(id) + "=" + FieldText(value, type));
    }
};

// The lines a parser that takes only some operations sees.
Lines Only(const Lines& all, bool recordFields)
{
    Lines out;
    // rfind with start 0 is a test for a prefix. Record fields are the lines that begin with a
    // blank, so "record 0" and "records A1" are left out in both cases.
    for (const std::string& line : all)
        if (line.rfind("field ", 0) == 0 || (recordFields && line.rfind(" ", 0) == 0))
            out.push_back(line);
    return out;
}

int FieldType(std::mt19937& random)
{
    static const int types[] = { kTypeInt8, kTypeInt16, kTypeInt32, kTypeFloat, kTypeDouble,
                                 kTypeInt32, kTypeInt32, kTypeAnsiText, kTypeUtf16Text };
    // One draw in 40 gives the type that ends a walk or a record early; three of the nine table
    // entries are kTypeInt32, which makes it the commonest.
    return random() % 40 == 0 ? kTypeNone : types[random() % std::size(types)];
}

PacketTemplate RandomTemplate(std::mt19937& random)
{
    PacketTemplate t;
    t.id = 77;
    t.mask = random() % 3 != 0;
    // Up to 14 items, so some templates have more than 8 scalars and need a second mask byte.
    const int items = 1 + static_cast<int>(random() % 14);
    for (int i = 0; i < items; ++i) {
        TemplateItem item;
        if (random() % 5 == 0) {
            item.type = random() % 2 ? kTypeArray : kTypeBigArray;
            item.name = L"A" + std::to_wstring(i);
            item.mask = random() % 2 == 0;
            const int fields = 1 + static_cast<int>(random() % 5);
            // Mostly fields of fixed size, the layout the quick route takes.
            const bool fixed = random() % 2 == 0;
            for (int f = 0; f < fields; ++f) {
                // The factor is 0 or 1, so the sum is exactly kTypeInt32 or exactly kTypeDouble.
                // Ids are built to stay apart: field 1 of item 2 gets 301, while scalars stay at
                // 14 or below.
                const int type = fixed ? kTypeInt32 + static_cast<int>(random() % 2) * (kTypeDouble - kTypeInt32)
                                       : FieldType(random);
                item.fields.push_back({ L"", type, 100 * (i + 1) + f, L"" });
            }
        } else {
            item.type = FieldType(random);
            item.id = i + 1;
        }
        t.items.push_back(item);
    }
    return t;
}

void AppendField(Bytes& out, int type, std::mt19937& random)
{
    // Every text byte is a letter, so no unit is zero before the terminator. Two units of
    // kTypeUtf16Text make 4 letter bytes and 2 zero bytes.
    const auto text = [&](std::size_t unit) {
        const std::size_t n = random() % 4;
        for (std::size_t i = 0; i < n * unit; ++i) out.push_back(static_cast<std::uint8_t>('a' + random() % 26));
        out.insert(out.end(), unit, 0);
    };
    switch (type) {
    case kTypeAnsiText: text(1); break;
    case kTypeUtf16Text: text(2); break;
    default: {
        const std::size_t n = type == kTypeInt8 ? 1 : type == kTypeInt16 ? 2 : type == kTypeDouble ? 8 : 4;
        for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(random()));
    }
    }
}

Bytes Mask(std::size_t bits, std::mt19937& random, std::size_t& length)
{
    // Mostly whole masks with most bits set; now and then none, a short one or a longer one.
    length = random() % 6 == 0 ? 0 : (bits + 7) / 8 + (random() % 5 == 0 ? random() % 3 : 0);
    // The test for 0 stops the unsigned length from wrapping. Shortening a one-byte mask gives
    // length 0, which turns its meaning round: every field is then present.
    if (length > 0 && random() % 6 == 0) length -= 1;
    Bytes mask(length);
    for (auto& byte : mask) byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0xFF);
    return mask;
}

// A body that mostly follows the template, with record lengths now and then off.
Bytes RandomBody(const PacketTemplate& t, std::mt19937& random)
{
    Bytes out { 77, 0 };
    std::size_t scalars = 0;
    for (const TemplateItem& item : t.items) scalars += item.IsArray() ? 0 : 1;
    std::size_t maskLength = 0;
    const Bytes mask = t.mask ? Mask(scalars, random, maskLength) : Bytes();
    if (t.mask) {
        out.push_back(static_cast<std::uint8_t>(maskLength));
        out.insert(out.end(), mask.begin(), mask.end());
    }
    std::size_t k = 0;
    for (const TemplateItem& item : t.items) {
        if (!item.IsArray()) {
            // The walk stops at this type, so bytes for later items would never be matched to
            // them.
            if (item.type == kTypeNone) break;
            if (!t.mask || maskLength == 0 || Bit(mask.data(), maskLength, k)) AppendField(out, item.type, random);
            ++k;
            continue;
        }
        const int count = static_cast<int>(random() % 5);
        // Counts run from 0 to 4 and fit the low byte; large and negative ones arise only when a
        // body is changed later.
        for (int i = 0; i < (item.type == kTypeArray ? 2 : 4); ++i) out.push_back(i == 0 ? static_cast<std::uint8_t>(count) : 0);
        if (count == 0) continue;
        std::size_t recordMaskLength = 0;
        const Bytes recordMask = item.mask ? Mask(item.fields.size(), random, recordMaskLength) : Bytes();
        if (item.mask) {
            out.push_back(static_cast<std::uint8_t>(recordMaskLength));
            out.insert(out.end(), recordMask.begin(), recordMask.end());
        }
        for (int r = 0; r < count; ++r) {
            Bytes record;
            for (std::size_t j = 0; j < item.fields.size(); ++j) {
                if (item.fields[j].type == kTypeNone) break;
                if (recordMaskLength == 0 || Bit(recordMask.data(), recordMaskLength, j))
                    AppendField(record, item.fields[j].type, random);
            }
            // The resized record still gets a matching length, so 12 bytes become 6, or 13 to 18
            // with zeros at the end. Only the larger claim below makes a record reach into the
            // bytes that follow it.
            if (random() % 5 == 0) record.resize(random() % 2 ? record.size() / 2 : record.size() + 1 + random() % 6);
            std::size_t claimed = record.size();
            if (random() % 12 == 0) claimed += 1 + random() % 20;
            out.push_back(static_cast<std::uint8_t>(claimed));
            out.push_back(static_cast<std::uint8_t>(claimed >> 8));
            out.insert(out.end(), record.begin(), record.end());
        }
    }
    return out;
}

}  // namespace

TEST(WalkModel, EveryParserSeesWhatTheRulesGiveForGeneratedBodiesCutAndChanged)
{
    // The fixed seed makes every run generate the same cases. Adding or removing a single draw in
    // a helper shifts all cases after it.
    std::mt19937 random(109);
    int walks = 0;
    for (int templates = 0; templates < 150; ++templates) {
        const PacketTemplate t = RandomTemplate(random);
        Model model(t);
        RecordingParser all;
        FieldsParser fields;
        ScalarsParser scalars;
        all.Use(t);
        fields.SetTemplate(t);
        fields.BuildTables();
        scalars.SetTemplate(t);
        scalars.BuildTables();
        for (int bodies = 0; bodies < 12; ++bodies) {
            const Bytes whole = RandomBody(t, random);
            std::vector<Bytes> variants { whole };
            // A cut keeps the two id bytes and is shorter than the whole: 10 bytes give 2 to 9.
            // The size test also prevents a remainder by 0.
            for (int cut = 0; cut < 3 && whole.size() > 2; ++cut)
                variants.emplace_back(whole.begin(), whole.begin() + 2 + static_cast<std::ptrdiff_t>(random() % (whole.size() - 2)));
            for (int changed = 0; changed < 3 && whole.size() > 2; ++changed) {
                Bytes bytes = whole;
                bytes[2 + random() % (bytes.size() - 2)] = static_cast<std::uint8_t>(random());
                variants.push_back(bytes);
            }
            for (const Bytes& body : variants) {
                SCOPED_TRACE("template " + std::to_string(templates) + ", body " + std::to_string(bodies) + " of " +
                             std::to_string(body.size()) + " bytes");
                Lines expected;
                const bool expectedOk = model.Walk(body, expected);
                // The parsers live on from body to body, so their logs must be emptied before each
                // walk.
                all.log.clear();
                fields.log.clear();
                scalars.log.clear();
                const int length = static_cast<int>(body.size());
                // A mismatch ends the test at once, with the trace naming the template and body.
                ASSERT_EQ(all.Walk(body.data(), length, false), expectedOk);
                ASSERT_EQ(all.log, expected);
                ASSERT_EQ(fields.Walk(body.data(), length, false), expectedOk);
                ASSERT_EQ(fields.log, Only(expected, true));
                ASSERT_EQ(scalars.Walk(body.data(), length, false), expectedOk);
                ASSERT_EQ(scalars.log, Only(expected, false));
                ++walks;
            }
        }
    }
    // 150 templates with 12 bodies of up to 7 variants give at most 12600 walks. Bodies of only
    // two bytes yield one variant, so a generator that made too many of those would fail here.
    EXPECT_GT(walks, 10000);
}
