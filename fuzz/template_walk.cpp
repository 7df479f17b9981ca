// The quote wire's template walk: an answer body walked with one of the shipped packet
// templates (picked by the first two bytes), every field it hands over inside the body and of
// a size that fits.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "quotecom/dyn_package_parser.h"
#include "quotecom/template_parser.h"

namespace {

using namespace Veko::QuoteCom;

class CheckingParser final : public DynPackageParser {
public:
    int GetTemplateID() const override { return 0; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<CheckingParser>(); }
    void OnField(int, const void* value, int type) override { Check(value, type); }
    void OnRecordField(int, const std::wstring&, int, const void* value, int type) override { Check(value, type); }

    void Run(const std::uint8_t* body, std::size_t length, bool skip)
    {
        m_begin = body;
        m_end = body + length;
        Walk(body, static_cast<int>(length), skip);
    }

private:
    void Check(const void* value, int type) const
    {
        const auto* at = static_cast<const std::uint8_t*>(value);
        if (at < m_begin || at > m_end || !FieldSize(type, at, m_end)) std::abort();
    }

    const std::uint8_t* m_begin { nullptr };
    const std::uint8_t* m_end { nullptr };
};

// The shipped templates, read once from the source tree.
const std::vector<const PacketTemplate*>& Templates()
{
    static const std::vector<const PacketTemplate*> templates = [] {
        static TemplateParser store;
        store.Load(VEKO_TEMPLATE_FILE);
        std::vector<const PacketTemplate*> found;
        for (int id = 0; id < 100000 && found.size() < store.Size(); ++id)
            if (const PacketTemplate* t = store.Find(id)) found.push_back(t);
        return found;
    }();
    return templates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& templates = Templates();
    // No template read is a fault of the set-up, not a clean run.
    if (templates.empty()) std::abort();
    if (size < 2) return 0;
    const std::size_t pick = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % templates.size();
    CheckingParser parser;
    parser.SetTemplate(*templates[pick]);
    parser.BuildTables();
    // The body in a block of its own size, so that a read past it is seen.
    const std::vector<std::uint8_t> body(data + 2, data + size);
    parser.Run(body.data(), body.size(), (data[0] & 1) != 0);
    return 0;
}
