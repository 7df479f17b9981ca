// The feeder's series alignment and its bond and option queries.
#include <algorithm>
#include <cstring>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/VkDataReady.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/ItemData.h"
// The bond and option records are images the data component hands out by value; their
// layouts are fixed, and only these header-only records are taken from it.
#include "../../quotedata/bonds/BondRecord.h"
#include "../../quotedata/options/OptionInfo.h"

namespace {

constexpr int AlignTimeBytes = 7;
// These three offsets hold for HisBar records only. AlignWalk reads them just when merge is set,
// and AlignSeries sets it just for that record size.
constexpr std::size_t AlignHighOffset = 20;
constexpr std::size_t AlignLowOffset = 28;
constexpr std::size_t AlignSumOffset = 52;
constexpr int BondInterbankGroupKind = 102;
constexpr int BondExchangeGroupKind = 202;

// Year, month, day, hour and minute of a packed record time; seconds are not compared.
int AlignCompareTimes(const std::uint8_t* a, const std::uint8_t* b)
{
    // The year is the low 12 bits of two bytes, low byte first: E8 07 and E8 17 both give 2024.
    // The masks here and below drop the remaining bits, so flags stored there do not affect the
    // order.
    const auto year = [](const std::uint8_t* r) { return (r[0] | r[1] << 8) & 0x0FFF; };
    const int fields[5][2] = { { year(a), year(b) },          { a[2] & 0x0F, b[2] & 0x0F }, { a[3] & 0x1F, b[3] & 0x1F },
                               { a[4] & 0x1F, b[4] & 0x1F }, { a[5] & 0x3F, b[5] & 0x3F } };
    // The fields run from year to minute, so the first difference decides.
    for (const auto& f : fields)
        if (f[0] != f[1]) return f[0] < f[1] ? -1 : 1;
    return 0;
}

double AlignDouble(const std::uint8_t* r, std::size_t offset)
{
    // The offsets are not multiples of 8, so the value is copied out rather than read through a
    // double pointer.
    double v;
    std::memcpy(&v, r + offset, sizeof v);
    return v;
}

void AlignSetDouble(std::uint8_t* r, std::size_t offset, double v)
{
    std::memcpy(r + offset, &v, sizeof v);
}

void AlignSetIndex(std::uint8_t* r, int index)
{
    const std::int32_t v = index;
    std::memcpy(r + 8, &v, sizeof v);
}

// The main record's time followed by the second record's bytes from 7 on.
void AlignTimeOver(std::uint8_t* out, const std::uint8_t* main, const std::uint8_t* second, std::size_t size)
{
    // The size must be at least 7, or the length of the second copy would wrap around; AlignSeries
    // refuses records under 8 bytes. The output may not overlap either source.
    std::memcpy(out, main, AlignTimeBytes);
    std::memcpy(out + AlignTimeBytes, second + AlignTimeBytes, size - AlignTimeBytes);
}

// Writes one output record of the second series' size for each main record, walking both series
// once in time order. For main times 09:01 to 09:04 and second times 09:02 and 09:04, without
// merge, the first output stays empty, the second is the 09:02 record, and the last two carry the
// values of 09:04. Each pass advances i, j or both, so the walk ends.
void AlignWalk(const std::uint8_t* main, int mainCount, std::size_t mainSize, const std::uint8_t* second,
               int secondCount, std::size_t size, std::uint8_t* out, bool merge)
{
    int i = 0;
    int j = 0;
    // The sign of the last unequal comparison: above 0, the second record was the earlier one and
    // its values are already in the current output; below 0, the main record was. 0 follows a
    // match or a settled change of sides.
    int s = 0;
    // The output record that holds merged records, -1 while none does.
    int merged = -1;
    while (i < mainCount) {
        const std::uint8_t* m = main + static_cast<std::size_t>(i) * mainSize;
        std::uint8_t* o = out + static_cast<std::size_t>(i) * size;
        if (i == 0 && j < secondCount) {
            const int c = AlignCompareTimes(m, second + static_cast<std::size_t>(j) * size);
            s = c;
            if (merge) out[7] = 1;
        } else if (i == 0 && merge) {
            out[7] = 1;
        }
        if (j >= secondCount) {
            if (i > 0) {
                // The second series has run out, so the previous output is repeated. The first
                // record has none before it and is left as it is.
                std::memcpy(o, o - size, size);
                if (merge) AlignSetIndex(o, i);
            }
            ++i;
            continue;
        }
        const std::uint8_t* r = second + static_cast<std::size_t>(j) * size;
        const int c = AlignCompareTimes(m, r);
        // Equal to the minute: the second record is taken whole, with its own time bytes, and both
        // sides move on.
        if (c == 0) {
            std::memcpy(o, r, size);
            s = 0;
            ++i;
            ++j;
        } else if (c < 0 && s > 0) {
            // The current output already holds the values of earlier second records, so it is
            // complete and the walk moves on without writing.
            s = 0;
            ++i;
        } else if (c > 0 && s < 0) {
            // The main series had been behind and has now passed this second record, which goes
            // into the current output under the main time. With merge, that output is finished
            // here.
            AlignTimeOver(o, m, r, size);
            if (merge) {
                AlignSetIndex(o, i);
                o[7] = 0;
                ++i;
            }
            s = 0;
            ++j;
        } else if (c < 0) {
            // The main record lies before the next second record and takes that record's values
            // under its own time. At index 0 nothing is written.
            if (i > 0) {
                AlignTimeOver(o, m, r, size);
                if (merge) AlignSetIndex(o, i);
            }
            s = -1;
            ++i;
        } else if (merge) {
            // True for the first record merged into this output; high, low and sum then start from
            // that record alone instead of from what the output holds.
            const bool first = merged != i;
            const double high = first ? AlignDouble(r, AlignHighOffset)
                                      : std::max(AlignDouble(o, AlignHighOffset), AlignDouble(r, AlignHighOffset));
            // A merged low starts from the first merged record's, not from the empty record's 0.
            const double low = first ? AlignDouble(r, AlignLowOffset)
                                     : std::min(AlignDouble(o, AlignLowOffset), AlignDouble(r, AlignLowOffset));
            // Two merged records with highs 10 and 12 and sums 100 and 50 leave a high of 12 and a
            // sum of 150. These values are worked out before AlignTimeOver, which overwrites the
            // output with the new record; the fields not combined here are thus the latest
            // record's.
            const double sum = (first ? 0.0 : AlignDouble(o, AlignSumOffset)) + AlignDouble(r, AlignSumOffset);
            AlignTimeOver(o, m, r, size);
            AlignSetDouble(o, AlignHighOffset, high);
            AlignSetDouble(o, AlignLowOffset, low);
            AlignSetDouble(o, AlignSumOffset, sum);
            AlignSetIndex(o, i);
            o[7] = 0;
            merged = i;
            s = 1;
            ++j;
        } else {
            // Without merge each earlier second record replaces the one before it, so the latest
            // stays.
            AlignTimeOver(o, m, r, size);
            s = 1;
            ++j;
        }
    }
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> AlignQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

Veko::Utility::Handle<Veko::Interface::OptionsDataSvcI> AlignOptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
}

// The caller must keep offset plus the size of T inside the bond image; nothing here checks it.
template <class T>
T AlignRead(const Veko::BondRecord& bond, std::size_t offset)
{
    T v;
    std::memcpy(&v, bond.Data() + offset, sizeof v);
    return v;
}

// The argument's type decides how many bytes are written: an int32 writes four, a double eight.
// The casts at the calls therefore fix the format the receiver reads and must not be dropped.
template <class T>
void AlignWrite(void* out, T v)
{
    std::memcpy(out, &v, sizeof v);
}

int AlignYYYYMMDD(const Veko::Utility::VirDate& d)
{
    // 5 March 2024 gives 20240305.
    return d.Year * 10000 + d.Month * 100 + d.Day;
}

// The contract month current at `date` of a contract whose second code is letters, digits and
// a two-digit month: the letters, the date's year past 2000 (one more once the month is past),
// the month.
std::wstring AlignContractMonthCode(const std::wstring& code, const Veko::Utility::VirDate& date)
{
    std::size_t letters = 0;
    while (letters < code.size() && !(code[letters] >= L'0' && code[letters] <= L'9')) ++letters;
    // At least one letter and two further characters are needed for the month to be cut off the
    // end.
    if (letters == 0 || code.size() < letters + 2) return {};
    const std::wstring month = code.substr(code.size() - 2);
    if (month[0] < L'0' || month[0] > L'9' || month[1] < L'0' || month[1] > L'9') return {};
    const int monthNumber = (month[0] - L'0') * 10 + (month[1] - L'0');
    // For a month of 03, a date in March 2024 keeps year 24 and one in April 2024 gives 25. The
    // day plays no part, so the contract stays current through its whole month.
    const int year = date.Year - 2000 + (date.Month > monthNumber ? 1 : 0);
    // The year must fit two digits after the step forward too: December 2099 with month 03 gives
    // 100 and so an empty text.
    if (year < 0 || year > 99) return {};
    const wchar_t digits[3] = { static_cast<wchar_t>(L'0' + year / 10), static_cast<wchar_t>(L'0' + year % 10), 0 };
    return code.substr(0, letters) + digits + month;
}

}  // namespace

// Replaces the second series in place with one record per main record. The memory at second must
// therefore hold mainCount records of secondSize bytes, even when secondCount is smaller.
void CVkDataReady::AlignSeries(void*, const void* main, int mainCount, std::uint16_t mainSize, int, void* second,
                               int secondCount, std::uint16_t secondSize, int, int)
{
    try {
        if (!main || !second || mainCount <= 0 || secondCount < 0 || mainSize < 8 || secondSize < 8) return;
        const std::size_t size = secondSize;
        // The result is built apart because the walk still reads the second series while it
        // writes. The zeros are what an output shows when no record reaches it.
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(mainCount) * size, 0);
        if (Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">()) {
            AlignWalk(static_cast<const std::uint8_t*>(main), mainCount, mainSize,
                      static_cast<const std::uint8_t*>(second), secondCount, size, buffer.data(),
                      secondSize == sizeof(HisBar));
        }
        std::memcpy(second, buffer.data(), buffer.size());
    } catch (...) {
    }
}

int CVkDataReady::GetBondRecord(void*, std::uint16_t market, const char* code, void* record116)
{
    try {
        const auto quotes = AlignQuotes();
        const auto options = AlignOptions();
        Veko::STKPTR stock;
        if (!record116 || !quotes || !options || !StockOf(market, code, stock)) return 0;
        auto* out = static_cast<tag_BONDRECORD*>(record116);
        // From here on a refusal leaves a cleared record; the refusals above leave the caller's
        // memory untouched.
        std::memset(out, 0, sizeof *out);
        const auto item = quotes->GetItemData(stock);
        if (!item) return 0;
        const int kind = quotes->GetGroup(item->MarketID, item->GroupID).Flag;
        if (kind != BondInterbankGroupKind && kind != BondExchangeGroupKind) return 0;
        const auto bond = options->GetBondRecord(stock);
        if (!bond) return 0;
        out->market = market;
        const std::string ansi = WideToAnsi(stock.VKCode.c_str());
        // A code longer than the field is cut; a shorter one is followed by the zeros set above.
        std::memcpy(out->code, ansi.data(), std::min(ansi.size(), sizeof out->code));
        std::memcpy(out->data, bond->Data(), sizeof out->data);
        // The bond image holds doubles at these offsets, while the outgoing record has only
        // floats.
        out->value80 = static_cast<float>(AlignRead<double>(*bond, 80));
        out->value88 = static_cast<float>(AlignRead<double>(*bond, 88));
        out->value96 = static_cast<float>(AlignRead<double>(*bond, 96));
        out->value104 = static_cast<float>(AlignRead<double>(*bond, 104));
        out->byte112 = bond->Data()[112];
        out->byte116 = bond->Data()[116];
        out->word128 = AlignRead<std::uint32_t>(*bond, 128);
        out->word132 = AlignRead<std::uint32_t>(*bond, 132);
        out->interbank = kind == BondInterbankGroupKind ? 1 : 0;
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::Query(void* feeder, int request, std::intptr_t p2, std::intptr_t p3, std::intptr_t p4,
                        std::intptr_t p5, std::intptr_t p6, std::intptr_t p7, std::intptr_t p8)
{
    try {
        return Self(feeder).QueryRequest(request, p2, p3, p4, p5, p6, p7, p8);
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::QueryRequest(int request, std::intptr_t p2, std::intptr_t p3, std::intptr_t p4, std::intptr_t p5,
                               std::intptr_t p6, std::intptr_t p7, std::intptr_t)
{
    // Hands back the two values given to SetBars, and only while bars are set. Either pointer may
    // be null.
    if (request == 100) {
        if (!m_bars || m_count <= 0) return 0;
        if (p4) *reinterpret_cast<int*>(p4) = m_libraryB;
        if (p5) *reinterpret_cast<int*>(p5) = m_libraryA;
        return 1;
    }
    // Handled before the stock is read, because p3 is the address of the result here and not a
    // market.
    if (request == 4) {
        const auto options = AlignOptions();
        if (!options || !p3) return 0;
        *reinterpret_cast<double*>(p3) = options->GetOptionRiskFreeRate();
        return 1;
    }
    // Unknown requests are refused before p4 is taken for a code pointer.
    if (request < 0 || request > 5) return 0;
    Veko::STKPTR stock;
    if (!StockOf(static_cast<std::uint16_t>(p3), reinterpret_cast<const char*>(p4), stock)) return 0;
    const int number = static_cast<int>(p2);
    switch (request) {
    case 1: return BondField(number, stock, reinterpret_cast<void*>(p5), reinterpret_cast<double*>(p7));
    case 2: return BondDays(number, stock, reinterpret_cast<void*>(p5), static_cast<int>(p6), reinterpret_cast<int*>(p7));
    case 3: return OptionProperty(number, stock, reinterpret_cast<void*>(p5));
    // Only requests 0 and 5 arrive here, since 4 has been answered above; both give the contract
    // multiple as a whole number.
    default: {
        const auto quotes = AlignQuotes();
        const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
        if (!item || !p5) return 0;
        *reinterpret_cast<std::int32_t*>(p5) = static_cast<std::int32_t>(item->ContractMultiple);
        return 1;
    }
    }
}

// Writes one numbered field of a bond to out, as text, int32 or double depending on the field, and
// returns 1. The caller must know the type and provide the room, which is 64 bytes for field 1.
int CVkDataReady::BondField(int field, const Veko::STKPTR& stock, void* out, double*)
{
    const auto quotes = AlignQuotes();
    const auto options = AlignOptions();
    if (!out || !quotes || !options) return 0;
    const auto item = quotes->GetItemData(stock);
    // The bond is looked up only when there is an item, so the one test below covers both.
    const auto bond = item ? options->GetBondRecord(stock) : nullptr;
    if (!bond) return 0;
    // Kept as a lambda so that the quote is copied only for the fields that need a price. A chosen
    // value of 1012500 with a rate of 10000 gives 101.25, and a rate of 0 gives 0.
    const auto price = [&]() -> double {
        std::vector<std::uint8_t> block(960, 0);
        quotes->CopyQuote(stock, block.data(), static_cast<std::uint32_t>(block.size()));
        std::int32_t last;
        std::memcpy(&last, block.data() + 44, sizeof last);
        std::int32_t chosen = last;
        if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
            chosen = advance->PickValidValue(last, advance->GetRefPriceByKind(stock, GetUIPropertyMgr()->settings.changeMethod));
        return item->PriceRate ? static_cast<double>(chosen) / item->PriceRate : 0.0;
    };
    switch (field) {
    case 1: std::memcpy(out, bond->Data(), 64); return 1;
    // Neighbouring fields are neighbouring values in the image: field 4 reads offset 64 + 4 * 2 =
    // 72. The ranges from 5 and from 33 work the same way in steps of 8, so field 7 reads offset
    // 96.
    case 2: case 3: case 4: AlignWrite(out, AlignRead<std::int32_t>(*bond, 64 + 4 * static_cast<std::size_t>(field - 2))); return 1;
    case 5: case 6: case 7: case 8: AlignWrite(out, AlignRead<double>(*bond, 80 + 8 * static_cast<std::size_t>(field - 5))); return 1;
    case 9: AlignWrite(out, static_cast<double>(AlignRead<std::int32_t>(*bond, 128))); return 1;
    case 10: AlignWrite(out, AlignRead<std::int32_t>(*bond, 112)); return 1;
    case 11: AlignWrite(out, AlignRead<std::int32_t>(*bond, 116)); return 1;
    case 20: AlignWrite(out, price() + AlignRead<double>(*bond, 144)); return 1;
    case 21: AlignWrite(out, price()); return 1;
    case 23:
    case 24: {
        double duration = 0;
        double convexity = 0;
        const bool interbank = quotes->GetGroup(item->MarketID, item->GroupID).Flag == BondInterbankGroupKind;
        // One calculation yields both values, and the field number picks which is written. If it
        // fails, out stays unwritten.
        if (!options->CalcDurationConvexity(*bond, price(), interbank, duration, convexity)) return 0;
        AlignWrite(out, field == 23 ? duration : convexity);
        return 1;
    }
    case 25: AlignWrite(out, AlignRead<double>(*bond, 168)); return 1;
    case 40:
    case 41:
    case 42:
    case 43: {
        static const wchar_t* const months[] = { L"03", L"06", L"09", L"12" };
        // The field number picks the month of the futures contract: 42 is index 2, hence 09.
        const auto futures = options->FindBondFutures(L"TF", months[field - 40]);
        if (!futures) return 0;
        AlignWrite(out, options->GetConversionFactor(stock, *futures));
        return 1;
    }
    case 33: case 34: case 35: AlignWrite(out, AlignRead<double>(*bond, 184 + 8 * static_cast<std::size_t>(field - 33))); return 1;
    default:
        // These numbers are accepted with a value of 0, while numbers outside the list return 0
        // and leave out alone.
        if ((field >= 26 && field <= 32) || (field >= 36 && field <= 39)) {
            AlignWrite(out, 0.0);
            return 1;
        }
        return 0;
    }
}

// The role of out depends on sub: for 1 and 2 it receives one int32, while for 3 and 4 it is the
// input, an array of count HisBar records, and the results go to days.
int CVkDataReady::BondDays(int sub, const Veko::STKPTR& stock, void* out, int count, int* days)
{
    const auto quotes = AlignQuotes();
    const auto options = AlignOptions();
    if (!out || !quotes || !options) return 0;
    const auto item = quotes->GetItemData(stock);
    if (!item) return 0;
    const auto bond = options->GetBondRecord(stock);
    // An interbank bond, or a stock without a bond record, is not answered here; sub 1 then falls
    // through to the refusal below.
    if (sub == 1 && bond && quotes->GetGroup(item->MarketID, item->GroupID).Flag != BondInterbankGroupKind) {
        AlignWrite(out, AlignRead<std::int32_t>(*bond, 128));
        return 1;
    }
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    if (sub == 2) {
        if (bond) {
            AlignWrite(out, AlignRead<std::int32_t>(*bond, 72));
            return 1;
        }
        if (!time) return 0;
        // Without a bond record the date comes from the time service, as that of the stock's
        // minute index 0.
        AlignWrite(out, AlignYYYYMMDD(time->GetTimeOfMinuteIndex(0, stock)));
        return 1;
    }
    if ((sub != 3 && sub != 4) || !days || !time || count <= 0) return 0;
    // Bars for which no contract month can be formed are skipped in the loop and keep this 0.
    std::fill(days, days + count, 0);
    const auto* records = static_cast<const HisBar*>(out);
    for (int i = 0; i < count; ++i) {
        // The same masks as in AlignCompareTimes strip the extra bits from the date fields.
        const Veko::Utility::VirDate date(records[i].year & 0x0FFF, records[i].month & 0x0F, records[i].day & 0x1F);
        const std::wstring month = AlignContractMonthCode(item->BRCode, date);
        if (month.empty()) continue;
        const Veko::Utility::VirDate delivery = time->GetLastTradingDate(Veko::STKPTR(stock.MarketID, month), false);
        // Sub 3 gives one more than the days between the bar and the last trading date; sub 4
        // gives that date itself as year, month and day digits.
        days[i] = sub == 3 ? options->DaysBetweenDates(date, delivery) + 1 : AlignYYYYMMDD(delivery);
    }
    return 1;
}

int CVkDataReady::OptionProperty(int property, const Veko::STKPTR& stock, void* out)
{
    const auto options = AlignOptions();
    if (!out || !options || !options->IsOption(stock)) return 0;
    const Veko::OptionInfo info = options->GetOptionInfo(stock);
    switch (property) {
    case 0: {
        const auto subject = options->GetSubjectStock(stock);
        if (!subject) return 0;
        const std::string ansi = WideToAnsi(subject->VKCode.c_str());
        // At most 29 characters and a NUL are written, so out needs 30 bytes. A longer code is
        // cut.
        const std::size_t n = std::min<std::size_t>(ansi.size(), 29);
        std::memcpy(out, ansi.data(), n);
        static_cast<char*>(out)[n] = '\0';
        return 1;
    }
    case 1: {
        const int kind = info.Kind();
        // Kinds 110, 111 and 112 become 2, 0 and 1; any other kind gives -1, which is refused
        // before out is written.
        const int type = kind == 110 ? 2 : kind == 111 ? 0 : kind == 112 ? 1 : -1;
        if (type < 0) return 0;
        AlignWrite(out, static_cast<std::int32_t>(type));
        return 1;
    }
    case 6: AlignWrite(out, static_cast<std::int32_t>(AlignYYYYMMDD(info.ExpiryDate()))); return 1;
    case 8: AlignWrite(out, static_cast<std::int32_t>(AlignYYYYMMDD(info.ExerciseStartDate()))); return 1;
    default: return 0;
    }
}
