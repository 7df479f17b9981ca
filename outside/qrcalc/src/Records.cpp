/*
 * Turns the outputs of a compiled program into output records: arrays of cells with one column per
 * value a drawing needs, plus a few constant cells. LayoutOf decides which operand goes to which
 * column or cell. PrepareRecord comes first: it fills in the record's header, fits its arrays to
 * the bar count and tells from which row to write. WriteDrawing then fills the cells from the
 * calculated series. Both take the layout from LayoutOf, so the same output and count must be
 * given to both.
 */
#include "Records.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "qrcalc/CalcInterface.h"

namespace qrcalc {

namespace {

// What one column holds per bar: the value of a node, or a constant or a text, where the
// condition holds. A column with nothing per bar holds only the kind's parameters.
struct PerBar {
    // `value`, `condition` and `text` are node indices, -1 for none; without a condition the
    // column is filled on every bar.
    int value { -1 };
    int condition { -1 };
    bool constant { false };
    double constantValue { 0 };
    int text { -1 };

    bool Any() const { return value >= 0 || constant || text >= 0; }
};

enum class CellType { Double, Int, Text };

// A constant parameter: row `row` of column `column`, from the last bar of a node or a text.
struct ParamCell {
    int column;
    int row;
    CellType type;
    int node;
};

// A short list kept in place: a layout is built on every calculation.
template <typename T, std::size_t Capacity>
class LayoutList {
public:
    LayoutList() = default;
    LayoutList(std::initializer_list<T> items)
    {
        for (const T& item : items)
            if (m_size < Capacity) m_items[m_size++] = item;
    }
    std::size_t size() const { return m_size; }
    const T& operator[](std::size_t i) const { return m_items[i]; }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_size; }

private:
    std::array<T, Capacity> m_items {};
    std::size_t m_size { 0 };
};

struct Layout {
    // Candles take four columns and FixText five cells. LayoutList drops items beyond its
    // capacity, so these sizes must grow with any longer layout in LayoutOf.
    LayoutList<PerBar, 4> columns;
    LayoutList<ParamCell, 5> params;
};

PerBar Value(int node) { return PerBar { node, -1, false, 0, -1 }; }
PerBar Where(int condition, int node) { return PerBar { node, condition, false, 0, -1 }; }
PerBar WhereConstant(int condition, double value) { return PerBar { -1, condition, true, value, -1 }; }
PerBar WhereText(int condition, int text) { return PerBar { -1, condition, false, 0, text }; }
PerBar Nothing() { return PerBar {}; }

// Column 0 is record.values and the further columns lie in record.further. A Nothing() column has
// no value per bar; it makes space for the constant cells, whose row is their position in that
// column.
Layout LayoutOf(const Program& program, const Output& output)
{
    if (!output.drawing) return { { Value(output.node) }, {} };
    const Node& call = program.nodes[output.node];
    auto a = [&](int i) { return program.OperandIndex(call, i); };
    using T = CellType;
    switch (call.builtin) {
    case Builtin::UpArrow:
    case Builtin::DownArrow: return { { Where(a(0), a(1)) }, {} };
    case Builtin::OhlcBars:
    case Builtin::Candles: return { { Value(a(0)), Value(a(1)), Value(a(2)), Value(a(3)) }, {} };
    case Builtin::BkBitmap: return { { Value(a(0)), Nothing() }, { { 1, 0, T::Double, a(0) }, { 1, 1, T::Text, a(1) } } };
    case Builtin::Bitmap: return { { Where(a(0), a(1)), Nothing() }, { { 1, 0, T::Text, a(2) }, { 1, 1, T::Double, a(3) } } };
    case Builtin::Icon: return { { Where(a(0), a(1)), Nothing() }, { { 1, 0, T::Int, a(2) }, { 1, 1, T::Double, a(3) } } };
    // The three numbers start at row 1, which leaves row 0 of column 1 empty.
    case Builtin::Gradient:
        return { { Nothing(), Nothing() }, { { 1, 1, T::Double, a(0) }, { 1, 2, T::Double, a(1) }, { 1, 3, T::Double, a(2) } } };
    case Builtin::TwoPoint: return { { Where(a(0), a(1)), Nothing() }, { { 1, 0, T::Int, a(2) } } };
    case Builtin::Number: return { { Where(a(0), a(1)), Value(a(2)), Nothing() }, { { 2, 0, T::Double, a(3) } } };
    case Builtin::Text: return { { Where(a(0), a(1)), WhereText(a(0), a(2)), Nothing() }, { { 2, 0, T::Double, a(3) } } };
    case Builtin::Rays:
        // Row 0 takes operand 4 and row 1 operand 3, the reverse of their order in the call.
        return { { Where(a(0), a(1)), Value(a(2)), Nothing() }, { { 2, 0, T::Int, a(4) }, { 2, 1, T::Int, a(3) } } };
    case Builtin::Fill: {
        // The fourth operand is optional: without it the column holds -1 on the bars where operand
        // 0 holds.
        const PerBar colour = call.operandCount > 3 ? Where(a(0), a(3)) : WhereConstant(a(0), -1);
        return { { colour, Value(a(1)), Value(a(2)) }, {} };
    }
    case Builtin::ColorLine: return { { Value(a(0)), Value(a(1)) }, {} };
    case Builtin::Boxes:
        return { { Where(a(0), a(1)), Where(a(0), a(2)), Nothing() }, { { 2, 0, T::Double, a(3) }, { 2, 1, T::Double, a(4) } } };
    case Builtin::VLines: return { { WhereConstant(a(0), 1), Nothing() }, { { 1, 0, T::Int, a(1) } } };
    case Builtin::BgColumns: return { { Value(a(0)), Nothing() }, { { 1, 0, T::Double, a(1) }, { 1, 1, T::Double, a(2) } } };
    case Builtin::FixText:
        return { { Value(a(0)), Nothing() },
                 { { 1, 0, T::Double, a(0) }, { 1, 1, T::Text, a(1) }, { 1, 2, T::Double, a(2) }, { 1, 3, T::Double, a(3) },
                   { 1, 4, T::Double, a(4) } } };
    case Builtin::VolProfile: return { { Value(a(0)) }, {} };
    case Builtin::Sound: return { { Value(a(0)), Nothing() }, { { 1, 0, T::Double, a(0) }, { 1, 1, T::Text, a(1) } } };
    case Builtin::SendMail:
        return { { Value(a(0)), Nothing() }, { { 1, 0, T::Double, a(0) }, { 1, 1, T::Text, a(1) }, { 1, 2, T::Text, a(2) } } };
    case Builtin::Alert: return { { Value(a(0)) }, {} };
    default: return { { Value(output.node) }, {} };
    }
}

CalcParam TextParam(const std::string& text) { return CalcParam::MakeText(text.data(), text.size()); }

// NaN gives an empty cell. An Int cell is cut towards zero, so 2.9 becomes 2 and -2.9 becomes -2;
// a value outside the int range, infinity included, gives an empty cell because the cast would be
// undefined.
CalcParam NumberParam(double value, CellType type)
{
    if (std::isnan(value)) return CalcParam {};
    if (type == CellType::Int) {
        const double whole = std::trunc(value);
        if (whole < INT_MIN || whole > INT_MAX) return CalcParam {};
        return CalcParam::MakeInt(static_cast<std::int32_t>(whole));
    }
    return CalcParam::MakeDouble(value);
}

// Cells of an array the engine gives a record, left as the allocator gives them. A record's
// arrays are freed with delete[]: a CalcParam has no destructor to run, so an array of them is
// the bare storage of operator new[], as `new CalcParam[n]` takes it.
static_assert(std::is_trivially_destructible_v<CalcParam>);
CalcParam* UnfilledCells(std::size_t rows) { return static_cast<CalcParam*>(::operator new[](rows * sizeof(CalcParam))); }

bool Holds(const std::vector<const double*>& series, int condition, int row)
{
    if (condition < 0) return true;
    const double c = series[condition][row];
    // NaN compares unequal to 0 and would pass as true without the first test.
    return !std::isnan(c) && c != 0;
}

}  // namespace

// Returns the first row that has to be written, which is below `from` when fewer old rows could be
// kept, down to 0 when the columns changed. With `lineWritten`, column 0 is left to whoever writes
// the line: from the returned row on its cells may be uninitialised, so they must be assigned
// without being read or released first.
int PrepareRecord(_outputdata& record, const Program& program, const Output& output, int count, int from, bool lineWritten,
                  RecordRoom& room)
{
    const Layout layout = LayoutOf(program, output);
    const int columns = static_cast<int>(layout.columns.size());
    const auto furtherLength = static_cast<std::uint32_t>((columns - 1) * count);

    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, output.name.data(), std::min(output.name.size(), sizeof record.name - 1));
    record.kind = output.kind;
    record.colour = output.colour;
    record.width = output.width;
    record.halign = output.halign;
    record.valign = output.valign;
    record.fontSize = output.font;
    record.decimals = output.decimals;

    // `n` is the number of bars in a column: with 100 bars, row 5 of column 2 is further[105].
    auto column = [&](CalcParam* values, CalcParam* further, int k, int n) { return k == 0 ? values : further + (k - 1) * n; };

    const bool sameLayout = record.count == static_cast<std::uint32_t>(count) && record.furtherLength == furtherLength &&
        (count == 0 || record.values) && (furtherLength == 0 || record.further);
    from = std::clamp(from, 0, count);
    if (sameLayout) {
        // WriteDrawing assigns the constant cells without releasing them, so their old contents
        // are released here; the per-bar cells it releases itself.
        for (const ParamCell& cell : layout.params)
            if (cell.row < count) CalcParamRelease(column(record.values, record.further, cell.column, count)[cell.row]);
        return from;
    }
    const int oldCount = static_cast<int>(record.count);
    const bool sameColumns = oldCount > 0 && record.values &&
        record.furtherLength == static_cast<std::uint32_t>((columns - 1) * oldCount) && (columns == 1 || record.further);
    // With `from` 99, 100 old bars and 101 new ones, 99 rows are kept and writing resumes at row
    // 99.
    const int keep = sameColumns ? std::min(from, oldCount) : 0;
    // The spare rows in `room` belong to the arrays it names, so they count only while the record
    // still holds those very arrays.
    const bool ours = room.rows > 0 && room.values == record.values && room.further == record.further;
    // Growing from 100 to 101 bars moves column 2 from further[100] to further[101] and column 3
    // from further[200] to further[202]. With 100 rows kept, column 2 would end on further[200],
    // so column 3 has to leave first.
    if (ours && sameColumns && count > oldCount && count <= room.rows) {
        // More bars within the room: the rows that are not written again move to the
        // columns' new places, last column first; every other row becomes empty.
        for (int k = 0; k < columns; ++k) {
            CalcParam* old = column(record.values, record.further, k, oldCount);
            for (int r = layout.columns[k].Any() ? keep : 0; r < oldCount; ++r) CalcParamRelease(old[r]);
        }
        // The first further column stays where it is.
        for (int k = columns - 1; k >= 2 && keep > 0; --k)
            if (layout.columns[k].Any())
                std::memmove(static_cast<void*>(column(record.values, record.further, k, count)),
                             column(record.values, record.further, k, oldCount), keep * sizeof(CalcParam));
        for (int k = 0; k < columns; ++k) {
            if (k == 0 && lineWritten) continue;
            const int first = layout.columns[k].Any() ? keep : 0;
            std::memset(static_cast<void*>(column(record.values, record.further, k, count) + first), 0,
                        (count - first) * sizeof(CalcParam));
        }
    } else {
        // New arrays with room for more bars; rows before `from` move over when the old
        // record had the same columns. Only the rows up to the count that nothing writes
        // before they are read are made empty: the room beyond stays untouched until bars
        // come into it.
        const int rows = count + count / 8 + 64;
        // 1000 bars get 1000 + 125 + 64 = 1189 rows per column, so bars can be added in place up
        // to that count. The columns are still laid out `count` apart, not `rows` apart.
        CalcParam* values = UnfilledCells(static_cast<std::size_t>(rows));
        CalcParam* further = nullptr;
        try {
            if (columns > 1) further = UnfilledCells(static_cast<std::size_t>(columns - 1) * rows);
        } catch (...) {
            // The record still holds its old arrays at this point, so only the new one has to be
            // freed.
            delete[] values;
            throw;
        }
        for (int k = 0; k < columns; ++k) {
            CalcParam* target = column(values, further, k, count);
            const int first = layout.columns[k].Any() ? keep : 0;
            if (first > 0) {
                CalcParam* source = column(record.values, record.further, k, oldCount);
                std::memcpy(static_cast<void*>(target), source, first * sizeof(CalcParam));
                // The cells now belong to the new arrays; zeroing the old ones keeps ClearValues
                // from releasing the same contents.
                std::memset(static_cast<void*>(source), 0, first * sizeof(CalcParam));
            }
            if (k > 0 || !lineWritten) std::memset(static_cast<void*>(target + first), 0, (count - first) * sizeof(CalcParam));
        }
        record.ClearValues();
        record.values = values;
        record.further = further;
        room = { values, further, rows };
    }
    record.count = static_cast<std::uint32_t>(count);
    record.furtherLength = furtherLength;
    return keep;
}

// Needs the record as PrepareRecord left it, with `from` no higher than the row it returned and
// `lineWritten` false: each row is released before it is written, which must not happen to
// uninitialised cells. The constant cells are set on every call, whatever `from` is.
void WriteDrawing(_outputdata& record, const Program& program, const Output& output,
                  const std::vector<const double*>& series, int count, int from)
{
    const Layout layout = LayoutOf(program, output);
    auto column = [&](int k) { return k == 0 ? record.values : record.further + (k - 1) * count; };
    from = std::clamp(from, 0, count);
    for (int k = 0; k < static_cast<int>(layout.columns.size()); ++k) {
        const PerBar& perBar = layout.columns[k];
        if (!perBar.Any()) continue;
        CalcParam* target = column(k);
        CalcParam text;
        if (perBar.text >= 0) text = TextParam(program.nodes[perBar.text].text);
        // Rows of new arrays are empty; rows kept from before are released as they are written.
        for (int r = from; r < count; ++r) {
            // Released before the condition is tested, so a bar where it no longer holds does not
            // keep its former value.
            CalcParamRelease(target[r]);
            if (!Holds(series, perBar.condition, r)) continue;
            if (perBar.text >= 0) CalcParamCopy(target[r], text);
            else if (perBar.constant) target[r] = CalcParam::MakeDouble(perBar.constantValue);
            else target[r] = NumberParam(series[perBar.value][r], CellType::Double);
        }
        CalcParamRelease(text);
    }
    for (const ParamCell& cell : layout.params) {
        // With 2 bars, rows 2 to 4 of FixText have no place and are left out. With no bars every
        // cell is skipped, so `count - 1` below is never -1.
        if (cell.row >= count) continue;
        CalcParam& target = column(cell.column)[cell.row];
        if (cell.type == CellType::Text) target = TextParam(program.nodes[cell.node].text);
        else target = NumberParam(series[cell.node][count - 1], cell.type);
    }
}

}  // namespace qrcalc
