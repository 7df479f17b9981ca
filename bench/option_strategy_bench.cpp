// The option strategy module: every shipped template's condition evaluated for 100,000
// candidate records, against copying each condition's element list once per record (the first
// step of every evaluation) in the same run; generation over a chain, the owner-drawn list's
// paint, the payoff analysis, the two graphs, the strategy result list and the dialog's quote
// update (below).
#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

#include "cairo_reference.h"
#include "options/strategy/DlgOptStgy.h"
#include "options/strategy/analysis/StrategyAnalysis.h"
#include "options/strategy/graphs/OptionStrategyBlockRect.h"
#include "options/strategy/graphs/OptionStrategyBlockRectGL.h"
#include "options/strategy/lists/StgyResultList.h"
#include "options/strategy/engine/ConditionExpressions.h"
#include "options/strategy/engine/EArray.h"
#include "options/strategy/engine/OptionStrategyApp.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "options/strategy/widgets/OwerDrawListView.h"
#include "controls/VkOwnerDrawList.h"
#include "owner_draw_list_stage.h"
#include "platform/codec.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/OptionFormulas.h"
#include "shell/QuoteTheme.h"
#include "support/StrategyChainStage.h"

namespace {

using zrfunc::stgy::CombinationWork;
using zrfunc::stgy::StrategyTemplate;

// The record count sets the size of the stage and multiplies the items reported, so one item in
// both condition benchmarks is one template on one record.
constexpr int RecordCount = 100000;

// Data shared by the condition evaluation and its copying peer: the loaded templates and one set
// of random candidate records, so the two walk the same pairs.
struct ConditionStage {
    ConditionStage()
    {
        zrfunc::stgy::InitConditionCharClasses();
        zrfunc::stgy::LoadStrategyTemplatesFrom(platform::Utf8ToWide(OPTION_STRATEGY_TEMPLATES));
        templates = zrfunc::stgy::StrategyTemplates();
        // The fixed seed makes the records repeat from run to run with the same standard library,
        // so timings and pass counts stay comparable.
        std::mt19937 random(7);
        // Strikes come out as 54000 to 66000 in steps of 2000, on both sides of the underlying's
        // 60000. With just seven values, two legs share a strike about once in seven, so
        // conditions that ask for equal strikes also pass at times.
        std::uniform_int_distribution<int> strike(27, 33), price(1, 900);
        records.resize(RecordCount);
        // Fills the legs up to MaxResultLegs, whatever a template uses, so a condition on a later
        // leg reads a set value too.
        for (CombinationWork& work : records)
            for (int leg = 0; leg < zrfunc::stgy::MaxResultLegs; ++leg) {
                work.Strike[leg] = strike(random) * 2000;
                work.Price[leg] = price(random) * 10;
                work.UnderlyingPrice[leg] = 60000;
                // The month is 3 or 5, so for about a quarter of the records the first leg expires
                // before the second, as a calendar condition asks.
                work.Expiry[leg] = Veko::Utility::VirDate(2027, 3 + 2 * (random() % 2), 25);
            }
    }
    std::vector<StrategyTemplate> templates;
    std::vector<CombinationWork> records;
};

ConditionStage& Stage()
{
    // Built on the first call. Both benchmarks call this ahead of their timed loop, so loading
    // templates and drawing records is not measured.
    static ConditionStage stage;
    return stage;
}

void BM_EvaluateShippedConditions(benchmark::State& state)
{
    ConditionStage& stage = Stage();
    for (auto _ : state) {
        int passed = 0;
        for (const CombinationWork& work : stage.records)
            for (const StrategyTemplate& strategy : stage.templates) passed += zrfunc::stgy::EvaluateCondition(strategy, work) != 0;
        // Hands the count to the benchmark library, so the compiler cannot drop the evaluations as
        // having no effect.
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * RecordCount * static_cast<std::int64_t>(stage.templates.size()));
}
BENCHMARK(BM_EvaluateShippedConditions)->Unit(benchmark::kMillisecond);

void BM_CopyConditionsPeer(benchmark::State& state)
{
    ConditionStage& stage = Stage();
    zrfunc::stgy::EArray<zrfunc::stgy::exper> list;
    for (auto _ : state) {
        // The record index just repeats the copy; nothing is read from the record. The pass makes
        // as many list copies as the evaluation makes evaluations.
        for (std::size_t r = 0; r < stage.records.size(); ++r)
            for (const StrategyTemplate& strategy : stage.templates) {
                list.RemoveAll();
                for (const zrfunc::stgy::exper& e : strategy.Condition) list.Add(e);
                // The pointer escapes here and the clobber after it counts as a read of memory, so
                // the copied elements must really be written before the next RemoveAll.
                benchmark::DoNotOptimize(list.GetData());
                benchmark::ClobberMemory();
            }
    }
    // The same item count as the evaluation, so the two items-per-second figures divide directly.
    state.SetItemsProcessed(state.iterations() * RecordCount * static_cast<std::int64_t>(stage.templates.size()));
}
BENCHMARK(BM_CopyConditionsPeer)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- Generation ----
//
// The shipped templates (two and three legs) over a chain of two months of 20 strikes, the
// cache cleared before each, against the same walk with the same look-ups through the same
// services and each template's condition written in C++.
namespace {

using Veko::STKPTR;
using Veko::Utility::VirDate;
using zrfunc::stgy::OptionCombinationResultV1;

// Each strike gets a call and a put, so a month holds 40 options and the chain 80.
constexpr int Strikes = 20;
// The month asked for. The peer compares year and month with an expiry and ignores the day, so
// this picks the chain whose options expire on 25 March 2027.
const VirDate Month(2027, 3, 1);

// The option chain that generation, analysis, graph and dialog benchmarks share, reached through
// Generation(). It sets up the items, months, last prices and templates once.
struct GenerationStage : strategystage::StrategyChainStage {
    GenerationStage()
    {
        AddItem(L"bb2704", 100);
        AddItem(L"bb2706", 100);
        std::vector<std::pair<int, char>> strikes;
        // Strikes run from 500 to 690 in tens. The leg codes in AnalysisLegs, such as the 550
        // call, have to stay within this range.
        for (int i = 0; i < Strikes; ++i) {
            strikes.push_back({ 500 + 10 * i, 'C' });
            strikes.push_back({ 500 + 10 * i, 'P' });
        }
        AddMonth(L"基准", L"基准2704", L"bb2704", VirDate(2027, 3, 25), strikes);
        AddMonth(L"基准", L"基准2706", L"bb2706", VirDate(2027, 5, 25), strikes);
        SetLast(STKPTR(2000, L"bb2704"), 60000);
        SetLast(STKPTR(2000, L"bb2706"), 60500);
        // The remainder is 0 to 996, so option prices lie between 100 and 1096. They depend on the
        // strike alone: a call and a put of one strike cost the same.
        for (const auto& [code, option] : options->options) SetLast(STKPTR(2000, code), 100 + option.strike % 997);
        zrfunc::stgy::LoadStrategyTemplatesFrom(platform::Utf8ToWide(OPTION_STRATEGY_TEMPLATES));
        templates = zrfunc::stgy::StrategyTemplates();
    }
    std::vector<StrategyTemplate> templates;
};

GenerationStage& Generation()
{
    // Allocated once and not deleted, so no destructor of the stage runs among the other static
    // objects at exit.
    static GenerationStage* stage = new GenerationStage;
    return *stage;
}

using Condition = bool (*)(const CombinationWork&);
const std::map<std::wstring, Condition>& CppConditions()
{
    // Keyed by the template's name and read with at(), which throws for a name that is absent. A
    // template added to the shipped set needs an entry here, and a renamed one a new key.
    static const std::map<std::wstring, Condition> conditions = {
        { L"牛市认购价差", [](const CombinationWork& w) { return w.Strike[0] < w.Strike[1]; } },
        { L"熊市认沽价差", [](const CombinationWork& w) { return w.Strike[0] > w.Strike[1]; } },
        { L"买入认购蝶式",
          [](const CombinationWork& w) {
              // The wings must be equally wide: strikes 540, 560, 580 pass because both gaps are
              // 20, while 540, 560, 590 fail.
              return w.Strike[0] < w.Strike[1] && w.Strike[1] < w.Strike[2] && w.Strike[1] - w.Strike[0] == w.Strike[2] - w.Strike[1];
          } },
        { L"买入跨式", [](const CombinationWork& w) { return w.Strike[0] == w.Strike[1]; } },
        { L"买入宽跨式", [](const CombinationWork& w) { return w.Strike[0] > w.Strike[1]; } },
        { L"备兑认购", [](const CombinationWork& w) { return w.Strike[1] > w.UnderlyingPrice[1]; } },
        { L"认购日历价差",
          [](const CombinationWork& w) {
              // Year and month fold into one number that keeps its order across a year's end:
              // 202712 is less than 202801. Two expiries in the same month do not pass, whatever
              // their days.
              return w.Expiry[0].Year * 100 + w.Expiry[0].Month < w.Expiry[1].Year * 100 + w.Expiry[1].Month &&
                     w.Strike[0] == w.Strike[1];
          } },
    };
    return conditions;
}

// One candidate as the peer looks it up: the same calls as generation makes.
struct PeerCandidate {
    // Stays false when the quote service has no item for the key; the walk then drops each
    // combination that holds this candidate.
    bool known { false };
    zrfunc::stgy::ResultLeg leg;
    VirDate expiry;
    std::int32_t strike { 0 }, price { 0 }, underlying { 0 }, unit { 0 };
    bool nonOption { true }, hasUnit { false };
};

PeerCandidate PeerLookUp(const STKPTR& key, bool unitWanted)
{
    GenerationStage& stage = Generation();
    PeerCandidate c;
    // Asked ahead of the item check, so the expiry look-up is made even for a key that turns out
    // to have no item.
    stage.options->GetExpiryDate(key, c.expiry);
    const auto item = stage.quotes.service->GetItemData(key);
    if (!item) return c;
    c.known = true;
    c.leg.Key = zrfunc::stgy::ContractKey(item->MarketID, item->VKCode);
    c.leg.ItemNo = static_cast<std::uint16_t>(item->Serial);
    // Scales the strike to the integer units of the last prices, so that conditions can compare
    // the two. With a rate of 100 a strike of 550 becomes 55000; a fraction left after scaling is
    // cut off.
    c.strike = static_cast<std::int32_t>(stage.options->GetStrikePrice(key) * item->PriceRate);
    c.price = stage.advance->GetLastPriceInt(key);
    const auto subject = stage.options->GetSubjectStock(key);
    // The underlying price is taken just for an option with a known subject. Otherwise it stays 0
    // and the candidate keeps its nonOption mark.
    if (subject && subject->MarketID >= 0 && stage.options->IsOption(key)) {
        c.nonOption = false;
        if (stage.quotes.service->GetItemData(*subject)) c.underlying = stage.advance->GetLastPriceInt(*subject);
    }
    if (unitWanted) c.hasUnit = stage.options->GetPriceDivisor(c.leg.Key.ToStock(), c.unit);
    return c;
}

// The peer's whole generation of one template; the combinations walked.
long long PeerGenerate(const StrategyTemplate& strategy, Condition condition, std::vector<OptionCombinationResultV1>& results)
{
    GenerationStage& stage = Generation();
    // One candidate list per leg, in the iteration order of strategy.Legs. That position is the
    // index the conditions use, so Strike[0] belongs to the first leg of that order.
    std::vector<std::vector<STKPTR>> keys(strategy.Legs.size());
    for (const std::wstring& month : stage.options->GetGroupMonths(L"基准")) {
        std::vector<Veko::OptionTQuoteRow> rows;
        stage.options->BuildOptionStockMap(L"基准", month, &rows);
        // Takes the first row's call to speak for the whole month, both for the subject and for
        // the expiry, so a month must have at least one row.
        const auto subject = stage.options->GetSubjectStock(rows.front().Call);
        VirDate expiry;
        stage.options->GetExpiryDate(rows.front().Call, expiry);
        const bool requested = expiry.Year == Month.Year && expiry.Month == Month.Month;
        std::size_t k = 0;
        for (const auto& [letter, leg] : strategy.Legs) {
            // The index moves on before the month test, so a leg skipped for this month still
            // keeps its own list and the legs after it stay in step.
            auto& list = keys[k++];
            // A leg named in MonthLegs draws candidates from the requested month alone; other legs
            // gather them from every month of the group.
            if (strategy.MonthLegs.count(letter) && !requested) continue;
            // An option leg takes the call or put of each row, 20 candidates a month here. Another
            // kind takes the month's subject as its single candidate.
            if (leg.Kind == L"期权")
                for (const auto& row : rows) list.push_back(leg.CallPut == 'C' ? row.Call : row.Put);
            else
                list.push_back(*subject);
        }
    }
    std::vector<std::vector<PeerCandidate>> lists(keys.size());
    // Candidates are looked up once per list entry, before the walk, so combinations just copy
    // them. The unit is asked for the first two legs alone.
    for (std::size_t k = 0; k < keys.size(); ++k)
        for (const STKPTR& key : keys[k]) lists[k].push_back(PeerLookUp(key, k < 2));
    const int legs = static_cast<int>(lists.size());
    // One position per leg, which limits a template to four legs. Each list needs at least one
    // candidate, because the first pass reads entry 0 of each before a size is tested.
    int index[4] {};
    long long walked = 0;
    for (;;) {
        // Counts rejected combinations as well, so three legs of 20 candidates each count 8000
        // however few pass.
        ++walked;
        CombinationWork work;
        bool usable = true;
        for (int k = 0; k < legs; ++k) {
            const PeerCandidate& c = lists[k][index[k]];
            usable = usable && c.known;
            work.Legs[k] = c.leg;
            work.Expiry[k] = c.expiry;
            work.Strike[k] = c.strike;
            work.Price[k] = c.price;
            work.UnderlyingPrice[k] = c.underlying;
        }
        // Drops a combination that holds the same contract in two legs, told by market and item
        // number.
        for (int i = 0; i < legs; ++i)
            for (int j = i + 1; j < legs; ++j)
                usable = usable && !(work.Legs[i].Key.MarketID == work.Legs[j].Key.MarketID && work.Legs[i].ItemNo == work.Legs[j].ItemNo);
        // The condition runs last, so it sees neither unknown contracts nor repeated ones.
        if (usable && condition(work)) {
            OptionCombinationResultV1 result;
            for (int k = 0; k < legs; ++k) result.Legs[k] = work.Legs[k];
            result.LegCount = legs;
            results.push_back(result);
        }
        // Steps the positions like an odometer with leg 0 fastest. For lists of 2 and 3 the order
        // is (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); then both positions wrap to 0, k reaches
        // the leg count and the walk returns 6.
        int k = 0;
        for (; k < legs; ++k) {
            if (++index[k] < static_cast<int>(lists[k].size())) break;
            index[k] = 0;
        }
        if (k == legs) return walked;
    }
}

long long WalkedPerPass()
{
    // Runs the peer's generation once for the count and keeps it. The benchmarks ask after their
    // timed loops, so this extra pass is not measured.
    static const long long walked = [] {
        long long total = 0;
        std::vector<OptionCombinationResultV1> results;
        for (const StrategyTemplate& strategy : Generation().templates)
            total += PeerGenerate(strategy, CppConditions().at(strategy.Name), results);
        return total;
    }();
    return walked;
}

void BM_GenerateShippedTemplates(benchmark::State& state)
{
    GenerationStage& stage = Generation();
    std::vector<OptionCombinationResultV1> results;
    std::size_t found = 0;
    for (auto _ : state) {
        for (const StrategyTemplate& strategy : stage.templates) {
            // Without this, a later iteration could be answered from the cache and would time a
            // look-up instead of a generation.
            zrfunc::stgy::ClearGenerationCache();
            zrfunc::stgy::GenerateStrategies(strategy.Category, strategy.Name, L"基准", Month, results);
            found += results.size();
        }
    }
    benchmark::DoNotOptimize(found);
    // Both generation benchmarks report the combinations the peer walks as their items, so the
    // rates share one unit.
    state.SetItemsProcessed(state.iterations() * WalkedPerPass());
}
BENCHMARK(BM_GenerateShippedTemplates)->Unit(benchmark::kMillisecond);

void BM_GenerateInCppPeer(benchmark::State& state)
{
    GenerationStage& stage = Generation();
    std::vector<OptionCombinationResultV1> results;
    for (auto _ : state) {
        // PeerGenerate appends, so without the clear the vector would grow with each iteration.
        results.clear();
        for (const StrategyTemplate& strategy : stage.templates) PeerGenerate(strategy, CppConditions().at(strategy.Name), results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * WalkedPerPass());
}
BENCHMARK(BM_GenerateInCppPeer)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- The owner-drawn list ----
//
// One paint of 200 rows of 18 columns, every cell drawn by a callback with one text and odd rows
// striped, against the control library's first-generation list set up as its own benchmark sets
// it up, painting the same rows, columns and texts.
namespace {

constexpr int ListRows = 200;
constexpr int ListColumns = 18;
constexpr int ListColumnWidth = 60;
constexpr int ListRowHeight = 22;

// The two lists want different callback signatures. Both wrappers end in the same striping
// function, so the row ground costs the same on either side.
void StrategyRowGround(int row, HDC dc, RECT* rect, void*) { odlbench::StripeOddRow(dc, row, rect); }
void PeerRowGround(UINT row, HDC dc, RECT* rect, CWnd*) { odlbench::StripeOddRow(dc, static_cast<int>(row), rect); }
void StrategyHeader(HDC dc, int, RECT* rect, const wchar_t* title, UINT format, CWnd*) { ::DrawTextW(dc, title, -1, rect, format); }

// Puts a list of either class into a popup host of its own, sized so that the rows fit, and
// repaints it on demand. Both paint benchmarks and the result list use it, so their windows have
// the same size.
template <class List>
struct ListStage {
    ListStage()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        // Two rows more than the list holds: 22 * 202 = 4444 pixels, which leaves 44 for the
        // header and borders.
        const int height = ListRowHeight * (ListRows + 2);
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, ListColumns * ListColumnWidth + 40,
                      height + 40, HWND(), HMENU());
        RECT r { 0, 0, ListColumns * ListColumnWidth + 20, height };
        list.Create(r, &host, 900);
        list.ShowWindow(SW_SHOW);
    }
    ~ListStage()
    {
        // The child goes before its host, then the pump drains the messages both left, so none
        // reaches the next benchmark's windows.
        list.DestroyWindow();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    void PaintOnce()
    {
        // UpdateWindow paints just what is marked invalid, and does so before it returns. Marking
        // the whole client area first makes each iteration one full paint; FALSE leaves out the
        // background erase.
        list.Invalidate(FALSE);
        list.UpdateWindow();
    }
    CWnd host;
    List list;
};

void BM_StrategyListPaint(benchmark::State& state)
{
    // The header is drawn while the module runs as the strategy application.
    zrfunc::stgy::COptionStrategyTradeV1App app;
    app.InitInstance();
    ListStage<zrfunc::stgy::COwerDrawListView> stage;
    auto& list = stage.list;
    for (int c = 0; c < ListColumns; ++c) list.AddColumn(L"列", ListColumnWidth);
    // As every list of the component: both fonts plain.
    list.painter->CreateFonts();
    list.painter->rowCount = ListRows;
    list.painter->SetItemHeights(nullptr, 0);
    list.DrawItemProc = odlbench::DrawCell<zrfunc::stgy::COwerDrawListView>;
    list.HeaderDrawProc = StrategyHeader;
    list.RowBackProc = StrategyRowGround;
    list.painter->rowBackDrawer = &zrfunc::stgy::COwerDrawListView::ForwardRowBack;
    list.UpdateScrollBars();
    platform::headless::PumpUntilIdle();
    // A visible scroll bar means that some rows lie outside the window. The paint would then cover
    // fewer rows than the peer's and the comparison would mean nothing.
    if (list.vScroll.GetStyle() & WS_VISIBLE) {
        state.SkipWithError("the list does not show all its rows");
        return;
    }
    for (auto _ : state) stage.PaintOnce();
    app.ExitInstance();
}
BENCHMARK(BM_StrategyListPaint)->Unit(benchmark::kMillisecond);

// The first-generation list as its own benchmark sets it up, 18 columns of one text a cell.
void SetUpPeerList(CVkOwnerDrawList& list)
{
    list.SetColorScheme(100);
    list.SetFont(L"宋体", -12, FW_NORMAL, L"宋体", -12, FW_NORMAL);
    wchar_t title[] = L"列";
    for (int c = 0; c < ListColumns; ++c) list.AddColumn(title, ListColumnWidth, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
    list.OwerDrawData();
    list.m_pfnDrawCell = odlbench::DrawCell<CVkOwnerDrawList>;
    list.SetEvent(PeerRowGround);
}

void BM_PeerListPaint(benchmark::State& state)
{
    ListStage<CVkOwnerDrawList> stage;
    auto& list = stage.list;
    SetUpPeerList(list);
    list.SetItemCount(ListRows, TRUE);
    platform::headless::PumpUntilIdle();
    // Equal row heights keep the painted area the same as in the strategy list; with another
    // height the benchmark stops instead of reporting a misleading time.
    if (list.GetItemHeight(0) != ListRowHeight) {
        state.SkipWithError("the peer list has other rows");
        return;
    }
    for (auto _ : state) stage.PaintOnce();
}
BENCHMARK(BM_PeerListPaint)->Unit(benchmark::kMillisecond);

// The payoff analysis of 4 option legs over 300 samples (a later month's three valued by the
// formula), against the (N + 2) x 4 theoretical prices alone. Target: at most 1.5 times, and
// under 5 ms an analysis.
constexpr int AnalysisSamples = 300;

// Two months are mixed on purpose of the case: at the nearer expiry the three later legs still
// have time left. The codes must name contracts of the chain that Generation() builds.
std::vector<zrfunc::stgy::OrderLeg> AnalysisLegs()
{
    std::vector<zrfunc::stgy::OrderLeg> legs;
    const std::pair<const wchar_t*, char> picks[] = { { L"bb2704C550", '0' }, { L"bb2706C560", '1' }, { L"bb2706C600", '1' },
                                                      { L"bb2706C640", '0' } };
    for (const auto& [code, side] : picks) {
        zrfunc::stgy::OrderLeg leg;
        leg.Key = zrfunc::stgy::ContractKey(2000, code);
        leg.BS = side;
        leg.Volume = 1;
        legs.push_back(leg);
    }
    return legs;
}

void BM_AnalyseStrategy(benchmark::State& state)
{
    // Called for its effect: the legs carry just keys, so the chain and its prices have to exist
    // before the analysis looks them up.
    Generation();
    const auto legs = AnalysisLegs();
    std::vector<float> X, Y;
    std::vector<std::wstring> lines;
    for (auto _ : state) {
        // Clearing keeps the vectors' capacity, so later iterations mostly measure the analysis
        // and not allocation.
        X.clear();
        Y.clear();
        lines.clear();
        if (zrfunc::stgy::AnalyseStrategy(legs, AnalysisSamples, 0.25, X, Y, lines) == 0) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("nothing was analysed");
            break;
        }
    }
}
BENCHMARK(BM_AnalyseStrategy)->Unit(benchmark::kMillisecond);

void BM_TheoreticalPricesPeer(benchmark::State& state)
{
    for (auto _ : state) {
        double sum = 0;
        // 302 prices for each of 4 legs, 1208 in a pass. The underlying runs from 300 to 1203
        // against strikes of 550, 580, 610 and 640, and the sum keeps each call in use.
        for (int i = 0; i < AnalysisSamples + 2; ++i)
            for (int leg = 0; leg < 4; ++leg)
                sum += Veko::OptionTheoreticalPrice(false, 1, 300 + i * 3.0, 550 + 30 * leg, 0.25, 0.04, 0.4);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TheoreticalPricesPeer)->Unit(benchmark::kMillisecond);

// A payoff and a probability graph of 298 x 216 pixels over 300 samples of a bull call spread:
// a whole repaint of each, against Cairo drawing the same polyline, two fills and the labels
// on a surface of that size (target: at most 2 times, and under 3 ms); and a cross-hair move,
// against a whole repaint (target: at most 0.3 of it).
constexpr int GraphWidth = 298;
constexpr int GraphHeight = 216;
// Counts the steps between samples: GraphSamplesOf includes both ends and so yields 301 points,
// from 300 to 600.
constexpr int GraphSamples = 300;

// The theme's tools the graphs draw with, made once.
void GraphTools()
{
    // The initialiser runs once and fills the shared theme, so graphs made later find their tools
    // there. The handles are kept for the life of the process; they must not be deleted while a
    // graph can still draw.
    static const bool made = [] {
        auto& t = zrfunc::QuoteTheme;
        t.background = RGB(20, 24, 30);
        t.text = RGB(200, 200, 200);
        t.priceRise = RGB(230, 60, 60);
        t.priceFall = RGB(60, 200, 90);
        t.optionGraphDottedLine = RGB(160, 160, 160);
        // Reads the colour set above, so the background has to be assigned first.
        t.backgroundBrush = ::CreateSolidBrush(t.background);
        t.separatorBrush = ::CreateSolidBrush(RGB(60, 60, 60));
        t.separatorPen = ::CreatePen(PS_SOLID, 1, RGB(60, 60, 60));
        t.optionGraphRedBrush = ::CreateSolidBrush(RGB(255, 60, 60));
        t.optionGraphGreenBrush = ::CreateSolidBrush(RGB(40, 200, 110));
        t.optionGraphBalanceBrush = ::CreateSolidBrush(RGB(120, 120, 120));
        t.optionGraphOutlinePen = ::CreatePen(PS_SOLID, 2, RGB(120, 130, 150));
        t.optionGraphSolidPen = ::CreatePen(PS_SOLID, 1, RGB(60, 130, 230));
        t.optionGraphDottedPen = ::CreatePen(PS_DOT, 1, RGB(160, 160, 160));
        t.crossHairPen = ::CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
        LOGFONTW font {};
        // A negative height asks for the character height, not the cell height that includes
        // internal leading.
        font.lfHeight = -12;
        std::wcscpy(font.lfFaceName, L"宋体");
        t.smallFont = ::CreateFontIndirectW(&font);
        return true;
    }();
    benchmark::DoNotOptimize(made);
}

// A bull call spread's profits over 300 prices: a loss, a rise through zero, a gain.
void GraphSamplesOf(std::vector<float>& X, std::vector<float>& Y)
{
    for (int i = 0; i <= GraphSamples; ++i) {
        const float x = 300.0f + i;
        X.push_back(x);
        // The price less 460, held between -50 and 50: 300 gives -50, 430 gives -30, 460 gives 0,
        // and from 510 on it stays at 50.
        Y.push_back(std::fmin(std::fmax(x - 460.0f, -50.0f), 50.0f));
    }
}

// Gives a graph its size by message, as a window would, and returns it.
template <class Graph>
Graph& SizedGraph(Graph& graph)
{
    // Width in the low 16 bits and height in the high 16: 298 + 216 * 65536 = 14156074.
    graph.HandleMessage(zrfunc::stgy::CStrategyGraph::SizeMessage, 0, GraphWidth + GraphHeight * 65536);
    return graph;
}

// A payoff graph sized and fed with the samples, its current price at 450.
void FedPayoffGraph(zrfunc::stgy::COptionStrategyBlockRect& graph)
{
    Generation();
    GraphTools();
    SizedGraph(graph);
    std::vector<float> X, Y;
    GraphSamplesOf(X, Y);
    // Lies 10 below the break-even of 460, so the current price falls on the loss side of the
    // curve.
    graph.currentPrice = 450;
    graph.SetData(X.data(), Y.data(), static_cast<int>(X.size()), static_cast<int>(Y.size()));
}

void BM_PayoffGraphRepaint(benchmark::State& state)
{
    zrfunc::stgy::COptionStrategyBlockRect graph(nullptr);
    FedPayoffGraph(graph);
    for (auto _ : state) graph.Repaint();
}
BENCHMARK(BM_PayoffGraphRepaint)->Unit(benchmark::kMillisecond);

void BM_ProbabilityGraphRepaint(benchmark::State& state)
{
    GenerationStage& stage = Generation();
    GraphTools();
    zrfunc::stgy::COptionStrategyBlockRectGL graph(nullptr);
    SizedGraph(graph);
    std::vector<float> X, Y;
    GraphSamplesOf(X, Y);
    graph.currentPrice = 450;
    const zrfunc::stgy::ContractKey key(2000, L"bb2704C550");
    benchmark::DoNotOptimize(stage.options);
    // Unlike the payoff graph, this one also takes a contract and a volatility. The key goes by
    // address and stays in scope through the repaints.
    graph.SetData(X.data(), Y.data(), static_cast<int>(X.size()), static_cast<int>(Y.size()), &key, 0.25);
    for (auto _ : state) graph.Repaint();
}
BENCHMARK(BM_ProbabilityGraphRepaint)->Unit(benchmark::kMillisecond);

void BM_PayoffCrosshairMove(benchmark::State& state)
{
    zrfunc::stgy::COptionStrategyBlockRect graph(nullptr);
    FedPayoffGraph(graph);
    // Draws the graph once in full before timing, so the first measured move does not carry the
    // initial paint.
    graph.Repaint();
    int x = 60;
    for (auto _ : state) {
        graph.HandleMessage(zrfunc::stgy::CStrategyGraph::MouseMoveMessage, static_cast<WPARAM>(x), 100);
        // Alternates between two neighbouring columns, so no two messages in a row carry the same
        // position and each is a real move.
        x = x == 60 ? 61 : 60;
    }
}
BENCHMARK(BM_PayoffCrosshairMove)->Unit(benchmark::kMillisecond);

void BM_GraphCairoPeer(benchmark::State& state)
{
    CairoTextSurface surface(GraphWidth, GraphHeight);
    char text[32];
    for (auto _ : state) {
        cairo_set_source_rgb(surface.cr, 0.08, 0.09, 0.12);
        cairo_paint(surface.cr);
        cairo_set_source_rgb(surface.cr, 0.24, 0.24, 0.24);
        // Nine horizontal lines from y 20 to 196, 22 apart; the fifth, at 108, is the zero line
        // that the fills below start from.
        for (int i = 0; i <= 8; ++i) surface.Segment(40, 20 + 22 * i, 290, 20 + 22 * i);
        for (int j = 1; j <= 6; ++j) surface.Segment(40 + 40 * j, 20, 40 + 40 * j, 196);
        cairo_stroke(surface.cr);
        // The loss and the gain between the curve and the zero line.
        for (const double side : { -1.0, 1.0 }) {
            cairo_set_source_rgb(surface.cr, side < 0 ? 0.16 : 1.0, side < 0 ? 0.8 : 0.24, 0.3);
            cairo_move_to(surface.cr, side < 0 ? 41 : 165, 108);
            // Y grows downwards: the loss is filled to 168, under the zero line, and the gain to
            // 48, above it.
            for (int i = 0; i < GraphSamples / 4; ++i) cairo_line_to(surface.cr, (side < 0 ? 41 : 165) + i, 108 + side * -60);
            cairo_line_to(surface.cr, side < 0 ? 165 : 289, 108);
            cairo_close_path(surface.cr);
            cairo_fill(surface.cr);
        }
        cairo_set_source_rgb(surface.cr, 0.47, 0.5, 0.6);
        cairo_set_line_width(surface.cr, 2);
        // 150 points over 248 pixels. The curve stays at 168 up to point 60, climbs 4 a point
        // (point 61 is at 164, point 89 at 52) and stays at 48 from point 90, meeting the levels
        // of the two fills.
        surface.Polyline(41, 248.0 / (GraphSamples / 2), GraphSamples / 2, [](int i) { return 168.0 - (i > 60 && i < 90 ? (i - 60) * 4 : i >= 90 ? 120 : 0); });
        cairo_set_line_width(surface.cr, 1);
        cairo_set_source_rgb(surface.cr, 0.8, 0.8, 0.8);
        for (int i = 0; i < 8; ++i) {
            std::snprintf(text, sizeof text, "%.4f", (i - 4) * 12.5);
            surface.Text(text, 2, 14 + 22 * i);
        }
        for (int j = 0; j < 6; ++j) {
            std::snprintf(text, sizeof text, "%.4f", 300.0 + 50 * j);
            surface.Text(text, 30 + 40 * j, 198);
        }
        surface.Text("收益", 2, 2);
        surface.Text("价格", 260, 198);
        surface.Text("460.0000", 150, 120);
        surface.Done();
    }
}
BENCHMARK(BM_GraphCairoPeer)->Unit(benchmark::kMillisecond);

// The strategy result list of 200 strategies of 2 to 4 legs over its 18 columns, a band per leg,
// in the benchmark list's window, against the first-generation list painting a row of the same
// 28 pixels for every band, 18 texts each, in a window of the same size. Target: at most 1.5
// times.
constexpr int ResultStrategies = 200;
constexpr int BandHeight = 28;

void BM_ResultListPaint(benchmark::State& state)
{
    GenerationStage& chain = Generation();
    GraphTools();
    zrfunc::stgy::COptionStrategyTradeV1App app;
    app.InitInstance();
    ListStage<zrfunc::stgy::COwerDrawListView> stage;
    // Just the host is wanted here; the stage's own list makes room for the result list, which is
    // placed at the same size.
    stage.list.DestroyWindow();
    zrfunc::stgy::CStgyResultList results;
    const RECT placed { 0, 0, ListColumns * ListColumnWidth + 20, ListRowHeight * (ListRows + 2) };
    results.Create(&stage.host, placed.left, placed.top, placed.right, placed.bottom);
    std::vector<std::wstring> codes;
    for (const auto& [code, option] : chain.options->options)
        if (code.rfind(L"bb2704", 0) == 0) codes.push_back(code);
    for (int i = 0; i < ResultStrategies; ++i) {
        zrfunc::stgy::StrategyRecord record;
        // Leg counts cycle through 2, 3, 4. Over 200 strategies that is 67 * 2 + 67 * 3 + 66 * 4 =
        // 599 bands, against the peer's 600 rows.
        record.LegCount = 2 + i % 3;
        for (int leg = 0; leg < record.LegCount; ++leg) {
            // Takes neighbouring codes and wraps at the end of the list, so the legs of one
            // strategy differ. The list must not be empty, or the remainder would divide by zero.
            record.Legs[leg] = zrfunc::stgy::ContractKey(2000, codes[static_cast<std::size_t>(i + leg) % codes.size()]);
            record.BS[leg] = leg % 2 ? '1' : '0';
            record.Volume[leg] = 1;
        }
        zrfunc::stgy::CopyCut(record.Name, L"牛市价差");
        // Works from the legs, so it comes after they are filled in and before the record is
        // copied into the list.
        zrfunc::stgy::ComputeStrategySummary(record, 0.25);
        results.allStrategies.push_back(record);
    }
    // The records were pushed straight into allStrategies, so the filter is run afterwards, ahead
    // of the first paint.
    results.SetFilter({});
    results.ApplyFilter();
    platform::headless::PumpUntilIdle();
    for (auto _ : state) {
        results.view.Invalidate(FALSE);
        results.view.UpdateWindow();
    }
    // Destroyed by hand while its host still exists; the stage's destructor takes the host down
    // later.
    results.view.DestroyWindow();
    app.ExitInstance();
}
BENCHMARK(BM_ResultListPaint)->Unit(benchmark::kMillisecond);

void BM_ResultListPeerPaint(benchmark::State& state)
{
    ListStage<CVkOwnerDrawList> stage;
    auto& list = stage.list;
    SetUpPeerList(list);
    // A row for every band of the 200 strategies.
    list.SetItemCount(ResultStrategies * 3, TRUE);
    // 600 rows of 28 pixels are 16800 high, far more than the 4444 of the window, so a paint
    // covers the roughly 158 rows that fit.
    list.SetItemHeight(BandHeight);
    platform::headless::PumpUntilIdle();
    for (auto _ : state) stage.PaintOnce();
}
BENCHMARK(BM_ResultListPeerPaint)->Unit(benchmark::kMillisecond);

}  // namespace

// One quote update of a leg in the strategy dialog, a 3-leg strategy selected and 200 listed: the
// list works out again the summaries of the strategies that hold the leg, then the analysis of
// the selected legs at the payoff graph's plot width; against the same summary calls and one
// payoff analysis alone. Target: at most 1.3 times, and under 10 ms a push.
namespace {

constexpr int DialogStrategies = 200;

// A real dialog with 200 strategies listed and the first one's legs in the order list. The quote
// update and its peer share it, so both work on the same records, legs and plot width.
struct StrategyDialogStage {
    StrategyDialogStage()
    {
        GenerationStage& chain = Generation();
        GraphTools();
        host.CreateEx(0, AfxDefaultWndClass(), L"strategy", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200, 700, HWND(),
                      HMENU());
        dialog = std::make_unique<zrfunc::stgy::CDlgOptStgy>(0);
        // Leaves the rest undone when the window cannot be made; the benchmarks test Ready()
        // before they touch the dialog.
        if (!dialog->CreateDialogWindow(host.GetSafeHwnd())) return;
        dialog->MoveWindow(0, 0, 1200, 700, TRUE);
        platform::headless::PumpUntilIdle();
        std::vector<std::wstring> codes;
        for (const auto& [code, option] : chain.options->options)
            if (code.rfind(L"bb2704C", 0) == 0) codes.push_back(code);
        auto& list = dialog->strategyList;
        list.allStrategies.clear();
        for (int i = 0; i < DialogStrategies; ++i) {
            zrfunc::stgy::StrategyRecord record;
            // The first strategy would get 2 legs by the cycle. It is the selected one and Ready()
            // asks for 3 legs, so it is set apart.
            record.LegCount = i == 0 ? 3 : 2 + i % 3;
            for (int leg = 0; leg < record.LegCount; ++leg) {
                // With the chain's 20 calls, the strategies starting at codes 0, 1, 18 and 19 can
                // hold the second code. Counting leg numbers, 30 of the 200 do, and a quote for it
                // touches those.
                record.Legs[leg] = zrfunc::stgy::ContractKey(2000, codes[static_cast<std::size_t>(i + leg) % codes.size()]);
                record.BS[leg] = leg % 2 ? '1' : '0';
                record.Volume[leg] = 1;
            }
            zrfunc::stgy::CopyCut(record.Name, L"牛市价差");
            zrfunc::stgy::ComputeStrategySummary(record, 0.25);
            list.allStrategies.push_back(record);
        }
        // A copy, so the two vectors hold separate records and a summary has to be worked out in
        // both.
        list.shownStrategies = list.allStrategies;
        list.view.painter->rowCount = DialogStrategies;
        list.view.painter->selectedRow = 0;
        // The payoff host widened until its graph plots 296 samples, as the case asks.
        CRect graph;
        dialog->payoffHost.GetWindowRect(&graph);
        // MoveWindow places a child in its parent's client coordinates, while GetWindowRect
        // answers in screen coordinates.
        dialog->ScreenToClient(&graph);
        // Widens by one pixel at a time and moves the left edge out by the same amount, so the
        // right edge stays put. It stops at a plot width of 296, or at a host width of 600 if the
        // plot does not get there.
        for (int width = graph.Width(); dialog->payoffHost.payoff && dialog->payoffHost.payoff->GetPlotWidth() < 296 && width < 600; ++width) {
            dialog->payoffHost.MoveWindow(graph.left - (width - graph.Width()), graph.top, width, graph.Height(), TRUE);
            // Lets the pending size messages through, so the loop reads the plot width that
            // belongs to the new host width.
            platform::headless::PumpUntilIdle();
        }
        // The volatility and the legs are put in place before the analysis that uses them; 0.25 is
        // also what the record summaries and the peer use.
        dialog->SetVolatilityText(0.25);
        dialog->orderList.AddLegs(list.shownStrategies, 0);
        dialog->RecomputeAnalysis();
        // The middle leg of the selected strategy, so a quote for it concerns both the list and
        // the payoff analysis.
        leg = list.shownStrategies[0].Legs[1].ToStock();
    }
    bool Ready() const { return dialog && dialog->GetSafeHwnd() && dialog->payoffHost.payoff && dialog->orderList.GetLegCount() == 3; }
    // Reads through the payoff pointer, so call it after Ready() has returned true.
    int PlotWidth() const { return dialog->payoffHost.payoff->GetPlotWidth(); }

    CWnd host;
    std::unique_ptr<zrfunc::stgy::CDlgOptStgy> dialog;
    STKPTR leg;
};

StrategyDialogStage& DialogStage()
{
    static StrategyDialogStage* stage = new StrategyDialogStage;
    return *stage;
}

void BM_StrategyDialogQuoteUpdate(benchmark::State& state)
{
    StrategyDialogStage& stage = DialogStage();
    if (!stage.Ready()) {
        state.SkipWithError("the dialog was not made");
        return;
    }
    const auto container = GetContainer();
    const std::wstring text = stage.leg.ToText();
    // The text is added to the container in each iteration, so that small cost is part of the
    // measured update.
    for (auto _ : state) stage.dialog->QuoteUpdate(container->AddString(text));
    state.counters["plot width"] = stage.PlotWidth();
}
BENCHMARK(BM_StrategyDialogQuoteUpdate)->Unit(benchmark::kMillisecond);

void BM_StrategyDialogQuotePeer(benchmark::State& state)
{
    StrategyDialogStage& stage = DialogStage();
    if (!stage.Ready()) {
        state.SkipWithError("the dialog was not made");
        return;
    }
    auto& list = stage.dialog->strategyList;
    // Copied before the loop, so reading the dialog's order list is not part of the peer's time.
    const std::vector<zrfunc::stgy::OrderLeg> legs = stage.dialog->orderList.Legs();
    // Two samples more than the plot is wide: 298 for a width of 296.
    const int samples = stage.PlotWidth() + 2;
    const zrfunc::stgy::ContractKey key(stage.leg.MarketID, stage.leg.VKCode);
    std::vector<float> X, Y;
    std::vector<std::wstring> lines;
    for (auto _ : state) {
        // Goes through both vectors, as each has its own copy of a record: 30 matches in each make
        // 60 summaries an iteration. The results are written into the dialog's own records.
        for (std::vector<zrfunc::stgy::StrategyRecord>* records : { &list.allStrategies, &list.shownStrategies })
            for (zrfunc::stgy::StrategyRecord& record : *records)
                for (int leg = 0; leg < record.LegCount; ++leg)
                    if (record.Legs[leg] == key) {
                        zrfunc::stgy::ComputeStrategySummary(record, 0.25);
                        // One summary covers the whole strategy, so the search ends at the first
                        // leg that matches.
                        break;
                    }
        X.clear();
        Y.clear();
        lines.clear();
        zrfunc::stgy::AnalyseStrategy(legs, samples, 0.25, X, Y, lines);
    }
    // Both dialog benchmarks report the width, which shows whether their analyses had the same
    // number of samples.
    state.counters["plot width"] = stage.PlotWidth();
}
BENCHMARK(BM_StrategyDialogQuotePeer)->Unit(benchmark::kMillisecond);

}  // namespace
