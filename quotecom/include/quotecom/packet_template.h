// One packet template of the quote wire: the order, types and ids of an answer's fields and
// arrays, as read from the template file.
#pragma once

#include <string>
#include <vector>

namespace Veko::QuoteCom {

// Type codes of template fields.
enum FieldType : int {
    kTypeNone = 0,      // ends the walk
    kTypeAnsiText = 1,  // ANSI text ended by a zero byte
    kTypeUtf16Text = 2, // UTF-16LE text ended by a zero unit
    kTypeInt8 = 3,
    kTypeInt16 = 4,
    kTypeInt32 = 5,
    kTypeFloat = 6,
    kTypeDouble = 7,
    kTypeArray = 8,     // 16-bit unsigned record count
    kTypeBigArray = 9,  // 32-bit signed record count
};

struct TemplateField {
    std::wstring name;  // empty for record fields
    int type { kTypeNone };
    int id { 0 };
    std::wstring comment;
};

// A scalar field, or an array (type 8 or 9) with its record fields.
struct TemplateItem {
    std::wstring name;
    int type { kTypeNone };
    int id { 0 };
    std::wstring comment;
    bool mask { true };
    std::vector<TemplateField> fields;

    bool IsArray() const { return type == kTypeArray || type == kTypeBigArray; }
};

struct PacketTemplate {
    std::wstring name;
    int id { 0 };
    std::wstring version;
    bool mask { true };
    std::wstring comment;
    std::vector<TemplateItem> items;
};

}  // namespace Veko::QuoteCom
