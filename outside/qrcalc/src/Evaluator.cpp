#include "Evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

#include "qrcalc/CalcInterface.h"

namespace qrcalc {

namespace {

constexpr double Empty = std::numeric_limits<double>::quiet_NaN();

bool IsEmpty(double v) { return std::isnan(v); }
// Results that are not finite are empty.
double Finite(double v) { return std::isfinite(v) ? v : Empty; }
double Truth(bool b) { return b ? 1.0 : 0.0; }

// Days since 1970-01-01 of a civil date.
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

class Run {
public:
    Run(const Program& program, const EvalInput& input, std::vector<NodeSeries>& series)
        : m_program(program), m_input(input), m_series(series), m_n(std::max(input.count, 0))
    {
    }

    void Node(int index, int from)
    {
        const qrcalc::Node& node = m_program.nodes[index];
        NodeSeries& out = m_series[index];
        if (node.kind == NodeKind::String) return;
        Fit(out.values, Empty);
        double* v = out.values.data();
        switch (node.kind) {
        case NodeKind::Number:
            std::fill(v + from, v + m_n, node.number);
            return;
        case NodeKind::Param:
            std::fill(v + from, v + m_n, ParamValue(node.index));
            return;
        case NodeKind::Field: return Field(node.builtin, v, from);
        case NodeKind::Unary: {
            const double* a = Operand(node, 0);
            for (int i = from; i < m_n; ++i) {
                if (IsEmpty(a[i])) v[i] = Empty;
                else v[i] = node.unary == UnaryOp::Negate ? -a[i] : Truth(a[i] == 0);
            }
            return;
        }
        case NodeKind::Binary: return Binary(node, v, from);
        case NodeKind::Call: return Call(node, out, from);
        case NodeKind::String: return;
        }
    }

private:
    // Grows a series to the bars with room for more, so that the next bars do not copy it.
    void Fit(std::vector<double>& series, double fill) const
    {
        if (series.capacity() < static_cast<std::size_t>(m_n)) series.reserve(static_cast<std::size_t>(m_n) + m_n / 8 + 64);
        series.resize(static_cast<std::size_t>(m_n), fill);
    }

    const double* Operand(const qrcalc::Node& node, int i) const
    {
        return m_series[m_program.OperandIndex(node, i)].values.data();
    }

    double ParamValue(int index) const
    {
        return index >= 0 && index < m_input.paramCount && m_input.params ? m_input.params[index] : 0.0;
    }

    // A window operand: a number or a parameter, whole, from `least`.
    int Window(const qrcalc::Node& node, int i, int least) const
    {
        const qrcalc::Node& arg = m_program.Operand(node, i);
        double value = arg.kind == NodeKind::Param ? ParamValue(arg.index) : arg.number;
        if (!std::isfinite(value)) value = least;
        value = std::floor(value);
        return static_cast<int>(std::clamp(value, static_cast<double>(least), MaxWindow));
    }

    void Field(Builtin field, double* v, int from)
    {
        switch (field) {
        case Builtin::BarPos:
            for (int i = from; i < m_n; ++i) v[i] = i + 1;
            return;
        case Builtin::BarCount: std::fill(v + from, v + m_n, static_cast<double>(m_n)); return;
        case Builtin::IsLast:
            for (int i = from; i < m_n; ++i) v[i] = Truth(i == m_n - 1);
            return;
        case Builtin::Period: std::fill(v + from, v + m_n, static_cast<double>(m_input.periodCode)); return;
        case Builtin::Multiplier: {
            const double m = m_input.feeder ? m_input.feeder->Multiplier() : Empty;
            std::fill(v + from, v + m_n, m);
            return;
        }
        default: break;
        }
        if (from == 0 && m_input.fields) {
            // A whole series: from the bars once, then from the copy the other calculations share.
            std::vector<double>& shared = m_input.fields->fields[field];
            if (static_cast<int>(shared.size()) != m_n) {
                shared.resize(m_n);
                LoadField(shared.data(), 0, field);
            }
            std::copy(shared.begin(), shared.end(), v);
            return;
        }
        LoadField(v, from, field);
    }

    void LoadField(double* v, int from, Builtin field)
    {
        switch (field) {
        case Builtin::Open: return Load(v, from, [](const HisBar& b) { return b.open; });
        case Builtin::High: return Load(v, from, [](const HisBar& b) { return b.high; });
        case Builtin::Low: return Load(v, from, [](const HisBar& b) { return b.low; });
        case Builtin::Close: return Load(v, from, [](const HisBar& b) { return b.close; });
        case Builtin::Vol: return Load(v, from, [](const HisBar& b) { return b.volume; });
        case Builtin::Amount: return Load(v, from, [](const HisBar& b) { return b.amount; });
        default: return Load(v, from, [field](const HisBar& b) { return BarField(b, field); });
        }
    }

    template <typename F>
    void Load(double* v, int from, F field)
    {
        const HisBar* bars = m_input.bars;
        for (int i = from; i < m_n; ++i) v[i] = Finite(field(bars[i]));
    }

    void Binary(const qrcalc::Node& node, double* v, int from)
    {
        const double* a = Operand(node, 0);
        const double* b = Operand(node, 1);
        for (int i = from; i < m_n; ++i) {
            const double x = a[i];
            const double y = b[i];
            if (IsEmpty(x) || IsEmpty(y)) {
                v[i] = Empty;
                continue;
            }
            switch (node.binary) {
            case BinaryOp::Add: v[i] = Finite(x + y); break;
            case BinaryOp::Subtract: v[i] = Finite(x - y); break;
            case BinaryOp::Multiply: v[i] = Finite(x * y); break;
            case BinaryOp::Divide: v[i] = y == 0 ? Empty : Finite(x / y); break;
            case BinaryOp::Less: v[i] = Truth(x < y); break;
            case BinaryOp::LessEqual: v[i] = Truth(x <= y); break;
            case BinaryOp::Greater: v[i] = Truth(x > y); break;
            case BinaryOp::GreaterEqual: v[i] = Truth(x >= y); break;
            case BinaryOp::Equal: v[i] = Truth(x == y); break;
            case BinaryOp::NotEqual: v[i] = Truth(x != y); break;
            case BinaryOp::And: v[i] = Truth(x != 0 && y != 0); break;
            case BinaryOp::Or: v[i] = Truth(x != 0 || y != 0); break;
            }
        }
    }

    template <typename F>
    void Map1(const qrcalc::Node& node, double* v, int from, F f)
    {
        const double* a = Operand(node, 0);
        for (int i = from; i < m_n; ++i) v[i] = IsEmpty(a[i]) ? Empty : Finite(f(a[i]));
    }

    template <typename F>
    void Map2(const qrcalc::Node& node, double* v, int from, F f)
    {
        const double* a = Operand(node, 0);
        const double* b = Operand(node, 1);
        for (int i = from; i < m_n; ++i) v[i] = IsEmpty(a[i]) || IsEmpty(b[i]) ? Empty : Finite(f(a[i], b[i]));
    }

    // A moving sum kept in the state: the sum of the non-empty values of the window and, in the
    // second state, the number of empty ones. `n` 0 sums from bar 0.
    void MovingSum(const double* x, NodeSeries& out, int from, int n, bool average)
    {
        Fit(out.state, 0.0);
        Fit(out.state2, 0.0);
        double* sum = out.state.data();
        double* empties = out.state2.data();
        double* v = out.values.data();
        double s = from > 0 ? sum[from - 1] : 0.0;
        double e = from > 0 ? empties[from - 1] : 0.0;
        const double divisor = average ? n : 1;
        for (int i = from; i < m_n; ++i) {
            // The value in less the value out, then one addition: the sum waits on one step per bar.
            double change = 0;
            if (IsEmpty(x[i])) e += 1;
            else change = x[i];
            if (n > 0 && i - n >= 0) {
                if (IsEmpty(x[i - n])) e -= 1;
                else change -= x[i - n];
            }
            s += change;
            if (!std::isfinite(s)) {
                // An overflow would stay in the running sum: add the window up again.
                s = 0;
                for (int k = n > 0 ? std::max(0, i - n + 1) : 0; k <= i; ++k)
                    if (!IsEmpty(x[k])) s += x[k];
            }
            if (i >= m_keepFrom) {
                sum[i] = s;
                empties[i] = e;
            }
            const bool full = n == 0 || i - n + 1 >= 0;
            v[i] = full && e == 0 ? Finite(s / divisor) : Empty;
        }
    }

    template <typename F>
    void Windowed(const double* x, double* v, int from, int n, F f)
    {
        // The last empty value at or before i decides whether the window is whole.
        int lastEmpty = -1;
        for (int k = std::max(0, from - n + 1); k < from; ++k)
            if (IsEmpty(x[k])) lastEmpty = k;
        for (int i = from; i < m_n; ++i) {
            if (IsEmpty(x[i])) lastEmpty = i;
            const int first = i - n + 1;
            v[i] = first >= 0 && lastEmpty < first ? Finite(f(x + first)) : Empty;
        }
    }

    // Y = w * x + (1 - w) * Y', from the first non-empty x; an empty x keeps the state.
    template <typename W>
    void Recursive(const double* x, NodeSeries& out, int from, W weight)
    {
        Fit(out.state, Empty);
        double* y = out.state.data();
        double* v = out.values.data();
        double previous = from > 0 ? y[from - 1] : Empty;
        for (int i = from; i < m_n; ++i) {
            const double w = weight(i);
            if (IsEmpty(x[i]) || IsEmpty(w)) {
                if (i >= m_keepFrom) y[i] = previous;
                v[i] = Empty;
                continue;
            }
            double next = IsEmpty(previous) ? x[i] : w * x[i] + (1 - w) * previous;
            if (!std::isfinite(next)) next = Empty;
            if (i >= m_keepFrom) y[i] = next;
            v[i] = next;
            previous = next;
        }
    }

    void Call(const qrcalc::Node& node, NodeSeries& out, int from)
    {
        double* v = out.values.data();
        switch (node.builtin) {
        case Builtin::Abs: return Map1(node, v, from, [](double x) { return std::fabs(x); });
        case Builtin::Max: return Map2(node, v, from, [](double x, double y) { return std::max(x, y); });
        case Builtin::Min: return Map2(node, v, from, [](double x, double y) { return std::min(x, y); });
        case Builtin::Sqrt: return Map1(node, v, from, [](double x) { return x < 0 ? Empty : std::sqrt(x); });
        case Builtin::Pow: return Map2(node, v, from, [](double x, double y) { return std::pow(x, y); });
        case Builtin::Exp: return Map1(node, v, from, [](double x) { return std::exp(x); });
        case Builtin::Ln: return Map1(node, v, from, [](double x) { return x <= 0 ? Empty : std::log(x); });
        case Builtin::Log: return Map1(node, v, from, [](double x) { return x <= 0 ? Empty : std::log10(x); });
        case Builtin::Round: return Map1(node, v, from, [](double x) { return std::round(x); });
        case Builtin::Floor: return Map1(node, v, from, [](double x) { return std::floor(x); });
        case Builtin::Ceiling: return Map1(node, v, from, [](double x) { return std::ceil(x); });
        case Builtin::Sign: return Map1(node, v, from, [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; });
        case Builtin::Mod: return Map2(node, v, from, [](double x, double y) { return y == 0 ? Empty : std::fmod(x, y); });
        case Builtin::If: {
            const double* c = Operand(node, 0);
            const double* a = Operand(node, 1);
            const double* b = Operand(node, 2);
            for (int i = from; i < m_n; ++i) v[i] = IsEmpty(c[i]) ? Empty : c[i] != 0 ? a[i] : b[i];
            return;
        }
        case Builtin::Between: {
            const double* x = Operand(node, 0);
            const double* a = Operand(node, 1);
            const double* b = Operand(node, 2);
            for (int i = from; i < m_n; ++i) {
                if (IsEmpty(x[i]) || IsEmpty(a[i]) || IsEmpty(b[i])) v[i] = Empty;
                else v[i] = Truth((a[i] <= x[i] && x[i] <= b[i]) || (b[i] <= x[i] && x[i] <= a[i]));
            }
            return;
        }
        case Builtin::Rgb: {
            const double* r = Operand(node, 0);
            const double* g = Operand(node, 1);
            const double* b = Operand(node, 2);
            auto byte = [](double c) { return static_cast<long>(std::clamp(std::trunc(c), 0.0, 255.0)); };
            for (int i = from; i < m_n; ++i) {
                if (IsEmpty(r[i]) || IsEmpty(g[i]) || IsEmpty(b[i])) v[i] = Empty;
                else v[i] = static_cast<double>(byte(r[i]) | byte(g[i]) << 8 | byte(b[i]) << 16);
            }
            return;
        }
        case Builtin::Ref: {
            const double* x = Operand(node, 0);
            const int n = Window(node, 1, 1);
            for (int i = from; i < m_n; ++i) v[i] = i - n >= 0 ? x[i - n] : Empty;
            return;
        }
        case Builtin::Ma: return MovingSum(Operand(node, 0), out, from, Window(node, 1, 1), true);
        case Builtin::Sum: return MovingSum(Operand(node, 0), out, from, Window(node, 1, 0), false);
        case Builtin::Wma: {
            const int n = Window(node, 1, 1);
            const double weights = static_cast<double>(n) * (n + 1) / 2;
            return Windowed(Operand(node, 0), v, from, n, [n, weights](const double* w) {
                double s = 0;
                for (int k = 0; k < n; ++k) s += (k + 1) * w[k];
                return s / weights;
            });
        }
        case Builtin::Hhv: {
            const int n = Window(node, 1, 1);
            return Windowed(Operand(node, 0), v, from, n, [n](const double* w) { return *std::max_element(w, w + n); });
        }
        case Builtin::Llv: {
            const int n = Window(node, 1, 1);
            return Windowed(Operand(node, 0), v, from, n, [n](const double* w) { return *std::min_element(w, w + n); });
        }
        case Builtin::Std:
        case Builtin::Stdp: {
            const int n = Window(node, 1, 1);
            const int divisor = node.builtin == Builtin::Std ? n - 1 : n;
            return Windowed(Operand(node, 0), v, from, n, [n, divisor](const double* w) {
                if (divisor <= 0) return Empty;
                double mean = 0;
                for (int k = 0; k < n; ++k) mean += w[k];
                mean /= n;
                double squares = 0;
                for (int k = 0; k < n; ++k) squares += (w[k] - mean) * (w[k] - mean);
                return std::sqrt(squares / divisor);
            });
        }
        case Builtin::AveDev: {
            const int n = Window(node, 1, 1);
            return Windowed(Operand(node, 0), v, from, n, [n](const double* w) {
                double mean = 0;
                for (int k = 0; k < n; ++k) mean += w[k];
                mean /= n;
                double deviations = 0;
                for (int k = 0; k < n; ++k) deviations += std::fabs(w[k] - mean);
                return deviations / n;
            });
        }
        case Builtin::Count:
        case Builtin::Every:
        case Builtin::Exist: {
            const int n = Window(node, 1, 1);
            const Builtin kind = node.builtin;
            return Windowed(Operand(node, 0), v, from, n, [n, kind](const double* w) {
                int count = 0;
                for (int k = 0; k < n; ++k) count += w[k] != 0;
                if (kind == Builtin::Count) return static_cast<double>(count);
                return Truth(kind == Builtin::Every ? count == n : count > 0);
            });
        }
        case Builtin::Ema: {
            const double alpha = 2.0 / (Window(node, 1, 1) + 1);
            return Recursive(Operand(node, 0), out, from, [alpha](int) { return alpha; });
        }
        case Builtin::Sma: {
            const int n = Window(node, 1, 1);
            const int m = Window(node, 2, 1);
            // (m·x + (n − m)·Y′) / n as written, not through a rounded weight m / n.
            Fit(out.state, Empty);
            double* y = out.state.data();
            const double* x = Operand(node, 0);
            double previous = from > 0 ? y[from - 1] : Empty;
            for (int i = from; i < m_n; ++i) {
                if (IsEmpty(x[i])) {
                    if (i >= m_keepFrom) y[i] = previous;
                    v[i] = Empty;
                    continue;
                }
                double next = IsEmpty(previous) ? x[i] : (m * x[i] + (n - m) * previous) / n;
                if (!std::isfinite(next)) next = Empty;
                if (i >= m_keepFrom) y[i] = next;
                v[i] = next;
                previous = next;
            }
            return;
        }
        case Builtin::Dma: {
            const double* a = Operand(node, 1);
            return Recursive(Operand(node, 0), out, from, [a](int i) { return a[i]; });
        }
        case Builtin::Cross: {
            const double* a = Operand(node, 0);
            const double* b = Operand(node, 1);
            for (int i = from; i < m_n; ++i) {
                if (i == 0 || IsEmpty(a[i]) || IsEmpty(b[i]) || IsEmpty(a[i - 1]) || IsEmpty(b[i - 1])) v[i] = Empty;
                else v[i] = Truth(a[i] > b[i] && a[i - 1] <= b[i - 1]);
            }
            return;
        }
        case Builtin::BarsLast: {
            // The state counts the bars since the condition last held, empty bars included.
            const double* c = Operand(node, 0);
            Fit(out.state, Empty);
            double* since = out.state.data();
            for (int i = from; i < m_n; ++i) {
                const double previous = i > 0 ? since[i - 1] : Empty;
                const bool holds = !IsEmpty(c[i]) && c[i] != 0;
                since[i] = holds ? 0.0 : IsEmpty(previous) ? Empty : previous + 1;
                v[i] = IsEmpty(c[i]) ? Empty : since[i];
            }
            return;
        }
        case Builtin::ValueWhen: {
            const double* c = Operand(node, 0);
            const double* x = Operand(node, 1);
            Fit(out.state, Empty);
            double* last = out.state.data();
            for (int i = from; i < m_n; ++i) {
                const double previous = i > 0 ? last[i - 1] : Empty;
                last[i] = !IsEmpty(c[i]) && c[i] != 0 ? x[i] : previous;
                v[i] = IsEmpty(c[i]) ? Empty : last[i];
            }
            return;
        }
        case Builtin::Dyna: {
            const int field = static_cast<int>(m_program.Operand(node, 0).number);
            const double value = m_input.feeder ? m_input.feeder->Realtime(field) : Empty;
            std::fill(v + from, v + m_n, value);
            return;
        }
        case Builtin::OtherPeriod:
        case Builtin::OtherStock: {
            std::fill(v + from, v + m_n, Empty);
            if (!m_input.feeder) return;
            const qrcalc::Node& fieldNode = m_program.Operand(node, 1);
            const Builtin field = FieldOfName(fieldNode.text);
            const std::vector<double> read = node.builtin == Builtin::OtherPeriod
                ? m_input.feeder->OtherPeriod(static_cast<int>(m_program.Operand(node, 0).number), field)
                : m_input.feeder->OtherStock(m_program.Operand(node, 0).text, field);
            for (int i = from; i < m_n && i < static_cast<int>(read.size()); ++i) v[i] = Finite(read[i]);
            return;
        }
        default:
            // Drawing functions: their record is built from their operands.
            std::fill(v + from, v + m_n, Empty);
            return;
        }
    }

    static Builtin FieldOfName(const std::string& name)
    {
        std::string upper;
        for (const char c : name) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        struct Entry {
            const char* name;
            Builtin field;
        };
        static const Entry Fields[] = {
            { "OPEN", Builtin::Open }, { "O", Builtin::Open }, { "HIGH", Builtin::High }, { "H", Builtin::High },
            { "LOW", Builtin::Low }, { "L", Builtin::Low }, { "CLOSE", Builtin::Close }, { "C", Builtin::Close },
            { "VOL", Builtin::Vol }, { "V", Builtin::Vol }, { "AMOUNT", Builtin::Amount }, { "SETTLE", Builtin::Settle },
            { "VOLSELL", Builtin::VolSell }, { "VOLBUY", Builtin::VolBuy },
        };
        for (const Entry& entry : Fields)
            if (upper == entry.name) return entry.field;
        return Builtin::Close;
    }

    const Program& m_program;
    const EvalInput& m_input;
    std::vector<NodeSeries>& m_series;
    const int m_n;
    // The running sums and recursions keep their state for the last two bars only.
    const int m_keepFrom { m_n - 2 };
};

}  // namespace

double BarField(const HisBar& bar, Builtin field)
{
    const int year = bar.year & 0xFFF;
    const int month = bar.month & 0xF;
    const int day = bar.day & 0x1F;
    switch (field) {
    case Builtin::Open: return bar.open;
    case Builtin::High: return bar.high;
    case Builtin::Low: return bar.low;
    case Builtin::Close: return bar.close;
    case Builtin::Vol: return bar.volume;
    case Builtin::Amount: return bar.amount;
    case Builtin::Settle: return bar.settle;
    case Builtin::VolSell: return bar.volSell;
    case Builtin::VolBuy: return bar.volBuy;
    case Builtin::Date: return year * 10000.0 + month * 100 + day;
    case Builtin::Time: return (bar.hour & 0x1F) * 100.0 + (bar.minute & 0x3F);
    case Builtin::Year: return year;
    case Builtin::Month: return month;
    case Builtin::Day: return day;
    case Builtin::Hour: return bar.hour & 0x1F;
    case Builtin::Minute: return bar.minute & 0x3F;
    case Builtin::Weekday: {
        if (month < 1 || month > 12 || day < 1) return Empty;
        const long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
        return static_cast<double>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday; 0 is Sunday
    }
    default: return Empty;
    }
}

bool IsIncremental(const Program& program)
{
    for (const qrcalc::Node& node : program.nodes) {
        switch (node.builtin) {
        case Builtin::BarCount:
        case Builtin::Multiplier:
        case Builtin::Dyna:
        case Builtin::OtherPeriod:
        case Builtin::OtherStock: return false;
        default: break;
        }
    }
    return true;
}

Program Canonical(const Program& program)
{
    Program canonical = program;
    using Key = std::tuple<int, int, int, int, std::uint64_t, std::string, int, std::vector<int>>;
    std::map<Key, int> seen;
    std::vector<int> first(program.nodes.size());
    for (std::size_t i = 0; i < canonical.nodes.size(); ++i) {
        const qrcalc::Node& node = canonical.nodes[i];
        std::vector<int> operands;
        for (int k = 0; k < node.operandCount; ++k) {
            int& operand = canonical.operands[node.firstOperand + k];
            operand = first[operand];
            operands.push_back(operand);
        }
        std::uint64_t number;
        std::memcpy(&number, &node.number, sizeof number);
        const Key key { static_cast<int>(node.kind), static_cast<int>(node.unary), static_cast<int>(node.binary),
                        static_cast<int>(node.builtin), number, node.text, node.index, std::move(operands) };
        first[i] = seen.emplace(key, static_cast<int>(i)).first->second;
    }
    for (Output& output : canonical.outputs) output.node = first[output.node];
    return canonical;
}

std::vector<int> ReachedNodes(const Program& program)
{
    const int nodes = static_cast<int>(program.nodes.size());
    std::vector<char> used(nodes, 0);
    for (const Output& output : program.outputs)
        if (output.node >= 0 && output.node < nodes) used[output.node] = 1;
    for (int i = nodes - 1; i >= 0; --i) {
        if (!used[i]) continue;
        const qrcalc::Node& node = program.nodes[i];
        const BuiltinInfo* info = node.kind == NodeKind::Call ? &GetBuiltin(node.builtin) : nullptr;
        for (int k = 0; k < node.operandCount; ++k) {
            // Windows, codes and texts are read from their nodes, not from a series.
            if (info && k < MaxBuiltinArgs && info->args[k] != ArgKind::Value) continue;
            used[program.OperandIndex(node, k)] = 1;
        }
    }
    std::vector<int> reached;
    for (int i = 0; i < nodes; ++i)
        if (used[i] && program.nodes[i].kind != NodeKind::String) reached.push_back(i);
    return reached;
}

void Evaluate(const Program& program, const std::vector<int>& reached, const EvalInput& input,
              std::vector<NodeSeries>& series, int from)
{
    series.resize(program.nodes.size());
    Run run(program, input, series);
    from = std::clamp(from, 0, std::max(input.count, 0));
    for (const int node : reached) run.Node(node, from);
}

}  // namespace qrcalc
