// The built-in names of the formula language: per-bar variables, functions and drawing
// functions, with the arity and the kind of each argument the compiler checks.
#pragma once

#include <cstdint>
#include <string_view>

namespace qrcalc {

enum class Builtin : std::uint8_t {
    None,
    // Variables.
    Open, High, Low, Close, Vol, Amount, Settle, VolSell, VolBuy,
    Date, Time, Year, Month, Day, Hour, Minute, Weekday, BarPos, BarCount, IsLast, Period, Multiplier,
    // Functions of values.
    Abs, Max, Min, Sqrt, Pow, Exp, Ln, Log, Round, Floor, Ceiling, Sign, Mod, If, Between, Rgb,
    // Windows over the last n bars.
    Ref, Ma, Wma, Sum, Hhv, Llv, Std, Stdp, AveDev, Count, Every, Exist,
    // Recursive.
    Ema, Sma, Dma,
    Cross, BarsLast, ValueWhen,
    // Reads through the feeder.
    Dyna, OtherPeriod, OtherStock,
    // Drawing functions: only as a statement or an output's value.
    UpArrow, DownArrow, OhlcBars, Candles, BkBitmap, Bitmap, Icon, Gradient, TwoPoint, Number, Text, Rays, Fill,
    ColorLine, Boxes, VLines, BgColumns, FixText, VolProfile, Sound, SendMail, Alert,
};

enum class BuiltinKind : std::uint8_t { Variable, Function, Drawing };

// What an argument must be.
enum class ArgKind : std::uint8_t {
    Value,       // any value expression
    Text,        // a text literal
    Window,      // a whole number from 1, as a literal or a parameter
    Window0,     // the same from 0 (SUM: 0 sums from the first bar)
    PeriodCode,  // a literal period code 0 to 19
    DynaField,   // a literal 0 to 7
    FieldName,   // a text literal naming a bar field: OPEN, HIGH, LOW, CLOSE, VOL, AMOUNT, SETTLE, VOLSELL, VOLBUY
};

inline constexpr int MaxBuiltinArgs = 5;
// The largest window a formula may ask for.
inline constexpr double MaxWindow = 1000000;

struct BuiltinInfo {
    Builtin id;
    BuiltinKind kind;
    std::string_view name;   // upper case
    int minArgs;
    int maxArgs;
    ArgKind args[MaxBuiltinArgs];
    std::uint8_t drawKind;   // drawing functions: the output's kind
};

// The entry of an upper-case name (aliases such as C for CLOSE included), or null.
const BuiltinInfo* FindBuiltin(std::wstring_view upperName);
const BuiltinInfo& GetBuiltin(Builtin id);

}  // namespace qrcalc
