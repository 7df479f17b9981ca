/*
 * Turns a PacketTemplate into a JSON object and back. The two directions share their key names, so
 * a key changed in one must change in the other. Reading goes through small helpers that replace a
 * missing or wrongly typed member with a default, so malformed input gives a partly filled
 * template rather than an error. An item is written either with an ID of its own or, as an array,
 * with a mask and a nested list of fields.
 */
#include "quotecom/template_json.h"

namespace Veko::QuoteCom {

namespace {

// The result refers to the caller's object or to the shared null value, so the object must outlive
// it. isObject comes first because looking up a key in a string or an array is an error.
const Json::Value& TemplateJsonMember(const Json::Value& object, const wchar_t* key)
{
    return object.isObject() ? object[key] : Json::Value::null;
}

int IntOf(const Json::Value& object, const wchar_t* key)
{
    const Json::Value& v = TemplateJsonMember(object, key);
    return v.isInt() ? v.asInt() : 0;
}

bool MaskOf(const Json::Value& object)
{
    // Only a JSON false clears the mask: a missing member, or a number such as 0, reads as true.
    const Json::Value& v = TemplateJsonMember(object, L"Mask");
    return v.isBool() ? v.asBool() : true;
}

std::wstring TextOf(const Json::Value& object, const wchar_t* key)
{
    const Json::Value& v = TemplateJsonMember(object, key);
    return v.isString() ? v.asString() : std::wstring();
}

}  // namespace

Json::Value TemplateToJson(const PacketTemplate& t)
{
    Json::Value value(Json::objectValue);
    value[L"Name"] = t.name;
    value[L"ID"] = t.id;
    value[L"Version"] = t.version;
    value[L"Mask"] = t.mask;
    value[L"Comment"] = t.comment;
    Json::Value items(Json::arrayValue);
    for (const TemplateItem& item : t.items) {
        Json::Value entry(Json::objectValue);
        entry[L"Name"] = item.name;
        entry[L"Type"] = item.type;
        if (item.IsArray()) {
            entry[L"Mask"] = item.mask;
            Json::Value fields(Json::arrayValue);
            for (const TemplateField& f : item.fields) {
                Json::Value field(Json::objectValue);
                field[L"Type"] = f.type;
                field[L"ID"] = f.id;
                field[L"Comment"] = f.comment;
                fields.append(field);
            }
            entry[L"Items"] = fields;
        } else {
            entry[L"ID"] = item.id;
            entry[L"Comment"] = item.comment;
        }
        items.append(entry);
    }
    value[L"Items"] = items;
    return value;
}

PacketTemplate TemplateFromJson(const Json::Value& value)
{
    PacketTemplate t;
    t.name = TextOf(value, L"Name");
    t.id = IntOf(value, L"ID");
    t.version = TextOf(value, L"Version");
    t.mask = MaskOf(value);
    t.comment = TextOf(value, L"Comment");
    const Json::Value& items = TemplateJsonMember(value, L"Items");
    // Without an Items array the template keeps its header values and has no items.
    if (!items.isArray())
        return t;
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        const Json::Value& entry = items[i];
        TemplateItem item;
        item.type = IntOf(entry, L"Type");
        item.name = TextOf(entry, L"Name");
        item.comment = TextOf(entry, L"Comment");
        if (item.IsArray()) {
            item.mask = MaskOf(entry);
            const Json::Value& fields = TemplateJsonMember(entry, L"Items");
            // The field name is not part of the JSON, so it comes back empty. An Items member that
            // is not an array gives no fields.
            for (Json::ArrayIndex k = 0; fields.isArray() && k < fields.size(); ++k)
                item.fields.push_back({ L"", IntOf(fields[k], L"Type"), IntOf(fields[k], L"ID"), TextOf(fields[k], L"Comment") });
        } else {
            item.id = IntOf(entry, L"ID");
        }
        t.items.push_back(std::move(item));
    }
    return t;
}

}  // namespace Veko::QuoteCom
