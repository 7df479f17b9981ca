// Short fuzz runs inside the test suite: random and mutated inputs for the decoder, the
// walk and the template loader. Inputs sit in exactly sized heap blocks, so a sanitizer
// build catches any read past them; the walk's field pointers are also checked here.
#include "quotecom/dyn_package_parser.h"
#include "quotecom/lzw_decoder.h"
#include "quotecom/template_parser.h"
#include "simcodec/lzw_encoder.h"
#include "simcodec/template_body_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

using namespace Veko::QuoteCom;

namespace {

// VEKO_FUZZ_SCALE multiplies the rounds for a longer run by hand.
int Rounds(int base)
{
    // Unset, zero, negative and non-numeric values all give a factor of 1, since atoi turns text
    // without leading digits into 0. The fuzz loops therefore always run at least their base
    // number of rounds.
    const char* scale = std::getenv("VEKO_FUZZ_SCALE");
    const int factor = scale ? std::atoi(scale) : 1;
    return base * (factor > 0 ? factor : 1);
}

// A vector may own more memory than its size, which would hide a read just past the end, so the
// bytes are copied to a block of their own. Empty input gets one zeroed byte.
std::unique_ptr<std::uint8_t[]> Exact(const std::vector<std::uint8_t>& bytes)
{
    auto block = std::make_unique<std::uint8_t[]>(bytes.size() ? bytes.size() : 1);
    std::copy(bytes.begin(), bytes.end(), block.get());
    return block;
}

// Makes one to four edits: flip a bit, overwrite a byte, cut the tail off, or insert a byte. The
// position is always below the size, so an insertion never appends. A cut at 0 empties the vector,
// and the loop condition must stop there because the next modulo would divide by zero.
void Mutate(std::vector<std::uint8_t>& bytes, std::mt19937& random)
{
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 4) {
        case 0: bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
        case 1: bytes[at] = static_cast<std::uint8_t>(random()); break;
        case 2: bytes.resize(at); break;
        default: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random())); break;
        }
    }
}

// Tests each pointer the walk hands out against the body given to Run. The ASSERT macros return
// only from Check, so after a failure the walk itself continues and may report more.
class BoundsCheckingParser : public DynPackageParser {
public:
    int GetTemplateID() const override { return 0; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<BoundsCheckingParser>(); }
    void OnField(int, const void* value, int type) override { Check(value, type, m_end); }
    void OnRecordBegin(int, const std::wstring&) override { ++records; }
    void OnRecordField(int, const std::wstring&, int, const void* value, int type) override { Check(value, type, m_end); }

    // The bounds must be set before Walk starts, because the field hooks compare against them
    // while it runs.
    void Run(const std::uint8_t* body, int length, bool skip)
    {
        m_begin = body;
        m_end = body + length;
        Walk(body, length, skip);
    }

    // Counts over the parser's whole life and is not reset by Run, so the test makes a new parser
    // for each round.
    long records { 0 };

private:
    // A pointer equal to end passes the range test; FieldSize then has to accept the type with the
    // bytes that remain.
    void Check(const void* value, int type, const std::uint8_t* end)
    {
        const auto* p = static_cast<const std::uint8_t*>(value);
        ASSERT_GE(p, m_begin);
        ASSERT_LE(p, end);
        ASSERT_TRUE(FieldSize(type, p, end).has_value());
    }

    const std::uint8_t* m_begin { nullptr };
    const std::uint8_t* m_end { nullptr };
};

// The decoding steps as plainly as they can be written (whole-dictionary clears, strings
// built back to front), to check the decoder's shortcuts against.
class ReferenceDecoder {
public:
    // Returns 0 on success, 203 for a wrong or short magic, 201 when a string does not fit, and
    // 206 for an unusable code or a full dictionary. The length is written only on success, while
    // bytes decoded before an error stay in the output; the test compares both.
    int Decompress(const std::vector<std::uint8_t>& in, std::uint8_t* out, std::size_t capacity, std::size_t* length)
    {
        if (in.size() < 5 || std::memcmp(in.data(), "WMC15", 5) != 0)
            return 203;
        m_in = &in;
        m_position = 5;
        m_bit = 0;
        std::size_t o = 0;
        auto finish = [&] { *length = o; return 0; };
        if (in.size() <= 5)
            return finish();
        std::uint32_t previous = 0, next = 259;
        int width = 9;
        std::uint8_t previousFirst = 0;
        bool newSection = true;
        for (;;) {
            // The first code of a section is read at 9 bits and adds no entry, as there is no
            // previous string to extend. It is not limited to literals: 300 writes its low byte
            // 44, while previous keeps 300.
            if (newSection) {
                m_dictionary.assign(35072, { 0, 0 });
                width = 9;
                next = 259;
                const long first = Read(9);
                if (first < 0 || first == 256)
                    return finish();
                if (o >= capacity)
                    return 201;
                out[o++] = static_cast<std::uint8_t>(first);
                previous = static_cast<std::uint32_t>(first);
                previousFirst = static_cast<std::uint8_t>(first);
                newSection = false;
            }
            // At most 7 unread bits can remain in the current byte here, fewer than the narrowest
            // code, so stopping loses nothing.
            if (m_position >= in.size())
                return finish();
            const long read = Read(width);
            if (read < 0 || read == 256)
                return finish();
            const auto code = static_cast<std::uint32_t>(read);
            if (code == 258) {
                if (m_position >= in.size())
                    return finish();
                newSection = true;
                continue;
            }
            // Widths grow only through this code, one bit at a time up to 16, and not from the
            // number of entries. It leaves the previous string as it was.
            if (code == 257) {
                if (width >= 16)
                    return 206;
                ++width;
                continue;
            }
            std::vector<std::uint8_t> text;  // back to front
            std::uint32_t k = code;
            // A code not yet defined stands for the previous string plus that string's first byte.
            // After 65, code 259 equals next, so text becomes A, A and the output grows from "A"
            // to "AAA".
            if (code >= next) {
                text.push_back(previousFirst);
                k = previous;
            }
            // Undefined codes are stored in previous unchecked, so k can reach 65535 and must be
            // bounded before it indexes the dictionary.
            if (k >= 35023)
                return 206;
            while (k > 255) {
                text.push_back(static_cast<std::uint8_t>(m_dictionary[k].second));
                // This limit also ends chains that loop. With codes 65, 260, 66, 260, the third
                // creates entry 260 with prefix 260, and the fourth would follow it forever.
                if (text.size() >= 35023)
                    return 206;
                k = m_dictionary[k].first;
                if (k > 0x7FFF)
                    return 206;
            }
            text.push_back(static_cast<std::uint8_t>(k));
            // Checked for the whole string before any byte is written, so a string that does not
            // fit leaves no partial output.
            if (text.size() > capacity - o)
                return 201;
            for (auto it = text.rbegin(); it != text.rend(); ++it)
                out[o++] = *it;
            // The string is already in the output when a full dictionary is reported, so the order
            // of these steps shows in the compared buffers.
            if (next >= 35072)
                return 206;
            // Since text is back to front, its last element is the string's first byte, which
            // completes the entry begun by the previous code.
            m_dictionary[next++] = { previous, text.back() };
            previous = code;
            previousFirst = text.back();
        }
    }

private:
    // Bit by bit, -1 past the input.
    long Read(int width)
    {
        long code = 0;
        for (int i = 0; i < width; ++i) {
            if (m_bit == 0) {
                if (m_position >= m_in->size())
                    return -1;
                m_current = (*m_in)[m_position++];
                m_bit = 8;
            }
            code = (code << 1) | ((m_current >> --m_bit) & 1);
        }
        return code;
    }

    const std::vector<std::uint8_t>* m_in { nullptr };
    std::size_t m_position { 5 };
    std::uint8_t m_current { 0 };
    int m_bit { 0 };
    // Each entry holds the prefix code and the byte that follows it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_dictionary;
};

// Gives zero to seven items with zero to four fields each. Ids equal the item's index, which also
// keeps the names distinct.
PacketTemplate RandomTemplate(std::mt19937& random)
{
    PacketTemplate t;
    t.mask = random() % 2;
    const int items = static_cast<int>(random() % 8);
    for (int i = 0; i < items; ++i) {
        TemplateItem item;
        item.type = static_cast<int>(random() % 10);
        item.id = i;
        item.name = L"a" + std::to_wstring(i);
        item.mask = random() % 2;
        for (int f = 0, n = static_cast<int>(random() % 5); f < n; ++f)
            item.fields.push_back({ L"", static_cast<int>(1 + random() % 7), f, L"" });
        t.items.push_back(item);
    }
    return t;
}

}  // namespace

// One decoder serves all rounds, so state left behind by a failed stream would show up in the
// next. The fixed seed makes the printed round number enough to find a failing input again.
TEST(Fuzz, DecompressNeverOverrunsAndFollowsTheSteps)
{
    std::mt19937 random(11);
    auto decoder = std::make_unique<LzwDecoder>();
    ReferenceDecoder reference;
    Veko::Sim::LzwEncoder encoder;
    for (int round = 0; round < Rounds(3000); ++round) {
        std::vector<std::uint8_t> stream;
        if (round % 2 == 0) {
            std::vector<std::uint8_t> plain(random() % 3000);
            const unsigned alphabet = 1 + random() % 255;
            for (auto& b : plain)
                b = static_cast<std::uint8_t>(random() % alphabet);
            stream = encoder.Compress(plain.data(), plain.size());
            Mutate(stream, random);
        } else {
            // A correct magic gets random bytes past the first check and into the code loop.
            stream = { 'W', 'M', 'C', '1', '5' };
            for (std::size_t n = random() % 400; n > 0; --n)
                stream.push_back(static_cast<std::uint8_t>(random()));
        }
        const auto input = Exact(stream);
        const std::size_t capacity = random() % 9000;
        auto output = std::make_unique<std::uint8_t[]>(capacity ? capacity : 1);
        std::size_t length = capacity + 1;
        // Both buffers start with the same filler and are compared over the full capacity, so a
        // stray write beyond the reported length is found as well.
        std::fill(output.get(), output.get() + capacity, 0xA5);
        const int result = decoder->Decompress(input.get(), stream.size(), output.get(), capacity, &length);
        ASSERT_TRUE(result == 0 || result == 201 || result == 203 || result == 206) << result;
        if (result == 0) {
            ASSERT_LE(length, capacity);
        }

        std::vector<std::uint8_t> expected(capacity, 0xA5);
        std::size_t expectedLength = capacity + 1;
        ASSERT_EQ(result, reference.Decompress(stream, expected.data(), capacity, &expectedLength)) << round;
        ASSERT_EQ(length, expectedLength) << round;
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), output.get())) << round;
    }
}

// Half the bodies are built from the template and then mutated, the rest are random bytes.
// Skipping goes by every third round, so both kinds are walked with and without it.
TEST(Fuzz, WalkNeverReadsOutsideBody)
{
    std::mt19937 random(12);
    for (int round = 0; round < Rounds(4000); ++round) {
        const PacketTemplate t = RandomTemplate(random);
        std::vector<std::uint8_t> body;
        if (round % 2 == 0) {
            Veko::Sim::TemplateBodyWriter writer(t);
            for (const TemplateItem& item : t.items) {
                if (!item.IsArray()) {
                    writer.Set(item.id, std::int64_t { static_cast<std::int64_t>(random()) });
                    continue;
                }
                for (std::size_t r = random() % 4; r > 0; --r)
                    writer.AddRecord(item.name, { { 0, std::string("x") }, { 1, std::int64_t { 5 } } });
            }
            body = writer.Build();
            Mutate(body, random);
        } else {
            for (std::size_t n = random() % 64; n > 0; --n)
                body.push_back(static_cast<std::uint8_t>(random() % 4 == 0 ? 0xFF : random()));
        }
        const auto block = Exact(body);
        BoundsCheckingParser parser;
        parser.SetTemplate(t);
        parser.BuildTables();
        parser.Run(block.get(), static_cast<int>(body.size()), round % 3 == 0);
        // Bounds the records by the body's bytes, so a damaged count cannot yield endless records;
        // an empty body must yield none.
        ASSERT_LE(parser.records, static_cast<long>(body.size()));
    }
}

TEST(Fuzz, TemplateLoaderSurvivesMutatedFiles)
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    std::ifstream in(std::string(stage ? stage : ".") + "/Cfg/vktransclnt.xml", std::ios::binary);
    const std::vector<std::uint8_t> shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(shipped.empty());
    const auto path = std::filesystem::temp_directory_path() / ("veko_fuzz_" + std::to_string(::getpid()) + ".xml");
    std::mt19937 random(13);
    for (int round = 0; round < Rounds(300); ++round) {
        std::vector<std::uint8_t> text = shipped;
        Mutate(text, random);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(text.data()), static_cast<long>(text.size()));
        TemplateParser parser;
        parser.Load(path.wstring());
        ASSERT_LE(parser.Size(), 17u);
    }
    std::filesystem::remove(path);
}
