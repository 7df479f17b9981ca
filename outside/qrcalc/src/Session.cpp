/*
 * Takes in bars for a series and runs indicators over them, writing each result into the caller's
 * record array. InputData must succeed before Calc does anything. Calc gets the cache from
 * Prepare, decides at which bar to start, sets up the records and hands over to Run, which
 * evaluates the plan and then writes the drawings. During evaluation the session also answers
 * reads of other periods, other codes and realtime values through the feeder. The caches, the
 * record rooms and the bars are shared between these steps, so a later update can continue the
 * last calculation.
 */
#include "Session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Catalogue.h"
#include "Records.h"

namespace qrcalc {

namespace {

constexpr double SessionEmpty = std::numeric_limits<double>::quiet_NaN();
constexpr int DefaultRecordLimit = 30000;

// Compares the time down to the minute and nothing else; prices play no part.
bool SameTime(const HisBar& a, const HisBar& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

}  // namespace

int Session::RecordLimit() const
{
    const int limit = ProcessCatalogue().Settings().maxRecords;
    return limit > 0 ? limit : DefaultRecordLimit;
}

int Session::InputData(std::uint16_t market, const char* code, std::uint16_t period, void* feeder, const HisBar* bars,
                       int barCount)
{
    // Cleared first, so that after a failed read Calc answers 0 instead of using half-replaced
    // bars.
    m_hasInput = false;
    m_market = market;
    m_code = code ? code : "";
    m_period = period;
    m_feeder = feeder;
    m_count = 0;
    // Raised before the read, so that even a failed call uses up its number and no two sets of
    // bars share one.
    ++m_input;
    const int limit = RecordLimit();
    if (feeder) {
        int count = 0;
        if (!Feeder()->GetHisData(feeder, market, m_code.c_str(), period, 0, nullptr, &count, 0, 0, 0)) return 0;
        count = std::clamp(count, 0, limit);
        // The feeder writes every bar again from the first: the room stays, and the fields are
        // read again only from the bar a calculation starts at.
        m_bars.Fit(count, 0);
        int written = count;
        if (count > 0 && !Feeder()->GetHisData(feeder, market, m_code.c_str(), period, 0, m_bars.data(), &written, 0, 0, 0))
            return 0;
        // A feeder that claims more than the room it was given is read only as far as the room.
        m_count = std::clamp(written, 0, count);
    } else if (bars && barCount > 0) {
        // Past the record limit the newest bars stay.
        const int count = std::min(barCount, limit);
        m_bars.Fit(count, 0);
        // Skips the oldest bars: with 30010 bars and a limit of 30000, copying starts at bars[10].
        std::copy(bars + (barCount - count), bars + barCount, m_bars.data());
        m_count = count;
    } else {
        return 0;
    }
    // A feeder that reports zero bars also gets here: that is valid input with an empty series.
    m_hasInput = true;
    return 1;
}

Session::Cache* Session::Prepare(int indexId, bool& sameInputs)
{
    // The catalogue is read again only after it changed.
    const std::uint64_t revision = ProcessCatalogue().Revision();
    // With the revision and the period unchanged, the stored parameters still hold and the lookups
    // below are skipped.
    if (const auto found = m_caches.find(indexId); found != m_caches.end()) {
        Cache& cache = found->second;
        sameInputs = cache.indicator && cache.revision == revision && cache.period == m_period;
        if (sameInputs) return &cache;
    }
    const std::shared_ptr<const Indicator> indicator = ProcessCatalogue().FindIndicator(indexId);
    const tag_INDEXINFO* info = ProcessCatalogue().GetIndexInfo(indexId);
    if (!indicator || !info) return nullptr;

    std::vector<double> params;
    for (std::size_t i = 0; i < indicator->params.size(); ++i) {
        const IndicatorParam& param = indicator->params[i];
        const tag_PARAMPERIOD stored = ProcessCatalogue().GetParamPeriod(info->paramTable, static_cast<int>(i), m_period);
        // A stored value that is not finite counts as unset. The default is clamped like a stored
        // value; with a range of 1 to 100, a stored 250 becomes 100.
        double value = stored.useDefault || !std::isfinite(stored.value) ? param.defaultValue : stored.value;
        params.push_back(std::clamp(value, param.minValue, param.maxValue));
    }

    // The entry is made only after both lookups succeeded, so an unknown id leaves nothing in the
    // map.
    Cache& cache = m_caches[indexId];
    // Must be compared before the fields are overwritten below. A new entry holds a null indicator
    // and so never matches.
    sameInputs = cache.indicator == indicator && cache.params == params && cache.period == m_period;
    // The series are indexed by the nodes of one program and mean nothing for another. When only
    // parameters or the period changed they stay as room, and sameInputs being false makes Calc
    // start at bar 0.
    if (cache.indicator != indicator) {
        cache.runnable = indicator->runnable ? indicator->runnable : MakeRunnable(indicator->program);
        cache.series.clear();
        cache.count = 0;
    }
    cache.indicator = indicator;
    cache.params = std::move(params);
    cache.period = m_period;
    // This is the revision read before the lookups, so a catalogue change in between makes the
    // next call read again.
    cache.revision = revision;
    return &cache;
}

namespace {

// The rows of the lines are their records' first columns.
class RecordRows final : public RowSink {
public:
    explicit RecordRows(_outputdata* outputs) : m_outputs(outputs) {}
    // Points into the record's own column, so PrepareRecord must have run for the output before
    // the evaluator asks for cells.
    CalcParam* Cells(int output, int start) override { return m_outputs[output].values + start; }

private:
    _outputdata* m_outputs;
};

}  // namespace

// The array must hold CalcMaxOutputs records, whatever the indicator's number of outputs, because
// the unused ones are reset at the end.
int Session::Calc(int indexId, _outputdata* outputs, bool update)
{
    if (!outputs || !m_hasInput) return 0;
    bool sameInputs = false;
    Cache* prepared = Prepare(indexId, sameInputs);
    if (!prepared) return 0;
    Cache& cache = *prepared;

    const int count = m_count;
    const Program& program = cache.runnable->program;
    const Plan& plan = cache.runnable->plan;
    // With 100 cached bars and 102 now, an update starts at bar 99. A different first bar means
    // the window moved and every row with it, so that starts at 0.
    int from = 0;
    // The last cached bar is calculated again: it may have changed since.
    if (update && sameInputs && cache.market == m_market && cache.code == m_code && cache.count > 0 &&
        count >= cache.count && SameTime(cache.firstBar, m_bars[0]) && plan.incremental)
        from = cache.count - 1;
    // A calculation from bar 0 writes every value again; the arrays keep their room.
    cache.market = m_market;
    if (cache.code != m_code) cache.code = m_code;
    // Stays 0 until the calculation is complete: if something throws, the next update finds
    // nothing to continue and starts at bar 0.
    cache.count = 0;

    const bool sameRecords = m_lastOutputs == outputs && m_lastIndicator == indexId;
    // The rooms describe the arrays of the records written last and say nothing about another
    // array or indicator.
    if (!sameRecords) m_rooms.fill(RecordRoom {});
    const int lines = std::min(static_cast<int>(program.outputs.size()), CalcMaxOutputs);
    // Rows a record does not keep are written again, from a calculation that reaches them.
    std::array<int, CalcMaxOutputs> firstRows {};
    std::array<bool, CalcMaxOutputs> written {};
    for (const auto& line : plan.lines)
        if (line.first < lines) written[line.first] = true;
    int ready = 0;
    try {
        // `ready` counts the records already prepared, so the handler below touches only those
        // whose first row is known.
        for (; ready < lines; ++ready) {
            const int k = ready;
            firstRows[k] =
                PrepareRecord(outputs[k], program, program.outputs[k], count, sameRecords ? from : 0, written[k], m_rooms[k]);
            // One record that cannot keep its earlier rows pulls the whole calculation back to bar
            // 0, and the records after it are prepared from there too.
            if (firstRows[k] < from) from = 0;
        }
        Run(cache, outputs, lines, from, firstRows);
    } catch (...) {
        // The rows a line left to the calculation may hold anything: they become empty.
        for (int k = 0; k < ready; ++k)
            if (written[k] && outputs[k].values)
                std::memset(static_cast<void*>(outputs[k].values + firstRows[k]), 0,
                            (outputs[k].count - firstRows[k]) * sizeof(CalcParam));
        throw;
    }
    if (!sameRecords) {
        // Lines an earlier calculation left in the array go, with their names and kinds.
        for (int k = lines; k < CalcMaxOutputs; ++k) {
            _outputdata& record = outputs[k];
            record.ClearValues();
            std::memset(record.name, 0, sizeof record.name);
            record.kind = 0;
            record.colour = -1;
            record.width = 1;
            record.halign = 0;
            record.valign = 1;
            record.fontSize = 255;
            record.decimals = 255;
        }
    }
    m_lastOutputs = outputs;
    m_lastIndicator = indexId;

    // Set only now that the series are complete up to this bar; the next update starts from this
    // count.
    cache.count = count;
    if (count > 0) cache.firstBar = m_bars[0];
    return 1;
}

void Session::Run(Cache& cache, _outputdata* outputs, int lines, int from, const std::array<int, CalcMaxOutputs>& firstRows)
{
    const Program& program = cache.runnable->program;
    const Plan& plan = cache.runnable->plan;
    EvalInput input;
    input.bars = m_bars.data();
    input.count = m_count;
    input.input = m_input;
    input.params = cache.params.data();
    input.paramCount = static_cast<int>(cache.params.size());
    input.periodCode = m_period;
    // Bars handed in directly come without a feeder, which the null pointer tells the evaluator.
    input.feeder = m_feeder ? this : nullptr;
    input.fields = &m_fields;
    RecordRows rows(outputs);
    // The keys do not name the main bars, so series aligned in an earlier calculation must not be
    // found again.
    m_other.clear();
    // False means the kept states do not reach `from`. Lowering `from` to 0 also makes the
    // drawings below be written again from their first row, even where a record had kept 99 of
    // them.
    if (!Evaluate(program, plan, input, cache.series, cache.workspace, from, rows)) {
        from = 0;
        Evaluate(program, plan, input, cache.series, cache.workspace, 0, rows);
    }
    m_other.clear();
    std::vector<const double*> series;
    for (int k = 0; k < lines; ++k) {
        const Output& output = program.outputs[k];
        if (!output.drawing) continue;
        // Collected only after the evaluation, which may move the arrays, and only once a drawing
        // needs them.
        if (series.empty()) series = WholeSeries(cache);
        WriteDrawing(outputs[k], program, output, series, m_count, std::min(from, firstRows[k]));
    }
}

// Nodes with another kind of storage stay null. The pointers hold only as long as the cached
// series and fields are not resized.
std::vector<const double*> Session::WholeSeries(Cache& cache)
{
    const Program& program = cache.runnable->program;
    const Plan& plan = cache.runnable->plan;
    std::vector<const double*> series(program.nodes.size(), nullptr);
    for (const int node : plan.reached) {
        if (plan.storage[node] == Storage::Whole) series[node] = cache.series[node].values.data();
        if (plan.storage[node] == Storage::Field)
            series[node] = m_fields.fields[program.nodes[node].builtin].values.data();
    }
    return series;
}

// `field` counts doubles from the start of the record: field 3 is read from bytes 24 to 31. A
// refused read or a value that is not finite becomes NaN.
double Session::Realtime(int field)
{
    if (field < 0 || field > 7) return SessionEmpty;
    tag_REALTIME record {};
    if (!Feeder()->GetRealtime(m_feeder, m_market, m_code.c_str(), &record)) return SessionEmpty;
    double value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + field * sizeof(double), sizeof value);
    return std::isfinite(value) ? value : SessionEmpty;
}

double Session::Multiplier()
{
    std::int32_t multiplier = 0;
    // The answer comes through the pointer, not the return value; a multiplier left at 0 counts as
    // not there.
    Feeder()->Query(m_feeder, 0, 0, m_market, reinterpret_cast<std::intptr_t>(m_code.c_str()),
                    reinterpret_cast<std::intptr_t>(&multiplier), 0, 0, 0);
    return multiplier > 0 ? multiplier : SessionEmpty;
}

const std::vector<HisBar>& Session::Aligned(std::uint16_t market, const std::string& code, int periodCode)
{
    const std::string key = std::to_string(market) + "|" + std::to_string(periodCode) + "|" + code;
    if (const auto found = m_other.find(key); found != m_other.end()) return found->second;
    // Entered before the read, so a series that fails stays cached as empty and the feeder is not
    // asked again in this calculation.
    std::vector<HisBar>& aligned = m_other[key];
    const int mainCount = m_count;
    int count = 0;
    if (mainCount == 0 ||
        !Feeder()->GetHisData(m_feeder, market, code.c_str(), static_cast<std::uint16_t>(periodCode), 0, nullptr, &count, 0, 0, 0))
        return aligned;
    count = std::clamp(count, 0, RecordLimit());
    if (count == 0) return aligned;
    // The alignment writes as many records as the main series has.
    std::vector<HisBar> second(static_cast<std::size_t>(std::max(mainCount, count)));
    int written = count;
    if (!Feeder()->GetHisData(m_feeder, market, code.c_str(), static_cast<std::uint16_t>(periodCode), 0, second.data(),
                              &written, 0, 0, 0))
        return aligned;
    written = std::clamp(written, 0, count);
    if (written == 0) return aligned;
    Feeder()->AlignSeries(m_feeder, m_bars.data(), mainCount, sizeof(HisBar), 0, second.data(), written, sizeof(HisBar), 0, 0);
    // The alignment works in place and leaves one record per main bar: with 20 main and 100 second
    // bars the tail of 80 is cut, so both series share their indices.
    second.resize(static_cast<std::size_t>(mainCount));
    aligned = std::move(second);
    return aligned;
}

std::vector<double> Session::FieldOf(const std::vector<HisBar>& bars, Builtin field) const
{
    std::vector<double> values;
    values.reserve(bars.size());
    for (const HisBar& bar : bars) values.push_back(BarField(bar, field));
    return values;
}

std::vector<double> Session::OtherPeriod(int periodCode, Builtin field)
{
    return FieldOf(Aligned(m_market, m_code, periodCode), field);
}

std::vector<double> Session::OtherStock(const std::string& code, Builtin field)
{
    // Starts out of range, so a resolver that reports success without setting a market is refused.
    // The upper bound keeps the cast to 16 bits from wrapping.
    int market = -1;
    char resolved[32] {};
    int extra = 0;
    if (!Feeder()->ResolveCode(m_feeder, code.c_str(), &market, resolved, &extra) || market < 0 || market > 0xFFFF) return {};
    // Ends the code at 30 characters even when the resolver filled that space without a
    // terminator.
    resolved[30] = '\0';
    return FieldOf(Aligned(static_cast<std::uint16_t>(market), resolved, m_period), field);
}

}  // namespace qrcalc
