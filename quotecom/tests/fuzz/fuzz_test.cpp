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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

using namespace Veko::QuoteCom;

namespace {

// VEKO_FUZZ_SCALE multiplies the rounds for a longer run by hand.
int Rounds(int base)
{
    const char* scale = std::getenv("VEKO_FUZZ_SCALE");
    const int factor = scale ? std::atoi(scale) : 1;
    return base * (factor > 0 ? factor : 1);
}

std::unique_ptr<std::uint8_t[]> Exact(const std::vector<std::uint8_t>& bytes)
{
    auto block = std::make_unique<std::uint8_t[]>(bytes.size() ? bytes.size() : 1);
    std::copy(bytes.begin(), bytes.end(), block.get());
    return block;
}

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

class BoundsCheckingParser : public DynPackageParser {
public:
    int GetTemplateID() const override { return 0; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<BoundsCheckingParser>(); }
    void OnField(int, const void* value, int type) override { Check(value, type, m_end); }
    void OnRecordBegin(int, const std::wstring&) override { ++records; }
    void OnRecordField(int, const std::wstring&, int, const void* value, int type) override { Check(value, type, m_end); }

    void Run(const std::uint8_t* body, int length, bool skip)
    {
        m_begin = body;
        m_end = body + length;
        Walk(body, length, skip);
    }

    long records { 0 };

private:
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

TEST(Fuzz, DecompressNeverOverruns)
{
    std::mt19937 random(11);
    auto decoder = std::make_unique<LzwDecoder>();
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
            stream = { 'W', 'M', 'C', '1', '5' };
            for (std::size_t n = random() % 400; n > 0; --n)
                stream.push_back(static_cast<std::uint8_t>(random()));
        }
        const auto input = Exact(stream);
        const std::size_t capacity = random() % 9000;
        auto output = std::make_unique<std::uint8_t[]>(capacity ? capacity : 1);
        std::size_t length = capacity + 1;
        const int result = decoder->Decompress(input.get(), stream.size(), output.get(), capacity, &length);
        ASSERT_TRUE(result == 0 || result == 201 || result == 203 || result == 206) << result;
        if (result == 0) {
            ASSERT_LE(length, capacity);
        }
    }
}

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
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(text.data()), static_cast<long>(text.size()));
        TemplateParser parser;
        parser.Load(path.wstring());
        ASSERT_LE(parser.Size(), 17u);
    }
    std::filesystem::remove(path);
}
