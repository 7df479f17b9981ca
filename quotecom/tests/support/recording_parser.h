// A parser that writes every walk operation as one line, for tests.
#pragma once

#include "quotecom/dyn_package_parser.h"
#include "quotecom/template_parser.h"

#include <cstring>
#include <string>
#include <vector>

namespace Veko::QuoteCom::Testing {

// Turns a parser's walk over a package into text lines that a test can compare in order. The
// callbacks of RecordingParser append to `log`, using FieldText for values and Narrow for array
// names. Use installs a template and builds the tables before a walk.
inline std::string FieldText(const void* value, int type)
{
    const auto* p = static_cast<const std::uint8_t*>(value);
    switch (type) {
    case kTypeAnsiText: return std::string(reinterpret_cast<const char*>(p));
    case kTypeUtf16Text: {
        std::string out;
        for (std::size_t i = 0;; i += 2) {
            std::uint16_t u;
            // Copied bytewise because the value may sit at an odd address. The text must end in a
            // zero unit, the only thing that stops this loop.
            std::memcpy(&u, p + i, 2);
            if (u == 0)
                break;
            out += u < 128 ? std::string(1, static_cast<char>(u)) : "\\u" + std::to_string(u);
        }
        return out;
    }
    // Bytes and 16-bit values print unsigned, so a byte of 0xFF gives 255; 32-bit values print
    // signed.
    case kTypeInt8: return std::to_string(p[0]);
    case kTypeInt16: { std::uint16_t v; std::memcpy(&v, p, 2); return std::to_string(v); }
    case kTypeInt32: { std::int32_t v; std::memcpy(&v, p, 4); return std::to_string(v); }
    case kTypeFloat: { float v; std::memcpy(&v, p, 4); return std::to_string(v); }
    case kTypeDouble: { double v; std::memcpy(&v, p, 8); return std::to_string(v); }
    default: return "?";
    }
}

inline std::string Narrow(const std::wstring& w)
{
    // Cuts each character to a char, so only ASCII names come through unchanged.
    return std::string(w.begin(), w.end());
}

class RecordingParser : public DynPackageParser {
public:
    int GetTemplateID() const override { return 77; }
    // The clone starts with an empty log and without this parser's template.
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<RecordingParser>(); }
    void OnBegin() override { log.push_back("begin"); }
    void OnField(int id, const void* value, int type) override
    {
        log.push_back("field " + std::to_string(id) + "=" + FieldText(value, type));
    }
    void OnArrayBegin(const std::wstring& name, int count) override
    {
        log.push_back("array " + Narrow(name) + " " + std::to_string(count));
    }
    void OnArrayRecords(const std::wstring& name) override { log.push_back("records " + Narrow(name)); }
    void OnRecordBegin(int index, const std::wstring&) override { log.push_back("record " + std::to_string(index)); }
    void OnRecordField(int, const std::wstring&, int id, const void* value, int type) override
    {
        // The leading space sets record fields apart from the "field" lines of OnField.
        log.push_back(" " + std::to_string(id) + "=" + FieldText(value, type));
    }
    void OnRecordEnd(int index, const std::wstring&) override { log.push_back("end " + std::to_string(index)); }
    void OnArrayEnd(const std::wstring& name) override { log.push_back("array end " + Narrow(name)); }
    void OnEnd() override { log.push_back("end"); }

    void Use(const PacketTemplate& t)
    {
        SetTemplate(t);
        BuildTables();
    }

    std::vector<std::string> log;
};

}  // namespace Veko::QuoteCom::Testing
