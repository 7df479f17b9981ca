// The formula engine's indicator records as the frame's menus and trees read them. The frame
// component plugs the engine (QRCalc) in when it starts; until then `CalcIndexAdaptor` reports
// no groups and no indicators. The forwarder is not named after the engine's own class, so that
// a call meant for the adaptor never binds to the engine.
// A record is read at fixed byte offsets; its texts are cut at 127 bytes, so an unterminated
// text never reads past its field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The engine's record, seen only as bytes.
struct tag_INDEXINFO;

// What an engine answers; the adaptor forwards its calls to the one plugged in.
class CalcEngineI {
public:
    virtual ~CalcEngineI() = default;
    virtual int GetIndexCount() = 0;
    virtual const tag_INDEXINFO* GetIndexInfo(int position) = 0;
    virtual int GetGroupNum(std::int16_t kind) = 0;
    virtual int GetGroupID(std::int16_t kind, int position) = 0;
    // Zero-terminated GBK text, or null.
    virtual const char* GetGroupName(std::int16_t kind, int group) = 0;
};

// The engine's five static calls; 0 and null while no engine is plugged in.
class CalcIndexAdaptor {
public:
    static int GetIndexCount();
    static const tag_INDEXINFO* GetIndexInfo(int position);
    static int GetGroupNum(std::int16_t kind);
    static int GetGroupID(std::int16_t kind, int position);
    static const char* GetGroupName(std::int16_t kind, int group);
};

// Plugs an engine in (null unplugs it). User-interface thread only.
void SetCalcEngine(std::shared_ptr<CalcEngineI> engine);

// Byte offsets of the fields the frame reads, and the smallest record that holds them.
namespace calcindex {
inline constexpr std::size_t KindOffset = 2;
inline constexpr std::size_t GroupOffset = 6;
inline constexpr std::size_t NameOffset = 8;
inline constexpr std::size_t DescOffset = 34;
inline constexpr std::size_t OverlayOffset = 85;
inline constexpr std::size_t FlagsOffset = 1293;
inline constexpr std::size_t RecordSize = 1296;
inline constexpr std::size_t TextLimit = 127;
// An indicator with one of these flag bits is never listed.
inline constexpr std::uint16_t HiddenFlags = 0x04 | 0x10;
}  // namespace calcindex

// One record's fields. Name: system code page (CP936) bytes; description: GBK bytes.
struct CalcIndexFields {
    std::uint16_t kind { 0 };
    std::uint16_t group { 0 };
    std::string name;
    std::string desc;
    std::uint16_t overlay { 0 };
    std::uint16_t flags { 0 };
};

// The fields of a record; false for a null record.
bool ReadCalcIndexInfo(const tag_INDEXINFO* record, CalcIndexFields& out);
// Group name of the kind as wide text; false when the engine has none.
bool GetCalcGroupName(std::int16_t kind, int group, std::wstring& out);

// An engine made of a table of records and groups: what tests feed the adaptor, and what a
// stand-in engine can be built on.
class CalcRecordTable : public CalcEngineI {
public:
    struct Group {
        int id { 0 };
        std::string name;  // GBK
    };
    // Appends a record; the bytes are laid out at the offsets above (texts cut to fit).
    void AddRecord(const CalcIndexFields& fields);
    // A record slot that answers null.
    void AddNullRecord();
    // The raw bytes of the next record, for records the field writer cannot make.
    void AddRawRecord(std::vector<unsigned char> bytes);
    void AddGroup(std::int16_t kind, int id, const std::string& gbkName);

    int GetIndexCount() override;
    const tag_INDEXINFO* GetIndexInfo(int position) override;
    int GetGroupNum(std::int16_t kind) override;
    int GetGroupID(std::int16_t kind, int position) override;
    const char* GetGroupName(std::int16_t kind, int group) override;

private:
    std::vector<std::vector<unsigned char>> m_records;  // empty: a null record
    std::vector<std::pair<std::int16_t, Group>> m_groups;
};
