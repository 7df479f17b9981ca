/*
 * Holds one constant table that describes the built-in names of the formula language and answers
 * lookups in it by name or by id. Both lookups walk the table from the top and stop at the first
 * match, so the order of the rows is part of the behaviour. The rows are compile-time constants
 * and nothing here changes them, so the pointers and references returned stay valid for the whole
 * run and can be read from several threads without a lock.
 */
#include "Builtins.h"

#include <array>

namespace qrcalc {

namespace {

using B = Builtin;
using K = BuiltinKind;
using A = ArgKind;
// These one-letter names keep a table row on one line. Window0 and the literal kinds are spelled
// out in the rows because few entries use them.
constexpr A V = A::Value;
constexpr A T = A::Text;
constexpr A W = A::Window;

// Columns follow BuiltinInfo: id, kind, name, minArgs, maxArgs, args, drawKind. Where an id has
// two rows the long name must come first, since GetBuiltin returns the first row of an id: for
// B::Close that is "CLOSE", not "C". Argument kinds left out of the braces are zero-initialised
// and so read as ArgKind::Value; MA fills two of the five places and the other three look like
// values, so maxArgs has to bound any walk over args. FILL takes 3 or 4 arguments, while the other
// rows have equal minimum and maximum. Rows that are not drawings carry 0 as drawKind.
constexpr BuiltinInfo Table[] = {
    { B::Open, K::Variable, "OPEN", 0, 0, {}, 0 },
    { B::Open, K::Variable, "O", 0, 0, {}, 0 },
    { B::High, K::Variable, "HIGH", 0, 0, {}, 0 },
    { B::High, K::Variable, "H", 0, 0, {}, 0 },
    { B::Low, K::Variable, "LOW", 0, 0, {}, 0 },
    { B::Low, K::Variable, "L", 0, 0, {}, 0 },
    { B::Close, K::Variable, "CLOSE", 0, 0, {}, 0 },
    { B::Close, K::Variable, "C", 0, 0, {}, 0 },
    { B::Vol, K::Variable, "VOL", 0, 0, {}, 0 },
    { B::Vol, K::Variable, "V", 0, 0, {}, 0 },
    { B::Amount, K::Variable, "AMOUNT", 0, 0, {}, 0 },
    { B::Settle, K::Variable, "SETTLE", 0, 0, {}, 0 },
    { B::VolSell, K::Variable, "VOLSELL", 0, 0, {}, 0 },
    { B::VolBuy, K::Variable, "VOLBUY", 0, 0, {}, 0 },
    { B::Date, K::Variable, "DATE", 0, 0, {}, 0 },
    { B::Time, K::Variable, "TIME", 0, 0, {}, 0 },
    { B::Year, K::Variable, "YEAR", 0, 0, {}, 0 },
    { B::Month, K::Variable, "MONTH", 0, 0, {}, 0 },
    { B::Day, K::Variable, "DAY", 0, 0, {}, 0 },
    { B::Hour, K::Variable, "HOUR", 0, 0, {}, 0 },
    { B::Minute, K::Variable, "MINUTE", 0, 0, {}, 0 },
    { B::Weekday, K::Variable, "WEEKDAY", 0, 0, {}, 0 },
    { B::BarPos, K::Variable, "BARPOS", 0, 0, {}, 0 },
    { B::BarCount, K::Variable, "BARCOUNT", 0, 0, {}, 0 },
    { B::IsLast, K::Variable, "ISLAST", 0, 0, {}, 0 },
    { B::Period, K::Variable, "PERIOD", 0, 0, {}, 0 },
    { B::Multiplier, K::Variable, "MULTIPLIER", 0, 0, {}, 0 },

    { B::Abs, K::Function, "ABS", 1, 1, { V }, 0 },
    { B::Max, K::Function, "MAX", 2, 2, { V, V }, 0 },
    { B::Min, K::Function, "MIN", 2, 2, { V, V }, 0 },
    { B::Sqrt, K::Function, "SQRT", 1, 1, { V }, 0 },
    { B::Pow, K::Function, "POW", 2, 2, { V, V }, 0 },
    { B::Exp, K::Function, "EXP", 1, 1, { V }, 0 },
    { B::Ln, K::Function, "LN", 1, 1, { V }, 0 },
    { B::Log, K::Function, "LOG", 1, 1, { V }, 0 },
    { B::Round, K::Function, "ROUND", 1, 1, { V }, 0 },
    { B::Floor, K::Function, "FLOOR", 1, 1, { V }, 0 },
    { B::Ceiling, K::Function, "CEILING", 1, 1, { V }, 0 },
    { B::Sign, K::Function, "SIGN", 1, 1, { V }, 0 },
    { B::Mod, K::Function, "MOD", 2, 2, { V, V }, 0 },
    { B::If, K::Function, "IF", 3, 3, { V, V, V }, 0 },
    { B::Between, K::Function, "BETWEEN", 3, 3, { V, V, V }, 0 },
    { B::Rgb, K::Function, "RGB", 3, 3, { V, V, V }, 0 },

    { B::Ref, K::Function, "REF", 2, 2, { V, W }, 0 },
    { B::Ma, K::Function, "MA", 2, 2, { V, W }, 0 },
    { B::Wma, K::Function, "WMA", 2, 2, { V, W }, 0 },
    { B::Sum, K::Function, "SUM", 2, 2, { V, A::Window0 }, 0 },
    { B::Hhv, K::Function, "HHV", 2, 2, { V, W }, 0 },
    { B::Llv, K::Function, "LLV", 2, 2, { V, W }, 0 },
    { B::Std, K::Function, "STD", 2, 2, { V, W }, 0 },
    { B::Stdp, K::Function, "STDP", 2, 2, { V, W }, 0 },
    { B::AveDev, K::Function, "AVEDEV", 2, 2, { V, W }, 0 },
    { B::Count, K::Function, "COUNT", 2, 2, { V, W }, 0 },
    { B::Every, K::Function, "EVERY", 2, 2, { V, W }, 0 },
    { B::Exist, K::Function, "EXIST", 2, 2, { V, W }, 0 },
    { B::Ema, K::Function, "EMA", 2, 2, { V, W }, 0 },
    { B::Sma, K::Function, "SMA", 3, 3, { V, W, W }, 0 },
    { B::Dma, K::Function, "DMA", 2, 2, { V, V }, 0 },
    { B::Cross, K::Function, "CROSS", 2, 2, { V, V }, 0 },
    { B::BarsLast, K::Function, "BARSLAST", 1, 1, { V }, 0 },
    { B::ValueWhen, K::Function, "VALUEWHEN", 2, 2, { V, V }, 0 },
    { B::Dyna, K::Function, "DYNA", 1, 1, { A::DynaField }, 0 },
    { B::OtherPeriod, K::Function, "OTHERPERIOD", 2, 2, { A::PeriodCode, A::FieldName }, 0 },
    { B::OtherStock, K::Function, "OTHERSTOCK", 2, 2, { T, A::FieldName }, 0 },

    { B::UpArrow, K::Drawing, "UPARROW", 2, 2, { V, V }, 8 },
    { B::DownArrow, K::Drawing, "DOWNARROW", 2, 2, { V, V }, 9 },
    { B::OhlcBars, K::Drawing, "OHLCBARS", 4, 4, { V, V, V, V }, 12 },
    { B::Candles, K::Drawing, "CANDLES", 4, 4, { V, V, V, V }, 17 },
    { B::BkBitmap, K::Drawing, "BKBITMAP", 2, 2, { V, T }, 13 },
    { B::Bitmap, K::Drawing, "BITMAP", 4, 4, { V, V, T, V }, 14 },
    { B::Icon, K::Drawing, "ICON", 4, 4, { V, V, V, V }, 16 },
    { B::Gradient, K::Drawing, "GRADIENT", 3, 3, { V, V, V }, 15 },
    { B::TwoPoint, K::Drawing, "TWOPOINT", 3, 3, { V, V, V }, 18 },
    { B::Number, K::Drawing, "NUMBER", 4, 4, { V, V, V, V }, 19 },
    { B::Text, K::Drawing, "TEXT", 4, 4, { V, V, T, V }, 21 },
    { B::Rays, K::Drawing, "RAYS", 5, 5, { V, V, V, V, V }, 20 },
    { B::Fill, K::Drawing, "FILL", 3, 4, { V, V, V, V }, 22 },
    { B::ColorLine, K::Drawing, "COLORLINE", 2, 2, { V, V }, 23 },
    { B::Boxes, K::Drawing, "BOXES", 5, 5, { V, V, V, V, V }, 25 },
    { B::VLines, K::Drawing, "VLINES", 2, 2, { V, V }, 26 },
    { B::BgColumns, K::Drawing, "BGCOLUMNS", 3, 3, { V, V, V }, 28 },
    { B::FixText, K::Drawing, "FIXTEXT", 5, 5, { V, T, V, V, V }, 27 },
    { B::VolProfile, K::Drawing, "VOLPROFILE", 1, 1, { V }, 31 },
    { B::Sound, K::Drawing, "SOUND", 2, 2, { V, T }, 32 },
    { B::SendMail, K::Drawing, "SENDMAIL", 3, 3, { V, T, T }, 37 },
    { B::Alert, K::Drawing, "ALERT", 1, 1, { V }, 36 },
};

// Compares a wide name with an ASCII one without converting either, which works because ASCII
// characters have the same codes in wchar_t. Case counts: "ma" does not match "MA", so the caller
// must pass upper case.
bool SameName(std::wstring_view wide, std::string_view ascii)
{
    // Equal lengths let the loop index both views with one counter, and keep "MA" from matching
    // the start of "MAX".
    if (wide.size() != ascii.size()) return false;
    for (std::size_t i = 0; i < wide.size(); ++i)
        if (wide[i] != static_cast<wchar_t>(ascii[i])) return false;
    return true;
}

}  // namespace

// An alias gives its own row, so looking up "C" returns an entry whose name is "C" but whose id is
// B::Close. Code that must treat both spellings alike should compare ids. An empty or unknown name
// gives null.
const BuiltinInfo* FindBuiltin(std::wstring_view upperName)
{
    for (const BuiltinInfo& entry : Table)
        if (SameName(upperName, entry.name)) return &entry;
    return nullptr;
}

// Returns a reference, so there is no null result to report an id without a row. Builtin::None is
// such an id and gets the first row, OPEN; callers have to rule it out beforehand.
const BuiltinInfo& GetBuiltin(Builtin id)
{
    for (const BuiltinInfo& entry : Table)
        if (entry.id == id) return entry;
    return Table[0];
}

}  // namespace qrcalc
