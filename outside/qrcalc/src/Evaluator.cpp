#include "Evaluator.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "qrcalc/CalcInterface.h"

namespace qrcalc {

namespace {

constexpr double Empty = std::numeric_limits<double>::quiet_NaN();

bool IsEmpty(double v) { return std::isnan(v); }
// Results that are not finite are empty: v − v is 0 for a finite v, whose sign v − 0 keeps,
// and NaN for the others.
double Finite(double v) { return v - (v - v); }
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


// Bars per block: a block of every scratch series stays in the first-level caches.
constexpr int BlockBars = 256;
// A running sum or deviation is added up again from its window at least this often, so that
// its rounding error does not grow with the series.
constexpr int RecountBars = 1024;
// A sliding deviation's sum of squares is worked out again from its window as soon as the
// slides' steps since the last count add up to more than this many times the sum: each step's
// rounding error is a few units of the last place of the step, so that the sum keeps at least
// thirteen digits even where the window's values lie close together.
constexpr double DeviationDrift = 256;
// Bars a started recursion runs at a time without asking about each.
constexpr int RecurChunk = 64;
// Up to this window a maximum or minimum looks at every bar of it; beyond, it slides.
constexpr int ScannedWindow = 32;

bool IsRecursion(const qrcalc::Node& node)
{
    return node.kind == NodeKind::Call &&
        (node.builtin == Builtin::Ema || node.builtin == Builtin::Sma || node.builtin == Builtin::Dma);
}

// Whether the node carries a state from a calculation to the next.
bool CarriesState(const qrcalc::Node& node)
{
    if (node.kind != NodeKind::Call) return false;
    switch (node.builtin) {
    case Builtin::Ma:
    case Builtin::Sum:
    case Builtin::Std:
    case Builtin::Stdp:
    case Builtin::Ema:
    case Builtin::Sma:
    case Builtin::Dma:
    case Builtin::BarsLast:
    case Builtin::ValueWhen: return true;
    default: return false;
    }
}

// Whether the operand `i` of the node is read at earlier bars than the node's own.
bool ReadsEarlierBars(const qrcalc::Node& node, int i)
{
    if (node.kind != NodeKind::Call) return false;
    switch (node.builtin) {
    case Builtin::Ref:
    case Builtin::Ma:
    case Builtin::Wma:
    case Builtin::Sum:
    case Builtin::Hhv:
    case Builtin::Llv:
    case Builtin::Std:
    case Builtin::Stdp:
    case Builtin::AveDev:
    case Builtin::Count:
    case Builtin::Every:
    case Builtin::Exist: return i == 0;
    case Builtin::Cross: return i < 2;
    default: return false;
    }
}

bool IsValueOperand(const qrcalc::Node& node, int i)
{
    if (node.kind != NodeKind::Call) return true;
    const BuiltinInfo& info = GetBuiltin(node.builtin);
    return i >= MaxBuiltinArgs || info.args[i] == ArgKind::Value;
}

Storage StorageOf(const qrcalc::Node& node)
{
    switch (node.kind) {
    case NodeKind::String: return Storage::None;
    case NodeKind::Number:
    case NodeKind::Param: return Storage::Constant;
    case NodeKind::Field:
        switch (node.builtin) {
        case Builtin::BarCount:
        case Builtin::Period:
        case Builtin::Multiplier: return Storage::Constant;
        case Builtin::BarPos:
        case Builtin::IsLast: return Storage::Block;
        default: return Storage::Field;
        }
    case NodeKind::Call:
        if (node.builtin == Builtin::Dyna || GetBuiltin(node.builtin).kind == BuiltinKind::Drawing) return Storage::Constant;
        return Storage::Block;
    default: return Storage::Block;
    }
}

// A recursion of one block: Y = w·x + (1 − w)·Y′, or (m·x + (n − m)·Y′) / n for SMA, from the
// first non-empty x; an empty x gives an empty value and keeps the state.
struct Recursion {
    const double* x { nullptr };
    const double* weights { nullptr };  // per bar for DMA, else null
    double weight { 0 };
    bool sma { false };
    double m { 0 };
    double rest { 0 };  // n − m
    double n { 1 };
    double* v { nullptr };
    NodeSeries* series { nullptr };
    int start { 0 };
    int count { 0 };
};

// A line's first column never holds a text (every kind keeps its texts in further
// columns), so a cell is written without being read first.
void WriteCell(CalcParam* cell, double v)
{
    auto* bytes = reinterpret_cast<unsigned char*>(cell);
    const bool empty = IsEmpty(v);
    const double payload = empty ? 0.0 : v;
    bytes[0] = empty ? CalcParam::Empty : CalcParam::Double;
    std::memcpy(bytes + 1, &payload, sizeof payload);
}

// Cells followed by more cells of the same record. Each is written in one store of 16 bytes:
// the type, the value, and 7 bytes over the start of the next cell, which is written after it.
void WriteCellsBeforeOthers(CalcParam* cells, const double* values, int count)
{
    auto* bytes = reinterpret_cast<char*>(cells);
    int j = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_cvtsi32_si128(CalcParam::Double);
    const __m128i second = _mm_slli_si128(first, 8);
    const __m128i rest = _mm_andnot_si128(_mm_cvtsi32_si128(0xFF), _mm_set1_epi32(-1));
    for (; j + 2 <= count; j += 2) {
        const __m128d v = _mm_loadu_pd(values + j);
        const __m128i present = _mm_castpd_si128(_mm_cmpeq_pd(v, v));
        const __m128i payload = _mm_and_si128(_mm_castpd_si128(v), present);
        const __m128i types = _mm_and_si128(present, _mm_or_si128(first, second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 9 * j),
                         _mm_or_si128(_mm_slli_si128(payload, 1), _mm_and_si128(types, first)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 9 * j + 9),
                         _mm_or_si128(_mm_and_si128(_mm_srli_si128(payload, 7), rest), _mm_srli_si128(types, 8)));
    }
#endif
    for (; j < count; ++j) WriteCell(cells + j, values[j]);
}

// The cells of a block of a line; `last` when the block holds the record's last row.
void WriteCells(CalcParam* cells, const double* values, int count, bool last)
{
    const int before = last ? count - 1 : count;
    WriteCellsBeforeOthers(cells, values, std::max(before, 0));
    if (last && count > 0) WriteCell(cells + count - 1, values[count - 1]);
}

class Run {
public:
    Run(const Program& program, const Plan& plan, const EvalInput& input, std::vector<NodeSeries>& series,
        Workspace& workspace, int from, RowSink& sink)
        : m_program(program), m_plan(plan), m_input(input), m_series(series), m_workspace(workspace), m_sink(sink),
          m_n(std::max(input.count, 0)), m_from(std::clamp(from, 0, m_n)), m_depth(plan.maxLag + 1)
    {
    }

    // Reads the constants and the feeder series, makes room and takes up the kept states.
    bool Start()
    {
        const std::size_t nodes = m_program.nodes.size();
        m_series.resize(nodes);
        m_fieldOf.assign(nodes, nullptr);
        m_load.assign(nodes, false);
        m_constant.assign(nodes, Empty);
        if (m_from > 0) {
            for (const int node : m_plan.reached) {
                if (!CarriesState(m_program.nodes[node])) continue;
                const NodeSeries& s = m_series[node];
                if (s.keptBar[0] != m_from - 1 && s.keptBar[1] != m_from - 1) return false;
            }
        }
        const std::size_t blocks = static_cast<std::size_t>(m_plan.slots) * m_depth * BlockBars;
        if (m_workspace.blocks.size() < blocks) m_workspace.blocks.resize(blocks);
        for (const int node : m_plan.reached) {
            const qrcalc::Node& n = m_program.nodes[node];
            NodeSeries& s = m_series[node];
            switch (m_plan.storage[node]) {
            case Storage::Field: StartField(node, n.builtin); break;
            case Storage::Whole: s.values.Fit(m_n, m_from); break;
            default: break;
            }
            if (m_plan.storage[node] == Storage::Constant || m_plan.storage[node] == Storage::Whole) {
                m_constant[node] = ConstantOf(n);
                if (m_plan.storage[node] == Storage::Constant) std::fill_n(Scratch(node, 0), BlockBars, m_constant[node]);
            }
            if (n.kind == NodeKind::Call && (n.builtin == Builtin::OtherPeriod || n.builtin == Builtin::OtherStock)) ReadFeeder(n, s);
            if (CarriesState(n)) TakeState(n, s);
        }
        return true;
    }

    // `direct`: a moving sum that is a line writes its cells in its own loop where it can.
    void Rounds(bool direct)
    {
        const int blocks = (m_n - m_from + BlockBars - 1) / BlockBars;
        std::vector<Recursion>& recursions = m_recursions;
        if (direct) FindDirectLines();
        for (int round = 0; round < blocks + m_plan.maxLag; ++round) {
            for (const int node : m_plan.steps) {
                const int block = round - m_plan.lag[node];
                if (block < 0 || block >= blocks) continue;
                const int start = m_from + block * BlockBars;
                const int output = m_directOutput.empty() ? -1 : m_directOutput[node];
                if (output >= 0) {
                    m_stepCells = m_sink.Cells(output, start);
                    m_stepWritten = &m_written[node];
                }
                Step(node, start);
                m_stepCells = nullptr;
                m_stepWritten = nullptr;
            }
            recursions.clear();
            for (const int node : m_plan.recursions) {
                const int block = round - m_plan.lag[node];
                if (block >= 0 && block < blocks) recursions.push_back(RecursionOf(node, m_from + block * BlockBars));
            }
            RunRecursions(recursions);
            for (const auto& [output, node] : m_plan.lines) {
                const int block = round - m_plan.lag[node];
                if (block < 0 || block >= blocks) continue;
                WriteLine(output, node, m_from + block * BlockBars);
            }
        }
        MarkFieldsRead();
    }

    // The rounds of a fused shape: each block of the nodes before its recursions or windows as
    // above, then those and the lines after them a chunk at a time, in one loop over the bars
    // where the shape's loop allows it (every recursion started, every window whole and without
    // an empty value), else node by node.
    void FusedRounds()
    {
        const Fusion& fusion = m_plan.fusion;
        m_fused = true;
        std::vector<std::pair<int, int>> tailLines;
        std::vector<std::pair<int, int>> prefixLines;
        for (const auto& line : m_plan.lines)
            (std::find(fusion.tail.begin(), fusion.tail.end(), line.second) != fusion.tail.end() ? tailLines : prefixLines)
                .push_back(line);
        CalcParam* lineCells[3] {};
        // The recursions' weights, which are the same at every bar.
        Recursion weights[3];
        for (int k = 0; k < 3 && fusion.shape != FusedShape::MovingBand; ++k) {
            const int node = fusion.nodes[fusion.shape == FusedShape::EmaSpread ? (k < 2 ? k + 1 : 4) : std::min(k + 1, 2)];
            weights[k] = RecursionOf(node, m_from);
        }
        for (int block = m_from; block < m_n; block += BlockBars) {
            m_blockStart = block;
            m_stride = BlockBars;
            for (const int node : fusion.prefix) Step(node, block);
            for (const auto& [output, node] : prefixLines) WriteLine(output, node, block);
            const int blockEnd = std::min(block + BlockBars, m_n);
            m_stride = RecurChunk;
            for (int start = block; start < blockEnd; start += RecurChunk) {
                const int count = std::min(RecurChunk, blockEnd - start);
                // The last two bars keep their states: they go node by node.
                if (start + count <= m_n - 2) {
                    for (int k = 0; k < 3; ++k) lineCells[k] = m_sink.Cells(tailLines[k].first, start);
                    if (FusedChunk(start, count, weights, tailLines, lineCells)) continue;
                }
                for (const int node : fusion.inner) Step(node, start);
                for (const int node : fusion.tail) {
                    if (!IsRecursion(m_program.nodes[node])) {
                        Step(node, start);
                        continue;
                    }
                    m_recursions.assign(1, RecursionOf(node, start));
                    RunRecursions(m_recursions);
                }
                for (const auto& [output, node] : tailLines) WriteLine(output, node, start);
            }
        }
        MarkFieldsRead();
    }

private:
    int Length(int start) const { return std::min(m_stride, m_n - start); }

    // A fused MovingBand chunk where both windows are whole, hold no empty value and meet no
    // recount: the moving sum's and the deviation's slides as QuickSum and QuickDeviation run
    // them, and the lines from them. Their tests at the end are those of QuickSum and
    // QuickDeviation; a band or line that overflows is empty, as its node makes it.
    bool BandChunk(int start, int count, const std::vector<std::pair<int, int>>& lines, CalcParam* const (&cells)[3])
    {
        const Fusion& f = m_plan.fusion;
        const int* nodes = f.nodes;
        const int end = start + count;
        NodeSeries& sum = m_series[nodes[1]];
        NodeSeries& dev = m_series[nodes[3]];
        const int n = Window(m_program.nodes[nodes[1]], 1, 1);
        const int m = Window(m_program.nodes[nodes[3]], 1, 1);
        auto recountAfter = [&](int window) {
            const int recount = std::max(window, RecountBars);
            return (start + recount - 1) / recount * recount >= end;
        };
        // The moving sum: steady, no empty value in its window, some value not zero.
        if (start < n || sum.run[1] != 0 || sum.run[2] <= 0 || !recountAfter(n)) return false;
        // The deviation: whole, no empty value in its window, a divisor above 0.
        if (start == m_from || dev.run[2] == 0 || m < 2 || dev.run[3] >= start - m + 1 || !recountAfter(m)) return false;
        const double* x = At(nodes[0], 0);
        const double* y = At(nodes[2], 0);
        const double divisor = n;
        const double share = 1.0 / m, rest = 1 - share;
        const double perDivisor = 1.0 / (m - 1);
        const double k = m_constant[nodes[4]];
        const bool kFirst = f.constantFirst[0];
        double total = sum.run[0];
        int nonZero = static_cast<int>(sum.run[2]);
        int least = nonZero;
        double mean = dev.run[0], squares = dev.run[1], drift = dev.run[5], pivot = dev.run[4];
        CalcParam* middle = CellsOf(nodes[1], lines, cells);
        CalcParam* upper = CellsOf(nodes[6], lines, cells);
        CalcParam* lower = CellsOf(nodes[7], lines, cells);
        for (int i = start; i < end; ++i) {
            const double in = x[i], out = x[i - n];
            total += in - out;
            nonZero += (in != 0) - (out != 0);
            least = std::min(least, nonZero);
            const double average = total / divisor;
            // (in - moved) + (out - mean) is 2 (out - mean) + (in - out) (1 - share).
            const double change = y[i] - y[i - m], leaving = (y[i - m] - pivot) - mean;
            const double moved = mean + change * share;
            const double step = change * ((leaving + leaving) + change * rest);
            squares += step;
            drift += std::fabs(step);
            mean = moved;
            if (drift > DeviationDrift * squares) {
                WholeDeviation(y, i - m + 1, i, m, pivot, mean, squares);
                drift = 0;
            }
            const double deviation = std::sqrt(std::max(squares, 0.0) * perDivisor);
            const double band = kFirst ? k * deviation : deviation * k;
            WriteCell(middle + (i - start), average);
            WriteCell(upper + (i - start), Finite(average + band));
            WriteCell(lower + (i - start), Finite(average - band));
        }
        if (least <= 0 || !(std::fabs(total) <= DBL_MAX)) return false;
        if (!(std::fabs(mean) <= DBL_MAX) || !(std::fabs(squares) <= DBL_MAX)) return false;
        sum.run[0] = total;
        sum.run[2] = nonZero;
        dev.run[0] = mean;
        dev.run[1] = squares;
        dev.run[4] = pivot;
        dev.run[5] = drift;
        return true;
    }

    // Whether a value is zero, of either sign.
    static bool AnyZero(const double* x, int from, int to)
    {
        int i = from;
#if defined(__SSE2__)
        const __m128d zero = _mm_setzero_pd();
        __m128d zeros = zero;
        for (; i + 2 <= to; i += 2) zeros = _mm_or_pd(zeros, _mm_cmpeq_pd(_mm_loadu_pd(x + i), zero));
        if (_mm_movemask_pd(zeros) != 0) return true;
#endif
        for (; i < to; ++i)
            if (x[i] == 0) return true;
        return false;
    }

    static bool AnyEmpty(const double* x, int from, int to)
    {
        int i = from;
#if defined(__SSE2__)
        __m128d empties = _mm_setzero_pd();
        for (; i + 2 <= to; i += 2) {
            const __m128d v = _mm_loadu_pd(x + i);
            empties = _mm_or_pd(empties, _mm_cmpunord_pd(v, v));
        }
        if (_mm_movemask_pd(empties) != 0) return true;
#endif
        for (; i < to; ++i)
            if (IsEmpty(x[i])) return true;
        return false;
    }

    // The stochastic of a fused SmaPair's chunk, from the fields, where every window is whole and
    // holds no empty value (else false): the windows are scanned oldest first, as Scanned does,
    // and each difference, quotient and product is tested as its node tests it. It is worked out
    // before the recursions, a pass per window position over the chunk's bars: the bars do not
    // wait on each other, so a pass runs them side by side.
    bool StochasticOf(int start, int count, double* stochastic)
    {
        const Fusion& f = m_plan.fusion;
        const int* sn = f.stochasticNodes;
        const int lowWindow = Window(m_program.nodes[sn[3]], 1, 1);
        const int highWindow = Window(m_program.nodes[sn[4]], 1, 1);
        if (lowWindow > ScannedWindow || highWindow > ScannedWindow) return false;
        const int first = start - std::max(lowWindow, highWindow) + 1;
        const double* c = At(sn[0], 0);
        const double* low = At(sn[1], 0);
        const double* high = At(sn[2], 0);
        const int end = start + count;
        if (first < 0 || AnyEmpty(c, start, end) || AnyEmpty(low, start - lowWindow + 1, end) ||
            AnyEmpty(high, start - highWindow + 1, end))
            return false;
        const double scale = m_constant[sn[5]];
        const bool scaleFirst = f.stochasticConstantFirst;
        double lo[RecurChunk], hi[RecurChunk];
        const double* lw = low + start - lowWindow + 1;
        const double* hw = high + start - highWindow + 1;
        for (int j = 0; j < count; ++j) lo[j] = lw[j];
        for (int w = 1; w < lowWindow; ++w)
            for (int j = 0; j < count; ++j) lo[j] = lw[j + w] < lo[j] ? lw[j + w] : lo[j];
        for (int j = 0; j < count; ++j) hi[j] = hw[j];
        for (int w = 1; w < highWindow; ++w)
            for (int j = 0; j < count; ++j) hi[j] = hw[j + w] > hi[j] ? hw[j + w] : hi[j];
        const double* close = c + start;
        for (int j = 0; j < count; ++j) {
            const double q = Finite(Finite(close[j] - lo[j]) / Finite(hi[j] - lo[j]));
            stochastic[j] = Finite(scaleFirst ? scale * q : q * scale);
        }
        return true;
    }

    void WriteLine(int output, int node, int start)
    {
        CalcParam* cells = m_sink.Cells(output, start);
        const double* v = At(node, start);
        const int count = Length(start);
        int at = 0;
        if (!m_written.empty()) {
            // Around the stretches the node's own loop wrote; a stretch's last cell before one
            // of those is written alone, not over the next cell.
            WrittenCells& written = m_written[node];
            for (int k = 0; k < written.count; ++k) {
                const int from = written.from[k] - start;
                WriteCells(cells + at, v + at, from - at, true);
                at = written.to[k] - start;
            }
            written.count = 0;
        }
        WriteCells(cells + at, v + at, count - at, start + count == m_n);
    }

    // The lines that are moving sums, each the only line of its node.
    void FindDirectLines()
    {
        m_directOutput.assign(m_program.nodes.size(), -1);
        m_written.assign(m_program.nodes.size(), WrittenCells {});
        std::vector<int> lines(m_program.nodes.size(), 0);
        for (const auto& line : m_plan.lines) ++lines[line.second];
        for (const auto& [output, node] : m_plan.lines) {
            const qrcalc::Node& n = m_program.nodes[node];
            if (lines[node] == 1 && n.kind == NodeKind::Call && (n.builtin == Builtin::Ma || n.builtin == Builtin::Sum))
                m_directOutput[node] = output;
        }
    }

    void MarkFieldsRead()
    {
        for (const int node : m_plan.reached)
            if (m_fieldOf[node]) {
                m_fieldOf[node]->input = m_input.input;
                m_fieldOf[node]->count = m_n;
            }
    }

    // The cells of the fused line `node`.
    static CalcParam* CellsOf(int node, const std::vector<std::pair<int, int>>& lines, CalcParam* const (&cells)[3])
    {
        for (int k = 0; k < 3; ++k)
            if (lines[k].second == node) return cells[k];
        return nullptr;
    }

    // Bars `start` to `start + count` of a fused shape whose recursions have all started, with
    // the same operations in the same order as the nodes' own steps. An empty input or a value
    // that is not finite leaves its recursion's later states not finite (see Quick), so the last
    // states tell whether every bar was a plain step; false, with the states as they were and
    // the cells to be written again, when not.
    //
    // Where every state is finite, so is each recursion's input: a difference of EMAs that
    // overflowed would have left the next EMA infinite. Only the products and differences after
    // the last recursion may overflow, and a sum or product of values one of which is not finite
    // is not finite either, so one test for finiteness at the end gives the bits of the nodes'
    // tests at every step.
    bool FusedChunk(int start, int count, const Recursion (&weights)[3], const std::vector<std::pair<int, int>>& lines,
                    CalcParam* const (&cells)[3])
    {
        const Fusion& f = m_plan.fusion;
        const int* n = f.nodes;
        const double* x = At(n[0], start);
        if (f.shape == FusedShape::MovingBand) return BandChunk(start, count, lines, cells);
        if (f.shape == FusedShape::EmaSpread) {
            NodeSeries* s[3] { &m_series[n[1]], &m_series[n[2]], &m_series[n[4]] };
            double y1 = s[0]->run[0], y2 = s[1]->run[0], y3 = s[2]->run[0];
            if (IsEmpty(y1) || IsEmpty(y2) || IsEmpty(y3)) return false;
            const WeightStep a(weights[0]), b(weights[1]), c(weights[2]);
            const double k = m_constant[n[6]];
            const bool kFirst = f.constantFirst[0];
            CalcParam* dif = CellsOf(n[3], lines, cells);
            CalcParam* dea = CellsOf(n[4], lines, cells);
            CalcParam* bar = CellsOf(n[7], lines, cells);
            for (int j = 0; j < count; ++j) {
                const double in = x[j];
                y1 = a.Next(in, y1, j);
                y2 = b.Next(in, y2, j);
                const double d = y1 - y2;
                y3 = c.Next(d, y3, j);
                const double spread = d - y3;
                WriteCell(dif + j, d);
                WriteCell(dea + j, y3);
                WriteCell(bar + j, Finite(kFirst ? k * spread : spread * k));
            }
            if (!(std::fabs(y1) <= DBL_MAX) || !(std::fabs(y2) <= DBL_MAX) || !(std::fabs(y3) <= DBL_MAX)) return false;
            s[0]->run[0] = y1;
            s[1]->run[0] = y2;
            s[2]->run[0] = y3;
            return true;
        }
        NodeSeries* s[2] { &m_series[n[1]], &m_series[n[2]] };
        double y1 = s[0]->run[0], y2 = s[1]->run[0];
        if (IsEmpty(y1) || IsEmpty(y2)) return false;
        double stochastic[RecurChunk];
        if (f.stochastic) {
            if (!StochasticOf(start, count, stochastic)) return false;
            x = stochastic;
        }
        const SmaStep first(weights[0]), second(weights[1]);
        const double a = m_constant[n[3]], b = m_constant[n[5]];
        const bool aFirst = f.constantFirst[0], bFirst = f.constantFirst[1];
        CalcParam* k = CellsOf(n[1], lines, cells);
        CalcParam* d = CellsOf(n[2], lines, cells);
        CalcParam* difference = CellsOf(n[7], lines, cells);
        for (int j = 0; j < count; ++j) {
            y1 = first.Next(x[j], y1, j);
            y2 = second.Next(y1, y2, j);
            WriteCell(k + j, y1);
            WriteCell(d + j, y2);
            WriteCell(difference + j, Finite((aFirst ? a * y1 : y1 * a) - (bFirst ? b * y2 : y2 * b)));
        }
        if (!(std::fabs(y1) <= DBL_MAX) || !(std::fabs(y2) <= DBL_MAX)) return false;
        s[0]->run[0] = y1;
        s[1]->run[0] = y2;
        return true;
    }

    double* Scratch(int node, int block)
    {
        const std::size_t at = (static_cast<std::size_t>(m_plan.slot[node]) * m_depth + block) * BlockBars;
        return m_workspace.blocks.data() + at;
    }

    // The values of the node from bar `start` on, within its block.
    double* At(int node, int start)
    {
        switch (m_plan.storage[node]) {
        case Storage::Constant: return Scratch(node, 0);
        case Storage::Field: return m_fieldOf[node]->values.data() + start;
        case Storage::Whole: return m_series[node].values.data() + start;
        default:
            // A fused run keeps one block a node and runs its chunks within it.
            if (m_fused) return Scratch(node, 0) + (start - m_blockStart);
            return Scratch(node, (start - m_from) / BlockBars % m_depth);
        }
    }

    const double* Operand(const qrcalc::Node& node, int i, int start) { return At(m_program.OperandIndex(node, i), start); }

    // A series that keeps every bar, indexed by bar.
    const double* Earlier(const qrcalc::Node& node, int i) { return At(m_program.OperandIndex(node, i), 0); }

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

    double ConstantOf(const qrcalc::Node& node) const
    {
        switch (node.kind) {
        case NodeKind::Number: return node.number;
        case NodeKind::Param: return ParamValue(node.index);
        case NodeKind::Field:
            if (node.builtin == Builtin::BarCount) return m_n;
            if (node.builtin == Builtin::Period) return m_input.periodCode;
            if (node.builtin == Builtin::Multiplier) return m_input.feeder ? m_input.feeder->Multiplier() : Empty;
            return Empty;
        case NodeKind::Call:
            if (node.builtin == Builtin::Dyna) {
                const int field = static_cast<int>(m_program.Operand(node, 0).number);
                return m_input.feeder ? m_input.feeder->Realtime(field) : Empty;
            }
            return Empty;
        default: return Empty;
        }
    }

    // The field is read from the bars where they are new; the bars before `from` are those it
    // was read from, unless it holds fewer.
    void StartField(int node, Builtin field)
    {
        FieldSeries& f = m_input.fields->fields[field];
        m_fieldOf[node] = &f;
        const int had = std::min(f.count, m_n);
        f.values.Fit(m_n, had);
        if (f.input == m_input.input && f.count == m_n) return;
        if (had < m_from) LoadField(f.values.data(), field, had, m_from);
        m_load[node] = true;
    }

    void LoadField(double* v, Builtin field, int from, int to) const
    {
        const HisBar* bars = m_input.bars;
        switch (field) {
        case Builtin::Open: return Load(v, from, to, [](const HisBar& b) { return b.open; });
        case Builtin::High: return Load(v, from, to, [](const HisBar& b) { return b.high; });
        case Builtin::Low: return Load(v, from, to, [](const HisBar& b) { return b.low; });
        case Builtin::Close: return Load(v, from, to, [](const HisBar& b) { return b.close; });
        case Builtin::Vol: return Load(v, from, to, [](const HisBar& b) { return b.volume; });
        case Builtin::Amount: return Load(v, from, to, [](const HisBar& b) { return b.amount; });
        default:
            for (int i = from; i < to; ++i) v[i] = Finite(BarField(bars[i], field));
            return;
        }
    }

    template <typename F>
    void Load(double* v, int from, int to, F field) const
    {
        const HisBar* bars = m_input.bars;
        for (int i = from; i < to; ++i) v[i] = Finite(field(bars[i]));
    }

    void ReadFeeder(const qrcalc::Node& node, NodeSeries& s)
    {
        s.read.clear();
        if (!m_input.feeder) return;
        const Builtin field = FieldOfName(m_program.Operand(node, 1).text);
        s.read = node.builtin == Builtin::OtherPeriod
            ? m_input.feeder->OtherPeriod(static_cast<int>(m_program.Operand(node, 0).number), field)
            : m_input.feeder->OtherStock(m_program.Operand(node, 0).text, field);
    }

    // The state after bar from - 1, or the state before the first bar.
    void TakeState(const qrcalc::Node& node, NodeSeries& s) const
    {
        if (m_from > 0) {
            const int k = s.keptBar[0] == m_from - 1 ? 0 : 1;
            std::copy_n(s.kept[k], NodeStateSize, s.run);
            return;
        }
        std::fill_n(s.run, NodeStateSize, 0.0);
        if (IsRecursion(node) || node.builtin == Builtin::BarsLast || node.builtin == Builtin::ValueWhen) s.run[0] = Empty;
    }

    // Keeps the state after bar i when it is one of the last two.
    void Keep(NodeSeries& s, int i, const double* state) const
    {
        if (i < m_n - 2) return;
        const int k = i - (m_n - 2);
        s.keptBar[k] = i;
        std::copy_n(state, NodeStateSize, s.kept[k]);
    }
    void Keep(NodeSeries& s, int i, double value) const
    {
        const double state[NodeStateSize] { value };
        Keep(s, i, state);
    }

    void Step(int index, int start)
    {
        const qrcalc::Node& node = m_program.nodes[index];
        const int count = Length(start);
        double* v = At(index, start);
        switch (node.kind) {
        case NodeKind::String: return;
        case NodeKind::Number:
        case NodeKind::Param:
            if (m_plan.storage[index] == Storage::Whole) std::fill_n(v, count, m_constant[index]);
            return;
        case NodeKind::Field: return Field(index, node.builtin, v, start, count);
        case NodeKind::Unary: {
            const double* a = Operand(node, 0, start);
            if (node.unary == UnaryOp::Negate)
                for (int j = 0; j < count; ++j) v[j] = IsEmpty(a[j]) ? Empty : -a[j];
            else
                for (int j = 0; j < count; ++j) v[j] = IsEmpty(a[j]) ? Empty : Truth(a[j] == 0);
            return;
        }
        case NodeKind::Binary: return Binary(node.binary, Operand(node, 0, start), Operand(node, 1, start), v, count);
        case NodeKind::Call: return Call(index, node, v, start, count);
        }
    }

    void Field(int index, Builtin field, double* v, int start, int count)
    {
        switch (m_plan.storage[index]) {
        case Storage::Field:
            if (m_load[index]) LoadField(m_fieldOf[index]->values.data(), field, start, start + count);
            return;
        case Storage::Constant: return;
        default: break;
        }
        switch (field) {
        case Builtin::BarPos:
            for (int j = 0; j < count; ++j) v[j] = start + j + 1;
            return;
        case Builtin::IsLast:
            for (int j = 0; j < count; ++j) v[j] = Truth(start + j == m_n - 1);
            return;
        default: std::fill_n(v, count, m_constant[index]); return;
        }
    }

    template <typename F>
    static void Each(const double* a, const double* b, double* v, int count, F f)
    {
        for (int j = 0; j < count; ++j) v[j] = f(a[j], b[j]);
    }

    // Sums, differences and products of non-empty values are empty only where they are not
    // finite, which a NaN operand also is; a quotient by 0 is not finite either.
    static void Binary(BinaryOp op, const double* a, const double* b, double* v, int count)
    {
        auto compare = [](double x, double y, bool holds) { return IsEmpty(x) || IsEmpty(y) ? Empty : Truth(holds); };
        switch (op) {
        case BinaryOp::Add: return Each(a, b, v, count, [](double x, double y) { return Finite(x + y); });
        case BinaryOp::Subtract: return Each(a, b, v, count, [](double x, double y) { return Finite(x - y); });
        case BinaryOp::Multiply: return Each(a, b, v, count, [](double x, double y) { return Finite(x * y); });
        case BinaryOp::Divide: return Each(a, b, v, count, [](double x, double y) { return Finite(x / y); });
        case BinaryOp::Less: return Each(a, b, v, count, [&](double x, double y) { return compare(x, y, x < y); });
        case BinaryOp::LessEqual: return Each(a, b, v, count, [&](double x, double y) { return compare(x, y, x <= y); });
        case BinaryOp::Greater: return Each(a, b, v, count, [&](double x, double y) { return compare(x, y, x > y); });
        case BinaryOp::GreaterEqual: return Each(a, b, v, count, [&](double x, double y) { return compare(x, y, x >= y); });
        case BinaryOp::Equal: return Each(a, b, v, count, [&](double x, double y) { return compare(x, y, x == y); });
        case BinaryOp::NotEqual: return Each(a, b, v, count, [&](double x, double y) { return compare(x, y, x != y); });
        case BinaryOp::And: return Each(a, b, v, count, [&](double x, double y) { return compare(x, y, x != 0 && y != 0); });
        case BinaryOp::Or: return Each(a, b, v, count, [&](double x, double y) { return compare(x, y, x != 0 || y != 0); });
        }
    }

    template <typename F>
    void Map1(const qrcalc::Node& node, double* v, int start, int count, F f)
    {
        const double* a = Operand(node, 0, start);
        for (int j = 0; j < count; ++j) v[j] = IsEmpty(a[j]) ? Empty : Finite(f(a[j]));
    }

    template <typename F>
    void Map2(const qrcalc::Node& node, double* v, int start, int count, F f)
    {
        const double* a = Operand(node, 0, start);
        const double* b = Operand(node, 1, start);
        for (int j = 0; j < count; ++j) v[j] = IsEmpty(a[j]) || IsEmpty(b[j]) ? Empty : Finite(f(a[j], b[j]));
    }

    // The window's last empty bar before bar `start`, when the calculation starts there.
    static int LastEmptyBefore(const double* x, int start, int n)
    {
        int lastEmpty = -1;
        for (int k = std::max(0, start - n + 1); k < start; ++k)
            if (IsEmpty(x[k])) lastEmpty = k;
        return lastEmpty;
    }

    // A window function of the last n values, empty while they hold an empty value or reach
    // before the first bar; `f` sees the window's first value.
    template <typename F>
    void Windowed(const qrcalc::Node& node, NodeSeries& s, double* v, int start, int count, int n, F f)
    {
        const double* x = Earlier(node, 0);
        int lastEmpty = start == m_from ? LastEmptyBefore(x, start, n) : static_cast<int>(s.run[0]);
        for (int i = start; i < start + count; ++i) {
            if (IsEmpty(x[i])) lastEmpty = i;
            const int first = i - n + 1;
            v[i - start] = first >= 0 && lastEmpty < first ? Finite(f(x + first)) : Empty;
        }
        s.run[0] = lastEmpty;
    }

    static double WindowSum(const double* x, int i, int n)
    {
        double s = 0;
        for (int k = n > 0 ? std::max(0, i - n + 1) : 0; k <= i; ++k)
            if (!IsEmpty(x[k])) s += x[k];
        return s;
    }

    // A moving sum: the sum of the window's non-empty values, their number of non-zero ones
    // and its number of empty ones. `n` 0 sums from bar 0, with the rounding error carried.
    void MovingSum(const qrcalc::Node& node, NodeSeries& s, double* v, int start, int count, int n, bool average)
    {
        const double* x = Earlier(node, 0);
        double sum = s.run[0];
        int empties = static_cast<int>(s.run[1]);
        int nonZero = static_cast<int>(s.run[2]);
        double carried = s.run[3];
        const double divisor = average ? n : 1;
        const int recount = std::max(n, RecountBars);
        int nextRecount = (start + recount - 1) / recount * recount;
        const int end = start + count;
        // The bars before the last two whose window is whole and reaches back n bars.
        const int steadyFrom = n > 0 ? std::clamp(n, start, end) : end;
        const int steadyTo = std::clamp(m_n - 2, steadyFrom, end);
        CalcParam* const cells = m_stepCells ? m_stepCells - start : nullptr;  // by bar
        int i = start;
        auto general = [&](int to) {
            for (; i < to; ++i) {
                double change = 0;
                const double in = x[i];
                if (IsEmpty(in)) ++empties;
                else {
                    change = in;
                    nonZero += in != 0;
                }
                if (n > 0 && i - n >= 0) {
                    const double out = x[i - n];
                    if (IsEmpty(out)) --empties;
                    else {
                        change -= out;
                        nonZero -= out != 0;
                    }
                }
                if (n > 0) {
                    sum += change;
                    // A window of zeros sums to 0 exactly; the residue of earlier values goes.
                    if (nonZero == 0) sum = 0;
                    else if (i == nextRecount || !std::isfinite(sum)) sum = WindowSum(x, i, n);
                } else {
                    const double total = sum + change;
                    carried += std::fabs(sum) >= std::fabs(change) ? (sum - total) + change : (change - total) + sum;
                    sum = total;
                    if (nonZero == 0 || !std::isfinite(sum)) {
                        sum = nonZero == 0 ? 0 : WindowSum(x, i, n);
                        carried = 0;
                    }
                }
                if (i == nextRecount) nextRecount += recount;
                if (i >= m_n - 2) {
                    const double kept[NodeStateSize] { sum, static_cast<double>(empties), static_cast<double>(nonZero), carried };
                    Keep(s, i, kept);
                }
                const bool full = n == 0 || i - n + 1 >= 0;
                v[i - start] = full && empties == 0 ? Finite((sum + carried) / divisor) : Empty;
            }
        };
        general(steadyFrom);
        // The same steps where the window is whole and no value is empty: no bar waits on a
        // branch it cannot foresee.
        while (i < steadyTo) {
            const int to = std::min(steadyTo, nextRecount);
            bool steady = true;
            while (i < to && steady) {
                const int end = std::min(to, i + RecurChunk);
                if (empties == 0 && QuickSum(x, v - start, cells, i, end, n, divisor, sum, nonZero)) {
                    if (m_stepWritten) m_stepWritten->Add(i, end);
                    i = end;
                    continue;
                }
                for (; i < end; ++i) {
                    const double in = x[i];
                    const double out = x[i - n];
                    if (IsEmpty(in) || IsEmpty(out) || empties != 0) {
                        steady = false;
                        break;
                    }
                    sum += in - out;
                    nonZero += (in != 0) - (out != 0);
                    if (nonZero == 0) [[unlikely]] sum = 0;
                    else if (!(std::fabs(sum) <= DBL_MAX)) [[unlikely]] sum = WindowSum(x, i, n);
                    v[i - start] = sum / divisor;
                }
            }
            if (i < steadyTo) general(i + 1);
        }
        general(end);
        s.run[0] = sum;
        s.run[1] = empties;
        s.run[2] = nonZero;
        s.run[3] = carried;
    }

    // Bars `from` to `to` of a moving sum whose window is whole: only the sums. An empty value
    // leaves the sum empty and an overflow leaves it not finite, so the last sum and the least
    // number of non-zero values tell whether every bar was a plain step; false, with the state as
    // it was, when not.
    // With `cells`, the line's cells of those bars are written too, in the same loop: the
    // divisions leave room for them.
    static bool QuickSum(const double* x, double* v, CalcParam* cells, int from, int to, int n, double divisor, double& sum,
                         int& nonZero)
    {
        if (nonZero <= 0) return false;
        if (cells) return QuickSumOf<true>(x, v, cells, from, to, n, divisor, sum, nonZero);
        return QuickSumOf<false>(x, v, cells, from, to, n, divisor, sum, nonZero);
    }

    template <bool WithCells>
    static bool QuickSumOf(const double* x, double* v, CalcParam* cells, int from, int to, int n, double divisor,
                           double& sum, int& nonZero)
    {
        if (nonZero == n && !AnyZero(x, from - n, to)) {
            // Every window holds n values that are not zero: the count stays as it is.
            double next = sum;
            for (int i = from; i < to; ++i) {
                next += x[i] - x[i - n];
                const double value = next / divisor;
                v[i] = value;
                if constexpr (WithCells) WriteCell(cells + i, value);
            }
            if (!(std::fabs(next) <= DBL_MAX)) return false;
            sum = next;
            return true;
        }
        double next = sum;
        int count = nonZero;
        int least = count;
        for (int i = from; i < to; ++i) {
            const double in = x[i];
            const double out = x[i - n];
            next += in - out;
            count += (in != 0) - (out != 0);
            least = std::min(least, count);
            const double value = next / divisor;
            v[i] = value;
            if constexpr (WithCells) WriteCell(cells + i, value);
        }
        if (least <= 0 || !(std::fabs(next) <= DBL_MAX)) return false;
        sum = next;
        nonZero = count;
        return true;
    }

    // The standard deviation of a window: its mean and sum of squared deviations slide from bar
    // to bar and are worked out again from the window where it becomes whole and at least
    // every RecountBars bars, so that their rounding error does not grow with the series, and
    // where the slides' steps since then outweigh the squares (DeviationDrift). They
    // are of the values less a pivot, the window's mean where it was worked out again: prices
    // with a large mean and a small spread keep the spread's digits in the slides, which a mean
    // of the prices themselves would round away at every bar.
    void Deviation(const qrcalc::Node& node, NodeSeries& s, double* v, int start, int count, int n, int divisor)
    {
        const double* x = Earlier(node, 0);
        double mean = s.run[0], squares = s.run[1], whole = s.run[2], pivot = s.run[4], drift = s.run[5];
        int lastEmpty = start == m_from ? LastEmptyBefore(x, start, n) : static_cast<int>(s.run[3]);
        const double share = 1.0 / n;
        // One division a bar fewer: the square root is the other.
        const double perDivisor = divisor > 0 ? 1.0 / divisor : 0.0;
        const int recount = std::max(n, RecountBars);
        int nextRecount = (start + recount - 1) / recount * recount;
        const int end = start + count;
        // The last two bars keep their states: they go one at a time.
        const int quickTo = std::min(end, m_n - 2);
        int i = start;
        while (i < end) {
            // A whole window with no empty value slides a chunk at a time; a chunk that met an
            // empty or overflowing value runs again bar by bar.
            int stepTo = i + 1;
            if (whole != 0 && divisor > 0 && lastEmpty < i - n + 1 && i != nextRecount) {
                const int to = std::min({ quickTo, nextRecount, i + RecurChunk });
                if (to > i && QuickDeviation(x, v - start, i, to, n, share, perDivisor, pivot, mean, squares, drift)) {
                    i = to;
                    continue;
                }
                stepTo = std::max(to, stepTo);
            }
            for (; i < stepTo; ++i) {
                if (IsEmpty(x[i])) lastEmpty = i;
                const int first = i - n + 1;
                if (first < 0 || lastEmpty >= first) {
                    whole = 0;
                    v[i - start] = Empty;
                } else {
                    bool slid = false;
                    if (whole != 0 && i != nextRecount) {
                        // (in - moved) + (out - mean) is 2 (out - mean) + (in - out) (1 - share),
                        // of the values less the pivot.
                        const double change = x[i] - x[i - n], out = (x[i - n] - pivot) - mean;
                        const double moved = mean + change * share;
                        const double step = change * ((out + out) + change * (1 - share));
                        squares += step;
                        drift += std::fabs(step);
                        mean = moved;
                        // An overflow stays in a slid sum: the window is worked out again, as
                        // one whose squares the steps outweigh.
                        slid = std::fabs(mean) <= DBL_MAX && std::fabs(squares) <= DBL_MAX && drift <= DeviationDrift * squares;
                    }
                    if (!slid) {
                        WholeDeviation(x, first, i, n, pivot, mean, squares);
                        drift = 0;
                    }
                    whole = 1;
                    v[i - start] = divisor <= 0 ? Empty : Finite(std::sqrt(std::max(squares, 0.0) * perDivisor));
                }
                if (i == nextRecount) nextRecount += recount;
                if (i >= m_n - 2) {
                    const double kept[NodeStateSize] { mean, squares, whole, 0, pivot, drift };
                    Keep(s, i, kept);
                }
            }
        }
        s.run[0] = mean;
        s.run[1] = squares;
        s.run[2] = whole;
        s.run[3] = lastEmpty;
        s.run[4] = pivot;
        s.run[5] = drift;
    }

    // The window from `first` to `last` in two passes: its mean becomes the pivot, and the mean
    // and squared deviations of the values less the pivot are added up. A mean that is not
    // finite leaves the pivot at 0, the window's sums as they come.
    static void WholeDeviation(const double* x, int first, int last, int n, double& pivot, double& mean, double& squares)
    {
        double total = 0;
        for (int k = first; k <= last; ++k) total += x[k];
        pivot = total / n;
        if (!(std::fabs(pivot) <= DBL_MAX)) pivot = 0;
        mean = 0;
        for (int k = first; k <= last; ++k) mean += x[k] - pivot;
        mean /= n;
        squares = 0;
        for (int k = first; k <= last; ++k) squares += ((x[k] - pivot) - mean) * ((x[k] - pivot) - mean);
    }

    // Bars `from` to `to` of a standard deviation whose window is whole and holds no empty
    // value, with no recount among them but those the drift asks for: only the slides. An
    // empty value or an overflow leaves the mean or the squares not finite from there on, so
    // the last of them tell whether every bar was a plain slide; false, with the state as it
    // was, when not.
    static bool QuickDeviation(const double* x, double* v, int from, int to, int n, double share, double perDivisor,
                               double& pivot, double& mean, double& squares, double& drift)
    {
        double m = mean, q = squares, d = drift, p = pivot;
        const double rest = 1 - share;
        for (int i = from; i < to; ++i) {
            // As the slide bar by bar goes.
            const double change = x[i] - x[i - n], out = (x[i - n] - p) - m;
            const double moved = m + change * share;
            const double step = change * ((out + out) + change * rest);
            q += step;
            d += std::fabs(step);
            m = moved;
            if (d > DeviationDrift * q) {
                WholeDeviation(x, i - n + 1, i, n, p, m, q);
                d = 0;
            }
            v[i] = std::sqrt(std::max(q, 0.0) * perDivisor);
        }
        if (!(std::fabs(m) <= DBL_MAX) || !(std::fabs(q) <= DBL_MAX)) return false;
        mean = m;
        squares = q;
        drift = d;
        pivot = p;
        return true;
    }

    // A short window's best value: each bar looks at its window oldest first, a bar of the window
    // at a time over the whole block, so that the bars of a block are compared side by side.
    template <typename Better>
    void Scanned(const qrcalc::Node& node, NodeSeries& s, double* v, int start, int count, int n, Better better)
    {
        const double* x = Earlier(node, 0);
        // The bars whose window reaches before the first bar are empty.
        const int from = std::clamp(n - 1 - start, 0, count);
        std::fill_n(v, from, Empty);
        const double* w = x + start + from - n + 1;
        double* out = v + from;
        const int bars = count - from;
        if (n == 1) std::copy_n(w, bars, out);
        else
            for (int j = 0; j < bars; ++j) out[j] = better(w[j + 1], w[j]) ? w[j + 1] : w[j];
        for (int k = 2; k < n; ++k)
            for (int j = 0; j < bars; ++j) out[j] = better(w[j + k], out[j]) ? w[j + k] : out[j];
        int lastEmpty = start == m_from ? LastEmptyBefore(x, start, n) : static_cast<int>(s.run[0]);
        int empties = 0;
        for (int i = start; i < start + count; ++i) empties += IsEmpty(x[i]);
        if (empties == 0) {
            // Only the bars whose window still reaches an earlier empty value are empty.
            std::fill(v, v + std::clamp(lastEmpty + n - start, 0, count), Empty);
            s.run[0] = lastEmpty;
            return;
        }
        for (int i = start; i < start + count; ++i) {
            if (IsEmpty(x[i])) lastEmpty = i;
            if (lastEmpty >= i - n + 1) v[i - start] = Empty;
        }
        s.run[0] = lastEmpty;
    }

    // The largest (or smallest) value of a window: the bars that may still be it, oldest first.
    template <typename Better>
    void Extreme(const qrcalc::Node& node, NodeSeries& s, double* v, int start, int count, int n, Better better)
    {
        if (n <= ScannedWindow) return Scanned(node, s, v, start, count, n, better);
        const double* x = Earlier(node, 0);
        std::vector<int>& bars = s.window;
        std::size_t head = s.windowHead;
        int lastEmpty = static_cast<int>(s.run[0]);
        auto push = [&](int i) {
            if (IsEmpty(x[i])) {
                lastEmpty = i;
                bars.clear();
                head = 0;
                return;
            }
            // An equal older value stays: the first of the window's best is the value.
            while (bars.size() > head && better(x[i], x[bars.back()])) bars.pop_back();
            bars.push_back(i);
        };
        if (start == m_from) {
            bars.clear();
            head = 0;
            lastEmpty = -1;
            for (int k = std::max(0, start - n + 1); k < start; ++k) push(k);
        }
        for (int i = start; i < start + count; ++i) {
            push(i);
            const int first = i - n + 1;
            while (head < bars.size() && bars[head] < first) ++head;
            v[i - start] = first >= 0 && lastEmpty < first ? x[bars[head]] : Empty;
            if (head > static_cast<std::size_t>(n)) {
                bars.erase(bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }
        s.windowHead = head;
        s.run[0] = lastEmpty;
    }

    // COUNT, EVERY and EXIST: the window's number of true values slides.
    void Counted(const qrcalc::Node& node, NodeSeries& s, double* v, int start, int count, int n)
    {
        const double* x = Earlier(node, 0);
        auto holds = [](double value) { return !IsEmpty(value) && value != 0 ? 1 : 0; };
        int lastEmpty = static_cast<int>(s.run[0]);
        int trues = static_cast<int>(s.run[1]);
        if (start == m_from) {
            lastEmpty = LastEmptyBefore(x, start, n);
            trues = 0;
            for (int k = std::max(0, start - n); k < start; ++k) trues += holds(x[k]);
        }
        for (int i = start; i < start + count; ++i) {
            if (IsEmpty(x[i])) lastEmpty = i;
            trues += holds(x[i]);
            if (i - n >= 0) trues -= holds(x[i - n]);
            const int first = i - n + 1;
            double value = Empty;
            if (first >= 0 && lastEmpty < first) {
                if (node.builtin == Builtin::Count) value = trues;
                else value = Truth(node.builtin == Builtin::Every ? trues == n : trues > 0);
            }
            v[i - start] = value;
        }
        s.run[0] = lastEmpty;
        s.run[1] = trues;
    }

    void Call(int index, const qrcalc::Node& node, double* v, int start, int count)
    {
        NodeSeries& s = m_series[index];
        switch (node.builtin) {
        case Builtin::Abs: return Map1(node, v, start, count, [](double x) { return std::fabs(x); });
        case Builtin::Max: return Map2(node, v, start, count, [](double x, double y) { return std::max(x, y); });
        case Builtin::Min: return Map2(node, v, start, count, [](double x, double y) { return std::min(x, y); });
        case Builtin::Sqrt: return Map1(node, v, start, count, [](double x) { return x < 0 ? Empty : std::sqrt(x); });
        case Builtin::Pow: return Map2(node, v, start, count, [](double x, double y) { return std::pow(x, y); });
        case Builtin::Exp: return Map1(node, v, start, count, [](double x) { return std::exp(x); });
        case Builtin::Ln: return Map1(node, v, start, count, [](double x) { return x <= 0 ? Empty : std::log(x); });
        case Builtin::Log: return Map1(node, v, start, count, [](double x) { return x <= 0 ? Empty : std::log10(x); });
        case Builtin::Round: return Map1(node, v, start, count, [](double x) { return std::round(x); });
        case Builtin::Floor: return Map1(node, v, start, count, [](double x) { return std::floor(x); });
        case Builtin::Ceiling: return Map1(node, v, start, count, [](double x) { return std::ceil(x); });
        case Builtin::Sign: return Map1(node, v, start, count, [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; });
        case Builtin::Mod:
            return Map2(node, v, start, count, [](double x, double y) { return y == 0 ? Empty : std::fmod(x, y); });
        case Builtin::If: {
            const double* c = Operand(node, 0, start);
            const double* a = Operand(node, 1, start);
            const double* b = Operand(node, 2, start);
            for (int j = 0; j < count; ++j) v[j] = IsEmpty(c[j]) ? Empty : c[j] != 0 ? a[j] : b[j];
            return;
        }
        case Builtin::Between: {
            const double* x = Operand(node, 0, start);
            const double* a = Operand(node, 1, start);
            const double* b = Operand(node, 2, start);
            for (int j = 0; j < count; ++j) {
                if (IsEmpty(x[j]) || IsEmpty(a[j]) || IsEmpty(b[j])) v[j] = Empty;
                else v[j] = Truth((a[j] <= x[j] && x[j] <= b[j]) || (b[j] <= x[j] && x[j] <= a[j]));
            }
            return;
        }
        case Builtin::Rgb: {
            const double* r = Operand(node, 0, start);
            const double* g = Operand(node, 1, start);
            const double* b = Operand(node, 2, start);
            auto byte = [](double c) { return static_cast<long>(std::clamp(std::trunc(c), 0.0, 255.0)); };
            for (int j = 0; j < count; ++j) {
                if (IsEmpty(r[j]) || IsEmpty(g[j]) || IsEmpty(b[j])) v[j] = Empty;
                else v[j] = static_cast<double>(byte(r[j]) | byte(g[j]) << 8 | byte(b[j]) << 16);
            }
            return;
        }
        case Builtin::Ref: {
            const double* x = Earlier(node, 0);
            const int n = Window(node, 1, 1);
            for (int i = start; i < start + count; ++i) v[i - start] = i - n >= 0 ? x[i - n] : Empty;
            return;
        }
        case Builtin::Ma: return MovingSum(node, s, v, start, count, Window(node, 1, 1), true);
        case Builtin::Sum: return MovingSum(node, s, v, start, count, Window(node, 1, 0), false);
        case Builtin::Wma: {
            const int n = Window(node, 1, 1);
            const double weights = static_cast<double>(n) * (n + 1) / 2;
            return Windowed(node, s, v, start, count, n, [n, weights](const double* w) {
                double sum = 0;
                for (int k = 0; k < n; ++k) sum += (k + 1) * w[k];
                return sum / weights;
            });
        }
        case Builtin::Hhv: return Extreme(node, s, v, start, count, Window(node, 1, 1), [](double a, double b) { return a > b; });
        case Builtin::Llv: return Extreme(node, s, v, start, count, Window(node, 1, 1), [](double a, double b) { return a < b; });
        case Builtin::Std:
        case Builtin::Stdp: {
            const int n = Window(node, 1, 1);
            return Deviation(node, s, v, start, count, n, node.builtin == Builtin::Std ? n - 1 : n);
        }
        case Builtin::AveDev: {
            const int n = Window(node, 1, 1);
            return Windowed(node, s, v, start, count, n, [n](const double* w) {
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
        case Builtin::Exist: return Counted(node, s, v, start, count, Window(node, 1, 1));
        case Builtin::Cross: {
            const double* a = Earlier(node, 0);
            const double* b = Earlier(node, 1);
            for (int i = start; i < start + count; ++i) {
                if (i == 0 || IsEmpty(a[i]) || IsEmpty(b[i]) || IsEmpty(a[i - 1]) || IsEmpty(b[i - 1])) v[i - start] = Empty;
                else v[i - start] = Truth(a[i] > b[i] && a[i - 1] <= b[i - 1]);
            }
            return;
        }
        case Builtin::BarsLast: {
            // The state counts the bars since the condition last held, empty bars included.
            const double* c = Operand(node, 0, start);
            double since = s.run[0];
            for (int j = 0; j < count; ++j) {
                const bool holds = !IsEmpty(c[j]) && c[j] != 0;
                since = holds ? 0.0 : IsEmpty(since) ? Empty : since + 1;
                v[j] = IsEmpty(c[j]) ? Empty : since;
                if (start + j >= m_n - 2) Keep(s, start + j, since);
            }
            s.run[0] = since;
            return;
        }
        case Builtin::ValueWhen: {
            const double* c = Operand(node, 0, start);
            const double* x = Operand(node, 1, start);
            double last = s.run[0];
            for (int j = 0; j < count; ++j) {
                if (!IsEmpty(c[j]) && c[j] != 0) last = x[j];
                v[j] = IsEmpty(c[j]) ? Empty : last;
                if (start + j >= m_n - 2) Keep(s, start + j, last);
            }
            s.run[0] = last;
            return;
        }
        case Builtin::OtherPeriod:
        case Builtin::OtherStock: {
            const int read = static_cast<int>(s.read.size());
            for (int i = start; i < start + count; ++i) v[i - start] = i < read ? Finite(s.read[i]) : Empty;
            return;
        }
        default:
            // Constants, and drawing functions: their record is built from their operands.
            if (m_plan.storage[index] == Storage::Whole) std::fill_n(v, count, m_constant[index]);
            return;
        }
    }

    Recursion RecursionOf(int index, int start)
    {
        const qrcalc::Node& node = m_program.nodes[index];
        Recursion r;
        r.x = Operand(node, 0, start);
        r.v = At(index, start);
        r.series = &m_series[index];
        r.start = start;
        r.count = Length(start);
        switch (node.builtin) {
        case Builtin::Ema: r.weight = 2.0 / (Window(node, 1, 1) + 1); break;
        case Builtin::Dma: r.weights = Operand(node, 1, start); break;
        default: {
            const int n = Window(node, 1, 1);
            const int m = Window(node, 2, 1);
            r.sma = true;
            r.m = m;
            r.rest = n - m;
            r.n = n;
            break;
        }
        }
        return r;
    }

    // The recursions of a round, side by side so that their waits overlap: those of one kind
    // run together, four at most, as far as the shortest block of the group.
    void RunRecursions(std::vector<Recursion>& recursions)
    {
        std::stable_sort(recursions.begin(), recursions.end(),
                         [](const Recursion& a, const Recursion& b) { return KindOf(a) < KindOf(b); });
        for (std::size_t k = 0; k < recursions.size();) {
            std::size_t end = k + 1;
            while (end < recursions.size() && end - k < 4 && KindOf(recursions[end]) == KindOf(recursions[k])) ++end;
            Recursion* group = &recursions[k];
            switch (KindOf(*group) * 4 + static_cast<int>(end - k) - 1) {
            case 0: Recur<1, WeightStep>(group); break;
            case 1: Recur<2, WeightStep>(group); break;
            case 2: Recur<3, WeightStep>(group); break;
            case 3: Recur<4, WeightStep>(group); break;
            case 4: Recur<1, WeightsStep>(group); break;
            case 5: Recur<2, WeightsStep>(group); break;
            case 6: Recur<3, WeightsStep>(group); break;
            case 7: Recur<4, WeightsStep>(group); break;
            case 8: Recur<1, SmaStep>(group); break;
            case 9: Recur<2, SmaStep>(group); break;
            case 10: Recur<3, SmaStep>(group); break;
            default: Recur<4, SmaStep>(group); break;
            }
            k = end;
        }
    }

    static int KindOf(const Recursion& r) { return r.sma ? 2 : r.weights ? 1 : 0; }

    // One bar of EMA: Y = w·x + (1 − w)·Y′.
    struct WeightStep {
        explicit WeightStep(const Recursion& r) : w(r.weight), rest(1 - r.weight) {}
        bool Takes(double x, int) const { return !IsEmpty(x); }
        double Next(double x, double y, int) const { return w * x + rest * y; }
        double w, rest;
    };
    // One bar of DMA: the weight is a series.
    struct WeightsStep {
        explicit WeightsStep(const Recursion& r) : w(r.weights) {}
        bool Takes(double x, int j) const { return !IsEmpty(x) && !IsEmpty(w[j]); }
        double Next(double x, double y, int j) const { return w[j] * x + (1 - w[j]) * y; }
        const double* w;
    };
    // One bar of SMA: (m·x + (n − m)·Y′) / n as written, not through a rounded weight m / n.
    struct SmaStep {
        explicit SmaStep(const Recursion& r) : m(r.m), rest(r.rest), n(r.n) {}
        bool Takes(double x, int) const { return !IsEmpty(x); }
        double Next(double x, double y, int) const { return (m * x + rest * y) / n; }
        double m, rest, n;
    };

    // An empty x gives an empty value and keeps the state; the first value starts it.
    template <typename S>
    static double Recur1(const S& step, const double* x, double* v, int j, double y)
    {
        const double in = x[j];
        if (!step.Takes(in, j)) {
            v[j] = Empty;
            return y;
        }
        double next = IsEmpty(y) ? in : step.Next(in, y, j);
        // A branch, not a select: the next bar's wait stays the product and the sum.
        if (!(std::fabs(next) <= DBL_MAX)) next = NotFinite();
        v[j] = next;
        return next;
    }

    [[gnu::cold, gnu::noinline]] static double NotFinite() { return Empty; }

    // A bar of a recursion that has started; false when it stops (a value that is not finite).
    template <typename S>
    static bool Going(const S& step, const double* x, double* v, int j, double& y)
    {
        const double in = x[j];
        if (!step.Takes(in, j)) {
            v[j] = Empty;
            return true;
        }
        const double next = step.Next(in, y, j);
        if (!(std::fabs(next) <= DBL_MAX)) {
            y = NotFinite();
            v[j] = y;
            return false;
        }
        v[j] = next;
        y = next;
        return true;
    }

    // Bars `from` to `to` of started recursions: only the products and the sums. An empty input
    // or a value that is not finite leaves every later state of its recursion not finite, so the
    // last states tell whether every input was taken and every value finite; false, with the
    // states as they were, when not: those bars go one at a time.
    template <int K, typename S>
    static bool Quick(const S (&steps)[4], const double* const (&in)[K], double* const (&out)[K], double (&y)[K], int from,
                      int to)
    {
        const double* x[K];
        double* v[K];
        double next[K];
        for (int k = 0; k < K; ++k) {
            x[k] = in[k];
            v[k] = out[k];
            next[k] = y[k];
        }
        for (int j = from; j < to; ++j) {
            for (int k = 0; k < K; ++k) {
                next[k] = steps[k].Next(x[k][j], next[k], j);
                v[k][j] = next[k];
            }
        }
        for (int k = 0; k < K; ++k)
            if (!(std::fabs(next[k]) <= DBL_MAX)) return false;
        for (int k = 0; k < K; ++k) y[k] = next[k];
        return true;
    }

    template <int K, typename S>
    void Recur(Recursion* r)
    {
        const S steps[4] = { S(r[0]), S(r[K > 1 ? 1 : 0]), S(r[K > 2 ? 2 : 0]), S(r[K > 3 ? 3 : 0]) };
        const double* x[K];
        double* v[K];
        double y[K];
        int together = BlockBars;
        for (int k = 0; k < K; ++k) {
            x[k] = r[k].x;
            v[k] = r[k].v;
            y[k] = r[k].series->run[0];
            // The last two bars keep their state: they run one at a time.
            together = std::clamp(m_n - 2 - r[k].start, 0, std::min(together, r[k].count));
        }
        for (int j = 0; j < together;) {
            bool started = true;
            for (int k = 0; k < K; ++k) started = started && !IsEmpty(y[k]);
            if (!started) {
                for (int k = 0; k < K; ++k) y[k] = Recur1(steps[k], x[k], v[k], j, y[k]);
                ++j;
                continue;
            }
            // Every recursion has started: until one stops, no bar asks whether it has.
            bool going = true;
            while (j < together && going) {
                const int end = std::min(together, j + RecurChunk);
                if (Quick<K>(steps, x, v, y, j, end)) {
                    j = end;
                    continue;
                }
                for (; j < end && going; ++j)
                    for (int k = 0; k < K; ++k) going = Going(steps[k], x[k], v[k], j, y[k]) && going;
            }
        }
        for (int k = 0; k < K; ++k) {
            for (int j = together; j < r[k].count; ++j) {
                y[k] = Recur1(steps[k], x[k], v[k], j, y[k]);
                if (r[k].start + j >= m_n - 2) Keep(*r[k].series, r[k].start + j, y[k]);
            }
            r[k].series->run[0] = y[k];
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
    const Plan& m_plan;
    const EvalInput& m_input;
    std::vector<NodeSeries>& m_series;
    Workspace& m_workspace;
    RowSink& m_sink;
    const int m_n;
    const int m_from;
    const int m_depth;  // blocks of scratch per node
    std::vector<FieldSeries*> m_fieldOf;  // per node
    std::vector<char> m_load;             // per node: the field is read from the bars in its blocks
    std::vector<double> m_constant;       // per node
    std::vector<Recursion> m_recursions;
    int m_stride { BlockBars };  // bars a step runs at a time
    bool m_fused { false };
    // Lines whose node writes cells itself: per node, its output or -1 (empty when none do);
    // the stretches of the block it wrote, for the line's writer; those of the step running.
    struct WrittenCells {
        int count { 0 };
        int from[BlockBars / RecurChunk + 1] {};
        int to[BlockBars / RecurChunk + 1] {};
        void Add(int first, int end)
        {
            if (count > 0 && to[count - 1] == first) to[count - 1] = end;
            else if (count < BlockBars / RecurChunk + 1) {
                from[count] = first;
                to[count++] = end;
            }
        }
    };
    std::vector<int> m_directOutput;
    std::vector<WrittenCells> m_written;
    CalcParam* m_stepCells { nullptr };
    WrittenCells* m_stepWritten { nullptr };
    int m_blockStart { 0 };      // of a fused run's block
};

std::atomic<bool> g_fusedLoops { true };

// The shapes a fused loop runs: the nodes after the first recursion are exactly those of the
// shape, each in scratch, and its three lines are the program's only lines after it.
class FusionFinder {
public:
    FusionFinder(const Program& program, const Plan& plan) : m_program(program), m_plan(plan) {}

    Fusion Find() const
    {
        Fusion fusion;
        for (const Output& output : m_program.outputs)
            if (output.drawing) return fusion;
        std::vector<char> after(m_program.nodes.size(), 0);
        for (const int index : m_plan.reached) {
            const qrcalc::Node& node = m_program.nodes[index];
            // The moving sums and deviations of a band carry their states like recursions.
            bool late = IsRecursion(node) || Is(index, Builtin::Ma) || Is(index, Builtin::Std) || Is(index, Builtin::Stdp);
            for (int k = 0; k < node.operandCount; ++k)
                late = late || (IsValueOperand(node, k) && after[m_program.OperandIndex(node, k)]);
            after[index] = late;
            (late ? fusion.tail : fusion.prefix).push_back(index);
        }
        std::vector<int> lines;
        for (const auto& line : m_plan.lines)
            if (after[line.second]) lines.push_back(line.second);
        std::sort(lines.begin(), lines.end());
        if (lines.size() != 3 || std::adjacent_find(lines.begin(), lines.end()) != lines.end()) return fusion;
        for (const int index : fusion.tail)
            if (m_plan.storage[index] != Storage::Block) return fusion;
        std::vector<int> tail = fusion.tail;
        std::sort(tail.begin(), tail.end());
        if (EmaSpread(lines, tail, fusion) || SmaPair(lines, tail, fusion) || MovingBand(lines, tail, fusion)) return fusion;
        fusion.shape = FusedShape::None;
        return fusion;
    }

private:
    const qrcalc::Node& At(int index) const { return m_program.nodes[index]; }
    int Arg(int index, int k) const { return m_program.OperandIndex(At(index), k); }
    bool Is(int index, Builtin builtin) const { return At(index).kind == NodeKind::Call && At(index).builtin == builtin; }
    bool Is(int index, BinaryOp op) const { return At(index).kind == NodeKind::Binary && At(index).binary == op; }
    bool Constant(int index) const { return m_plan.storage[index] == Storage::Constant && At(index).kind != NodeKind::Call; }

    static std::vector<int> Sorted(std::vector<int> nodes)
    {
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }

    // A product of a constant and a node: the constant, and whether it comes first.
    bool Product(int index, int& constant, int& other, bool& constantFirst) const
    {
        if (!Is(index, BinaryOp::Multiply)) return false;
        constantFirst = Constant(Arg(index, 0));
        constant = Arg(index, constantFirst ? 0 : 1);
        other = Arg(index, constantFirst ? 1 : 0);
        return Constant(constant);
    }

    bool EmaSpread(const std::vector<int>& lines, const std::vector<int>& tail, Fusion& f) const
    {
        for (const int product : lines) {
            int k = -1, spread = -1;
            bool kFirst = false;
            if (!Product(product, k, spread, kFirst) || !Is(spread, BinaryOp::Subtract)) continue;
            const int dif = Arg(spread, 0), dea = Arg(spread, 1);
            if (!Is(dea, Builtin::Ema) || Arg(dea, 0) != dif || !Is(dif, BinaryOp::Subtract)) continue;
            const int a = Arg(dif, 0), b = Arg(dif, 1);
            if (!Is(a, Builtin::Ema) || !Is(b, Builtin::Ema) || a == b || Arg(a, 0) != Arg(b, 0)) continue;
            if (Sorted({ dif, dea, product }) != lines || Sorted({ a, b, dif, dea, spread, product }) != tail) continue;
            f.shape = FusedShape::EmaSpread;
            const int nodes[8] { Arg(a, 0), a, b, dif, dea, spread, k, product };
            std::copy(std::begin(nodes), std::end(nodes), f.nodes);
            f.constantFirst[0] = kFirst;
            return true;
        }
        return false;
    }

    bool SmaPair(const std::vector<int>& lines, const std::vector<int>& tail, Fusion& f) const
    {
        for (const int difference : lines) {
            if (!Is(difference, BinaryOp::Subtract)) continue;
            int a = -1, b = -1, k = -1, d = -1;
            bool aFirst = false, bFirst = false;
            const int ak = Arg(difference, 0), bd = Arg(difference, 1);
            if (!Product(ak, a, k, aFirst) || !Product(bd, b, d, bFirst)) continue;
            if (!Is(k, Builtin::Sma) || !Is(d, Builtin::Sma) || Arg(d, 0) != k) continue;
            if (Sorted({ k, d, difference }) != lines || Sorted({ k, d, ak, bd, difference }) != tail) continue;
            f.shape = FusedShape::SmaPair;
            const int nodes[8] { Arg(k, 0), k, d, a, ak, b, bd, difference };
            std::copy(std::begin(nodes), std::end(nodes), f.nodes);
            f.constantFirst[0] = aFirst;
            f.constantFirst[1] = bFirst;
            Stochastic(f);
            return true;
        }
        return false;
    }

    bool MovingBand(const std::vector<int>& lines, const std::vector<int>& tail, Fusion& f) const
    {
        for (const int lower : lines) {
            if (!Is(lower, BinaryOp::Subtract)) continue;
            const int average = Arg(lower, 0), band = Arg(lower, 1);
            int k = -1, deviation = -1;
            bool kFirst = false;
            if (!Is(average, Builtin::Ma) || !Product(band, k, deviation, kFirst) || !Is(deviation, Builtin::Std)) continue;
            for (const int upper : lines) {
                if (!Is(upper, BinaryOp::Add)) continue;
                const bool bandFirst = Arg(upper, 0) == band;
                if (Arg(upper, bandFirst ? 1 : 0) != average || Arg(upper, bandFirst ? 0 : 1) != band) continue;
                if (Sorted({ average, upper, lower }) != lines || Sorted({ average, deviation, band, upper, lower }) != tail)
                    continue;
                f.shape = FusedShape::MovingBand;
                const int nodes[8] { Arg(average, 0), average, Arg(deviation, 0), deviation, k, band, upper, lower };
                std::copy(std::begin(nodes), std::end(nodes), f.nodes);
                f.constantFirst[0] = kFirst;
                f.upperBandFirst = bandFirst;
                return true;
            }
        }
        return false;
    }

    // Whether X of a SmaPair is the stochastic over bar fields, read by nothing but its own
    // nodes and the first SMA; its nodes then leave the prefix.
    void Stochastic(Fusion& f) const
    {
        const int x = f.nodes[0];
        int k = -1, q = -1;
        bool kFirst = false;
        if (!Product(x, k, q, kFirst) || !Is(q, BinaryOp::Divide)) return;
        const int num = Arg(q, 0), den = Arg(q, 1);
        if (!Is(num, BinaryOp::Subtract) || !Is(den, BinaryOp::Subtract)) return;
        const int close = Arg(num, 0), lo = Arg(num, 1), hi = Arg(den, 0);
        if (Arg(den, 1) != lo || !Is(lo, Builtin::Llv) || !Is(hi, Builtin::Hhv)) return;
        const int low = Arg(lo, 0), high = Arg(hi, 0);
        for (const int field : { close, low, high })
            if (m_plan.storage[field] != Storage::Field) return;
        const std::vector<int> inner { lo, hi, num, den, q, x };
        auto isInner = [&](int node) { return std::find(inner.begin(), inner.end(), node) != inner.end(); };
        for (const int index : m_plan.reached) {
            if (isInner(index) || index == f.nodes[1]) continue;
            const qrcalc::Node& node = At(index);
            for (int i = 0; i < node.operandCount; ++i)
                if (IsValueOperand(node, i) && isInner(Arg(index, i))) return;
        }
        for (const auto& line : m_plan.lines)
            if (isInner(line.second)) return;
        f.stochastic = true;
        const int nodes[6] { close, low, high, lo, hi, k };
        std::copy(std::begin(nodes), std::end(nodes), f.stochasticNodes);
        f.stochasticConstantFirst = kFirst;
        std::vector<int> prefix;
        for (const int index : f.prefix) (isInner(index) ? f.inner : prefix).push_back(index);
        f.prefix = std::move(prefix);
    }

    const Program& m_program;
    const Plan& m_plan;
};

}  // namespace

void SetFusedLoops(bool enabled) { g_fusedLoops.store(enabled, std::memory_order_relaxed); }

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

Plan MakePlan(const Program& program)
{
    const int nodes = static_cast<int>(program.nodes.size());
    Plan plan;
    plan.reached = ReachedNodes(program);
    plan.incremental = IsIncremental(program);
    plan.storage.assign(nodes, Storage::None);
    plan.lag.assign(nodes, 0);
    plan.slot.assign(nodes, -1);
    std::vector<char> whole(nodes, 0);
    for (const int index : plan.reached) {
        const qrcalc::Node& node = program.nodes[index];
        for (int k = 0; k < node.operandCount; ++k)
            if (ReadsEarlierBars(node, k)) whole[program.OperandIndex(node, k)] = 1;
    }
    // A drawing's record reads its operands at every bar.
    for (const Output& output : program.outputs) {
        if (!output.drawing || output.node < 0 || output.node >= nodes) continue;
        const qrcalc::Node& call = program.nodes[output.node];
        whole[output.node] = 1;
        for (int k = 0; k < call.operandCount; ++k) whole[program.OperandIndex(call, k)] = 1;
    }
    for (const int index : plan.reached) {
        const qrcalc::Node& node = program.nodes[index];
        Storage storage = StorageOf(node);
        if (whole[index] && (storage == Storage::Constant || storage == Storage::Block)) storage = Storage::Whole;
        plan.storage[index] = storage;
        int lag = 0;
        for (int k = 0; k < node.operandCount; ++k) {
            if (!IsValueOperand(node, k)) continue;
            const int operand = program.OperandIndex(node, k);
            lag = std::max(lag, plan.lag[operand] + (IsRecursion(program.nodes[operand]) ? 1 : 0));
        }
        plan.lag[index] = lag;
        plan.maxLag = std::max(plan.maxLag, lag);
        if (IsRecursion(node)) plan.recursions.push_back(index);
        else plan.steps.push_back(index);
        if (storage == Storage::Constant || storage == Storage::Block) plan.slot[index] = plan.slots++;
    }
    for (int k = 0; k < std::min(static_cast<int>(program.outputs.size()), CalcMaxOutputs); ++k) {
        const Output& output = program.outputs[k];
        if (!output.drawing && output.node >= 0 && output.node < nodes && plan.storage[output.node] != Storage::None)
            plan.lines.emplace_back(k, output.node);
    }
    plan.fusion = FusionFinder(program, plan).Find();
    return plan;
}

bool Evaluate(const Program& program, const Plan& plan, const EvalInput& input, std::vector<NodeSeries>& series,
              Workspace& workspace, int from, RowSink& sink)
{
    Run run(program, plan, input, series, workspace, from, sink);
    if (!run.Start()) return false;
    const bool fused = g_fusedLoops.load(std::memory_order_relaxed);
    if (plan.fusion.shape != FusedShape::None && fused) run.FusedRounds();
    else run.Rounds(fused);
    return true;
}

std::shared_ptr<const Runnable> MakeRunnable(const Program& program)
{
    auto runnable = std::make_shared<Runnable>();
    runnable->program = Canonical(program);
    runnable->plan = MakePlan(runnable->program);
    return runnable;
}

}  // namespace qrcalc
