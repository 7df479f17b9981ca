// The evaluator of compiled formulas: every node yields one value per bar, NaN standing for an
// empty value.
//
// The bars are run in blocks, each node over a whole block of contiguous doubles at a time.
// Only the series that are read again later keep every bar (bar fields, the inputs of windows,
// the operands of drawings); the other nodes live in a few blocks of scratch, and the output
// lines go to their records block by block. A recursion (EMA, SMA, DMA) waits on its own last
// value at every bar, so the recursions of a formula run side by side in one loop: each node
// runs `lag` blocks behind the recursions it reads.
//
// A node's value at bar i depends only on its operands at bars up to i and on its own state
// after bar i - 1, which it keeps for the last two bars of a calculation. So a calculation may
// start at bar 0, or at the last bar of an earlier calculation on the same first bars, and the
// result is the same, bit for bit, as a calculation from bar 0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Program.h"

struct HisBar;
struct CalcParam;

namespace qrcalc {

// What a formula reads through the program's feeder. A series is one value per bar of the
// calculation; a series that is not there yet reads as empty.
class FeederReads {
public:
    virtual double Realtime(int field) = 0;
    virtual double Multiplier() = 0;
    virtual std::vector<double> OtherPeriod(int periodCode, Builtin field) = 0;
    virtual std::vector<double> OtherStock(const std::string& code, Builtin field) = 0;

protected:
    ~FeederReads() = default;
};

// Room for values that is kept across calculations: it grows with headroom, so that one more
// bar moves nothing, and it is never filled for nothing.
template <typename T>
class Room {
public:
    T* data() { return m_data.get(); }
    const T* data() const { return m_data.get(); }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    int Capacity() const { return m_capacity; }
    // Room for `count` values; the first `keep` move along when the room grows.
    void Fit(int count, int keep)
    {
        if (count <= m_capacity) return;
        const int capacity = count + count / 8 + 64;
        std::unique_ptr<T[]> grown(new T[static_cast<std::size_t>(capacity)]);
        for (int i = 0; i < keep && i < m_capacity; ++i) grown[i] = m_data[i];
        m_data = std::move(grown);
        m_capacity = capacity;
    }

private:
    std::unique_ptr<T[]> m_data;
    int m_capacity { 0 };
};

// The states a node carries from bar to bar.
inline constexpr int NodeStateSize = 6;

// What a node keeps between calculations.
struct NodeSeries {
    Room<double> values;       // every bar, for the nodes whose earlier bars are read again
    std::vector<double> read;  // a series read through the feeder, for one calculation
    double run[NodeStateSize] {};  // the state after the block just run
    // The state after each of the last two bars of the last calculation.
    int keptBar[2] { -1, -1 };
    double kept[2][NodeStateSize] {};
    std::vector<int> window;   // a sliding window's bars, for one calculation
    std::size_t windowHead { 0 };
};

// Bar fields read from the bars and shared by the calculations on them.
struct FieldSeries {
    Room<double> values;
    std::uint64_t input { 0 };  // the bars they were read from
    int count { 0 };            // bars read
};
struct FieldCache {
    std::map<Builtin, FieldSeries> fields;
};

struct EvalInput {
    const HisBar* bars { nullptr };
    int count { 0 };
    std::uint64_t input { 0 };  // names the bars: each InputData gives a new one
    // The parameter values of the period being calculated.
    const double* params { nullptr };
    int paramCount { 0 };
    int periodCode { 0 };
    FeederReads* feeder { nullptr };
    FieldCache* fields { nullptr };
};

// Where a node's values live.
enum class Storage : std::uint8_t {
    None,      // not reached, or a text
    Constant,  // the same value on every bar: one block of it
    Field,     // a bar field of the field cache
    Whole,     // every bar, in the node's own series
    Block,     // only the blocks still read, in scratch
};

// A recognised shape of a program's recursions or windows and the lines after them, which run
// bar by bar in one loop instead of node by node: the recursions' waits then hide the other
// work, and no series between them is stored.
enum class FusedShape : std::uint8_t {
    None,
    // DIF: EMA(X, a) - EMA(X, b); DEA: EMA(DIF, c); k * (DIF - DEA), as MACD.
    EmaSpread,
    // K: SMA(X, n, m); D: SMA(K, n', m'); a * K - b * D, as KDJ.
    SmaPair,
    // M: MA(X, n); M + k * STD(Y, n'); M - k * STD(Y, n'), as BOLL.
    MovingBand,
};

// The nodes of a fused shape and the order the loop reads them in.
struct Fusion {
    FusedShape shape { FusedShape::None };
    // EmaSpread: X, EMA a, EMA b, DIF, DEA, DIF - DEA, k, the product.
    // SmaPair: X, K, D, a, a * K, b, b * D, the difference.
    // MovingBand: X, MA, Y, STD, k, k * STD, the upper line, the lower line.
    int nodes[8] {};
    bool constantFirst[2] {};  // per product: the constant is its first operand
    bool upperBandFirst { false };  // MovingBand: the upper line adds M to the band
    // SmaPair whose X is the stochastic (C - LLV(L, n)) / (HHV(H, n') - LLV(L, n)) * k: C, L, H,
    // the LLV, the HHV and k, with whether k comes first; the loop works it out from the fields.
    bool stochastic { false };
    int stochasticNodes[6] {};
    bool stochasticConstantFirst { false };
    std::vector<int> prefix;   // reached nodes that no recursion precedes, in order
    std::vector<int> inner;    // the stochastic's nodes, which only the node-by-node chunks need
    std::vector<int> tail;     // the other reached nodes, in order
};

// How a program is run, made once per program.
struct Plan {
    std::vector<int> reached;     // in evaluation order
    std::vector<Storage> storage;  // per node
    std::vector<int> lag;          // per node: blocks behind the first ones
    std::vector<int> slot;         // per node: its scratch, or -1
    std::vector<int> steps;        // reached nodes but the recursions, in order
    std::vector<int> recursions;   // reached recursions
    int maxLag { 0 };
    int slots { 0 };
    // Output lines that are one value per bar: output number and node.
    std::vector<std::pair<int, int>> lines;
    bool incremental { false };
    Fusion fusion;
};

// The scratch of one program's runs, kept with it.
struct Workspace {
    std::vector<double> blocks;
};

// The program with the nodes that compute the same value as an earlier node left unused: their
// users and the outputs refer to the earlier node.
Program Canonical(const Program& program);

// The plan of a canonical program.
Plan MakePlan(const Program& program);

// A compiled program ready to run: its canonical form and that form's plan, made once per
// loaded indicator and shared by every engine that calculates it.
struct Runnable {
    Program program;
    Plan plan;
};
std::shared_ptr<const Runnable> MakeRunnable(const Program& program);

// Where the values of an output line go: the cells of its record's first column.
class RowSink {
public:
    virtual CalcParam* Cells(int output, int start) = 0;

protected:
    ~RowSink() = default;
};

// Computes the reached nodes for bars `from` to `input.count - 1` and hands the rows of the
// plan's lines to `sink`; `series` holds one entry per node, with the earlier bars and the
// state of bar from - 1 left by the calculation before. `from` is 0 or the last bar of that
// calculation; false, with nothing computed, when the state of bar from - 1 is not kept.
bool Evaluate(const Program& program, const Plan& plan, const EvalInput& input, std::vector<NodeSeries>& series,
              Workspace& workspace, int from, RowSink& sink);

// Whether recognised shapes run in their fused loops (by default they do); tests compare them
// against the node-by-node run.
void SetFusedLoops(bool enabled);

// The bar field of a built-in variable.
double BarField(const HisBar& bar, Builtin field);

}  // namespace qrcalc
