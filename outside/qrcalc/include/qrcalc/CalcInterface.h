// QRCalc, the formula engine: its class `CalcInterface` and the records that cross its edge.
//
// Records with a fixed layout are packed and little-endian; their texts are GBK, NUL-terminated
// inside their fields. The catalogue (indicators, groups, parameters) is one per process and may
// be read from any thread; an engine object (`CalcInterface`) belongs to the thread that made it.
// No exception leaves the library: every operation answers its failure value instead.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#define QRCALC_API __attribute__((visibility("default")))

#pragma pack(push, 1)

// One parameter of an indicator, as the parameter dialog and the title row read it.
struct QRCALC_API tag_INDEXPARAM {
    char name[16];        // GBK, NUL-terminated
    std::uint8_t hidden;  // 1: not shown, not editable
    double defaultValue;
    double minValue;
    double maxValue;
    double step;
    std::uint8_t decimals;
};
static_assert(sizeof(tag_INDEXPARAM) == 50);
static_assert(offsetof(tag_INDEXPARAM, hidden) == 16);
static_assert(offsetof(tag_INDEXPARAM, defaultValue) == 17);

inline constexpr int IndexMaxParams = 16;
inline constexpr int IndexMaxRefLines = 11;
// Engine period codes 0 to 19 (the chart's cycle table).
inline constexpr int IndexPeriodCodes = 20;
// A period byte of this value: the indicator cannot be calculated on that period.
inline constexpr std::uint8_t IndexPeriodNotCalculable = 2;

// The description of one indicator. `paramTable` is a handle, not a pointer, so that a copy of
// the record keeps it meaningful: `CalcInterface::GetParamPeriod` reads the table through it.
struct QRCALC_API tag_INDEXINFO {
    std::uint16_t id;         // +0: the indicator's number, 0 none
    std::uint16_t listed;     // +2: 1 listed in menus and trees
    std::uint16_t reserved4;  // +4
    std::uint16_t group;      // +6: position in groups.txt
    char name[17];            // +8: the identity
    char code[9];             // +25: short code typed in the search box
    char desc[51];            // +34: the title
    std::uint16_t place;      // +85: 1 sub-graph, 2 and 4 main graph, 3 in place of the price, 5 and 6 sub-graph overlays
    std::uint8_t paramCount;  // +87
    tag_INDEXPARAM params[IndexMaxParams];  // +88
    std::uint32_t paramTable;                // +888: handle of the per-period values, 0 none
    std::uint8_t lineCount;                  // +892: output lines
    std::uint8_t reserved893[289];
    std::uint8_t refLineCount;                  // +1182
    double refLines[IndexMaxRefLines];          // +1183
    std::uint8_t periods[IndexPeriodCodes];     // +1271: per period code, 2 = not calculable
    std::uint8_t reserved1291[2];
    std::uint16_t flags;  // +1293: 0x04 or 0x10 = never listed
    std::uint8_t reserved1295[695];
};
static_assert(sizeof(tag_INDEXINFO) == 1990);
static_assert(offsetof(tag_INDEXINFO, listed) == 2);
static_assert(offsetof(tag_INDEXINFO, group) == 6);
static_assert(offsetof(tag_INDEXINFO, name) == 8);
static_assert(offsetof(tag_INDEXINFO, code) == 25);
static_assert(offsetof(tag_INDEXINFO, desc) == 34);
static_assert(offsetof(tag_INDEXINFO, place) == 85);
static_assert(offsetof(tag_INDEXINFO, paramCount) == 87);
static_assert(offsetof(tag_INDEXINFO, params) == 88);
static_assert(offsetof(tag_INDEXINFO, paramTable) == 888);
static_assert(offsetof(tag_INDEXINFO, lineCount) == 892);
static_assert(offsetof(tag_INDEXINFO, refLineCount) == 1182);
static_assert(offsetof(tag_INDEXINFO, refLines) == 1183);
static_assert(offsetof(tag_INDEXINFO, periods) == 1271);
static_assert(offsetof(tag_INDEXINFO, flags) == 1293);

// The shared text of a type-5 value: a count of holders, then the GBK text with its NUL.
struct CalcText {
    std::atomic<std::int32_t> refs;
    char text[1];
};

// The engine's tagged value: a type byte and 8 payload bytes.
struct QRCALC_API CalcParam {
    enum : std::uint8_t { Empty = 0, Int = 2, Double = 4, Text = 5, Value32 = 6 };

    std::uint8_t type { Empty };
    unsigned char payload[8] {};

    std::int32_t AsInt32() const { std::int32_t v; std::memcpy(&v, payload, 4); return v; }
    std::uint32_t AsUint32() const { std::uint32_t v; std::memcpy(&v, payload, 4); return v; }
    double AsDouble() const { double v; std::memcpy(&v, payload, 8); return v; }
    CalcText* AsText() const { CalcText* v; std::memcpy(&v, payload, sizeof v); return v; }
    // The text of a type-5 value, empty for any other type.
    const char* TextOrEmpty() const { return type == Text && AsText() ? AsText()->text : ""; }

    static CalcParam MakeInt(std::int32_t v) { CalcParam p; p.type = Int; std::memcpy(p.payload, &v, 4); return p; }
    static CalcParam MakeDouble(double v) { CalcParam p; p.type = Double; std::memcpy(p.payload, &v, 8); return p; }
    static CalcParam MakeValue32(std::uint32_t v) { CalcParam p; p.type = Value32; std::memcpy(p.payload, &v, 4); return p; }
    // A new shared text holding `length` bytes of `gbk`; one holder.
    static CalcParam MakeText(const char* gbk, std::size_t length)
    {
        auto* shared = static_cast<CalcText*>(std::malloc(offsetof(CalcText, text) + length + 1));
        if (!shared) return CalcParam {};
        new (&shared->refs) std::atomic<std::int32_t>(1);
        std::memcpy(shared->text, gbk, length);
        shared->text[length] = '\0';
        CalcParam p;
        p.type = Text;
        std::memcpy(p.payload, &shared, sizeof shared);
        return p;
    }
};
static_assert(sizeof(CalcParam) == 9);

#pragma pack(pop)

// A parameter's value for one period code: the stored value, or the default when `useDefault`.
struct QRCALC_API tag_PARAMPERIOD {
    std::int32_t useDefault;
    double value;
};

// Readings of a value. Numbers compare within 1e-8; a value is true when it is a non-zero
// integer or a double of magnitude 1e-8 or more.
inline bool CalcParamIsNumber(const CalcParam& v) { return v.type == CalcParam::Int || v.type == CalcParam::Double; }
inline double CalcParamToDouble(const CalcParam& v)
{
    return v.type == CalcParam::Double ? v.AsDouble() : v.type == CalcParam::Int ? v.AsInt32() : 0.0;
}
inline int CalcParamToInt(const CalcParam& v)
{
    return v.type == CalcParam::Int ? v.AsInt32() : v.type == CalcParam::Double ? static_cast<int>(v.AsDouble()) : 0;
}
inline int CalcParamAsInt(const CalcParam& v) { return v.type == CalcParam::Int ? v.AsInt32() : -1; }
inline bool CalcParamIsTrue(const CalcParam& v)
{
    if (v.type == CalcParam::Int) return v.AsInt32() != 0;
    if (v.type == CalcParam::Double) return v.AsDouble() >= 1e-8 || v.AsDouble() <= -1e-8;
    return false;
}
inline bool CalcParamIsPresent(const CalcParam& v) { return v.type != CalcParam::Empty; }
inline bool CalcParamDiffers(const CalcParam& v, double x)
{
    if (!CalcParamIsNumber(v)) return false;
    const double d = CalcParamToDouble(v) - x;
    return d >= 1e-8 || d <= -1e-8;
}
// Equal by the other value's type.
inline bool CalcParamEquals(const CalcParam& v, const CalcParam& other)
{
    switch (other.type) {
    case CalcParam::Empty: return v.type == CalcParam::Empty;
    case CalcParam::Int:
    case CalcParam::Double: {
        if (!CalcParamIsNumber(v)) return false;
        const double d = CalcParamToDouble(v) - CalcParamToDouble(other);
        return d < 1e-8 && d > -1e-8;
    }
    case CalcParam::Text: return v.type == CalcParam::Text && std::strcmp(v.TextOrEmpty(), other.TextOrEmpty()) == 0;
    case CalcParam::Value32: return v.type == CalcParam::Value32 && v.AsUint32() == other.AsUint32();
    default: return false;
    }
}
// Gives up a type-5 value's hold on its text; the value becomes empty.
inline void CalcParamRelease(CalcParam& v)
{
    if (v.type == CalcParam::Text) {
        CalcText* shared = v.AsText();
        if (shared && shared->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            shared->refs.~atomic();
            std::free(shared);
        }
    }
    v = CalcParam {};
}
// Copies the 9 bytes; a shared text gains a holder and the old value of `to` is released.
inline void CalcParamCopy(CalcParam& to, const CalcParam& from)
{
    if (from.type == CalcParam::Text && from.AsText()) from.AsText()->refs.fetch_add(1, std::memory_order_relaxed);
    CalcParam old = to;
    to = from;
    CalcParamRelease(old);
}

// One output line of a calculation. Column 0 holds `count` values; the further columns follow
// each other in `further` (column k, row r at (k - 1) * count + r), `furtherLength` values in
// all. The record owns both arrays (allocated with new[]) and the texts in them; whoever frees
// an array itself sets its pointer to null first.
class QRCALC_API _outputdata {
public:
    _outputdata() = default;
    _outputdata(const _outputdata&) = delete;
    _outputdata& operator=(const _outputdata&) = delete;
    virtual ~_outputdata();
    // Frees the columns and the attributes; the drawing fields keep their values.
    void ClearValues();

    char name[16] {};            // GBK: "!" hides the label, "#" shows the value only
    std::uint8_t kind { 0 };     // drawing kind 0 to 37
    std::int32_t colour { -1 };  // 0x00BBGGRR, -1 none
    std::uint8_t width { 1 };
    std::uint8_t halign { 0 };   // 1 centred on the bar, 2 ending at it, else starting at it
    std::uint8_t valign { 1 };   // 0 below the point, 2 above, else centred
    std::uint8_t fontSize { 255 };  // points, 255 the current font
    std::uint8_t decimals { 255 };  // 255 the instrument's
    CalcParam attr1;
    CalcParam attr2;
    std::uint32_t count { 0 };
    CalcParam* values { nullptr };
    CalcParam* further { nullptr };
    std::uint32_t furtherLength { 0 };
};

// The program's callbacks, handed to `InputData` as its feeder. Every call passes the feeder
// pointer first; texts are GBK and NUL-terminated; markets are 16-bit.
struct HisBar;
struct tag_REALTIME;
struct tag_MARKETHOURS;
struct tag_MARKETDATETIME;

class QRCALC_API CDataReadyBase {
public:
    virtual int Reserved0(void* feeder) = 0;
    virtual int GetMarketHours(void* feeder, std::uint16_t market, tag_MARKETHOURS* record) = 0;
    virtual int Reserved2(void* feeder, int a) = 0;
    virtual int Reserved3(void* feeder, int a, int b, int c) = 0;
    virtual int Reserved4(void* feeder, int a, int b) = 0;
    virtual int GetStockName(void* feeder, std::uint16_t market, const char* code, char* name128) = 0;
    virtual int Reserved6(void* feeder, int a) = 0;
    virtual int Reserved7(void* feeder, int a, int b, int c) = 0;
    virtual int Reserved8(void* feeder, int a, int b, int c) = 0;
    // `date` is year * 10000 + month * 100 + day; a null array asks for the count only, else
    // `*count` is the array's capacity on the way in and the records written on the way out.
    virtual int GetHisData(void* feeder, std::uint16_t market, const char* code, std::uint16_t period, int date,
                           HisBar* bars, int* count, int a, int b, int c) = 0;
    virtual int GetExtraRecords(void* feeder, int a, int b, int c, int d, void* buffer, int* count, int e, int f) = 0;
    virtual int GetRealtime(void* feeder, std::uint16_t market, const char* code, tag_REALTIME* record) = 0;
    virtual int GetStockBaseData(void* feeder, std::uint16_t market, const char* code, void* record64) = 0;
    virtual int GetWeightData(void* feeder, std::uint16_t market, const char* code, void* ignored, int* count) = 0;
    virtual int GetMarketDateTime(void* feeder, std::uint16_t market, tag_MARKETDATETIME* record) = 0;
    virtual int GetTradeStatus(void* feeder, std::uint16_t market) = 0;
    virtual int GetGroupInfo(void* feeder, std::uint16_t market, const char* code, char* name, int* kind) = 0;
    virtual int Reserved17(void* feeder, int a, int b, int c, int d) = 0;
    virtual std::uint16_t GetTradingMinutes(void* feeder, int ignored) = 0;
    virtual std::uint16_t GetTradingMinuteNow(void* feeder, std::uint16_t market) = 0;
    virtual std::uint16_t GetTradingMinuteRaw(void* feeder, std::uint16_t market, int ignored) = 0;
    // The second array must hold at least `mainCount` records.
    virtual void AlignSeries(void* feeder, const void* main, int mainCount, std::uint16_t mainSize, int a,
                             void* second, int secondCount, std::uint16_t secondSize, int b, int c) = 0;
    virtual int ToEngineMarket(void* feeder, std::uint16_t market) = 0;
    virtual std::uint16_t GetEngineMarketKind(void* feeder, int number) = 0;
    virtual int ResolveCode(void* feeder, const char* code, int* market, char* code30, int* field) = 0;
    virtual int IsOfProduct(void* feeder, std::uint16_t market, const char* code, const char* text) = 0;
    virtual int GetProductCategory(void* feeder, std::uint16_t market, const char* code) = 0;
    virtual int GetBondRecord(void* feeder, std::uint16_t market, const char* code, void* record116) = 0;
    // Arguments p2 to p8 are integers or pointers by request.
    virtual int Query(void* feeder, int request, std::intptr_t p2, std::intptr_t p3, std::intptr_t p4,
                      std::intptr_t p5, std::intptr_t p6, std::intptr_t p7, std::intptr_t p8) = 0;

protected:
    ~CDataReadyBase() = default;
};

#pragma pack(push, 1)

// A bar as the engine reads it.
struct QRCALC_API HisBar {
    std::uint16_t year;  // low 12 bits
    std::uint8_t month;  // low 4 bits
    std::uint8_t day;    // low 5 bits
    std::uint8_t hour;   // low 5 bits
    std::uint8_t minute; // low 6 bits
    std::uint8_t second; // 0
    std::uint8_t flag;   // 1 on the first record of an aligned series
    std::int32_t index;  // of the source bar
    double open;
    double high;
    double low;
    double close;
    double volume;
    double amount;
    double turnOver;
    double settle;
    double volSell;
    double volBuy;       // volume minus volSell
};
static_assert(sizeof(HisBar) == 92);
static_assert(offsetof(HisBar, index) == 8);
static_assert(offsetof(HisBar, open) == 12);
static_assert(offsetof(HisBar, settle) == 68);
static_assert(offsetof(HisBar, volBuy) == 84);

// The real-time quote of `GetRealtime`; prices divided by the price rate.
struct QRCALC_API tag_REALTIME {
    double preClose;        // +0
    double preSettle;       // +8
    double open;            // +16
    double high;            // +24
    double low;             // +32
    double last;            // +40
    double volume;          // +48
    double field56;         // +56
    double openInterest;    // +64
    double field72;         // +72
    double volumeLessSell;  // +80
    double volSell;         // +88
    std::uint8_t reserved96[16];
    double field112;  // +112
    std::uint8_t reserved120[32];
    float bidPrice[10];        // +152
    std::int32_t bidVolume[10];  // +192
    float askPrice[10];        // +232
    std::int32_t askVolume[10];  // +272
};
static_assert(sizeof(tag_REALTIME) == 312);
static_assert(offsetof(tag_REALTIME, field112) == 112);
static_assert(offsetof(tag_REALTIME, bidPrice) == 152);
static_assert(offsetof(tag_REALTIME, bidVolume) == 192);
static_assert(offsetof(tag_REALTIME, askPrice) == 232);
static_assert(offsetof(tag_REALTIME, askVolume) == 272);

// `GetMarketHours`: minutes after midnight.
struct QRCALC_API tag_MARKETHOURS {
    std::uint8_t reserved0[67];
    std::uint16_t openMinute;   // +67
    std::uint16_t closeMinute;  // +69
};
static_assert(offsetof(tag_MARKETHOURS, openMinute) == 67);
static_assert(offsetof(tag_MARKETHOURS, closeMinute) == 69);

// `GetMarketDateTime`: year << 20 | month << 16 | day << 11 | hour << 6 | minute.
struct QRCALC_API tag_MARKETDATETIME {
    std::uint32_t reserved;
    std::uint32_t packed;
};
static_assert(sizeof(tag_MARKETDATETIME) == 8);

// `GetBondRecord`.
struct QRCALC_API tag_BONDRECORD {
    std::uint16_t market;
    char code[11];
    std::uint8_t data[76];
    float value80;
    float value88;
    float value96;
    float value104;
    std::uint8_t byte112;
    std::uint8_t byte116;
    std::uint32_t word128;
    std::uint32_t word132;
    std::uint8_t interbank;  // 1 for group kind 102, 0 for 202
};
static_assert(sizeof(tag_BONDRECORD) == 116);
static_assert(offsetof(tag_BONDRECORD, value80) == 89);
static_assert(offsetof(tag_BONDRECORD, word128) == 107);
static_assert(offsetof(tag_BONDRECORD, interbank) == 115);

#pragma pack(pop)

namespace qrcalc {
class Session;
}

class QRCALC_API CalcInterface {
public:
    CalcInterface();
    ~CalcInterface();
    CalcInterface(const CalcInterface&) = delete;
    CalcInterface& operator=(const CalcInterface&) = delete;

    // The catalogue. `Init` takes the record limit, the system and the user indicator folders
    // (ANSI code page) and two values kept as they are; a second call reloads.
    static int Init(int maxRecords, const char* systemFolder, const char* userFolder, int reserved, unsigned long mode);
    // The highest indicator number in use; numbers from 1, stable for the process.
    static int GetIndexCount();
    // Null for 0, a gap or a number above the count. The record stays valid for the process.
    static const tag_INDEXINFO* GetIndexInfo(int number);
    // By name, ignoring case; null when absent.
    static const tag_INDEXINFO* GetIndexInfo(const char* name);
    // Group lists: kind 1 only; group g has id g.
    static int GetGroupNum(short kind);
    static int GetGroupID(short kind, int position);
    static const char* GetGroupName(short kind, int group);
    // A parameter's value for a period code through the record's table handle.
    static tag_PARAMPERIOD GetParamPeriod(std::uint32_t table, int param, int periodCode);

    // Output records, one per line: `CreateOutObject` makes the array, `DestroyOutObject` frees
    // it with its columns and texts and nulls the pointer.
    static _outputdata* CreateOutObject();
    static void DestroyOutObject(_outputdata** outputs);

    // The engine's dialogs, modal and owned by the active window: the indicator manager, the
    // formula editor, the usage help and the parameters of a period code. Nonzero after OK;
    // an unknown number opens nothing and answers 0.
    static int PopupManageDlg();
    static int PopupEditDlg(int id);
    static int PopupHelpDlg(int id);
    static int PopupParamDlg(int id, unsigned short periodCode);

    // One calculation; nonzero on success.
    int InputData(unsigned short marketId, const char* code, unsigned int reserved, unsigned short period, void* feeder,
                  int a, int b, HisBar* bars, int barCount, std::uint32_t window);
    int Calc(int indexId, _outputdata* outputs);
    int UpdateCalc(int indexId, _outputdata* outputs);

private:
    qrcalc::Session* m_session { nullptr };
};

// Output lines in one `CreateOutObject` array.
inline constexpr int CalcMaxOutputs = 32;
