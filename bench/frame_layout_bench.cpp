// The frame's split layout tree on a balanced tree of 64 cells (six levels, split directions
// alternating, 1920 x 1080): one full layout, and one drag of the root's split line, which lays
// out both halves again; each with and without placing the cells' holders. The floor is a
// bare walk over a tree of the same shape that halves each rectangle.
#include <benchmark/benchmark.h>

#include <memory>

#include "frame/main/LayoutTree.h"

namespace {

constexpr int Levels = 6;

// A holder that only counts where it was put.
struct Placed {
    long long sum { 0 };
};

std::unique_ptr<LayoutNode> Balanced(int level, const LayoutHooks* hooks, ContentWindowHolder* holder)
{
    auto node = std::make_unique<LayoutNode>();
    node->hooks = hooks;
    node->mode = level % 2 == 0 ? 2 : 1;
    node->percent = 0.5f;
    if (level == Levels) {
        // Small minimums, set in memory (read from a file they would also become preferred
        // sizes): a side of 32 cells may then shrink, as the drag of the root's line needs.
        node->minWidth = 20;
        node->minHeight = 5;
        node->holder = holder;
        return node;
    }
    node->first = Balanced(level + 1, hooks, holder);
    node->second = Balanced(level + 1, hooks, holder);
    node->first->parent = node->second->parent = node.get();
    return node;
}

struct Tree {
    Placed placed;
    LayoutHooks hooks;
    std::unique_ptr<LayoutNode> root;

    Tree()
    {
        hooks.placeHolder = [this](ContentWindowHolder&, const RECT& cell) { placed.sum += cell.right - cell.left; };
        root = Balanced(0, &hooks, reinterpret_cast<ContentWindowHolder*>(&placed));
        SetNodeRect(*root, 0, 0, 1920, 1080);
    }
};

void BM_LayoutSubtree(benchmark::State& state)
{
    Tree tree;
    const bool move = state.range(0) != 0;
    for (auto _ : state) {
        LayoutSubtree(*tree.root, move);
        benchmark::DoNotOptimize(tree.root->second->second->width);
    }
    benchmark::DoNotOptimize(tree.placed.sum);
}
BENCHMARK(BM_LayoutSubtree)->ArgName("move")->Arg(0)->Arg(1);

void BM_DragSplitLine(benchmark::State& state)
{
    Tree tree;
    const bool move = state.range(0) != 0;
    LayoutNode& left = *tree.root->first;
    POINT last { left.width - 1, 500 };
    int step = 1;
    for (auto _ : state) {
        if (!DragSplitLine(*tree.root, left, EdgeRight, last, POINT { last.x + step, 500 }, move)) {
            state.SkipWithError("the drag was refused");
            break;
        }
        step = -step;
    }
    benchmark::DoNotOptimize(tree.placed.sum);
}
BENCHMARK(BM_DragSplitLine)->ArgName("move")->Arg(0)->Arg(1);

// The floor: the same shape, each node halving its rectangle along its direction.
struct Bare {
    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
    bool splitsWidth { false };
    std::unique_ptr<Bare> first, second;
};

std::unique_ptr<Bare> BareBalanced(int level)
{
    auto node = std::make_unique<Bare>();
    node->splitsWidth = level % 2 == 0;
    if (level == Levels) return node;
    node->first = BareBalanced(level + 1);
    node->second = BareBalanced(level + 1);
    return node;
}

void Halve(Bare& n)
{
    if (!n.first) return;
    Bare& a = *n.first;
    Bare& b = *n.second;
    a.x = n.x;
    a.y = n.y;
    if (n.splitsWidth) {
        a.width = n.width / 2;
        a.height = b.height = n.height;
        b.width = n.width - a.width;
        b.x = n.x + a.width;
        b.y = n.y;
    } else {
        a.height = n.height / 2;
        a.width = b.width = n.width;
        b.height = n.height - a.height;
        b.y = n.y + a.height;
        b.x = n.x;
    }
    Halve(a);
    Halve(b);
}

void BM_HalvingWalkFloor(benchmark::State& state)
{
    const auto root = BareBalanced(0);
    root->width = 1920;
    root->height = 1080;
    for (auto _ : state) {
        Halve(*root);
        benchmark::DoNotOptimize(root->second->second->width);
    }
}
BENCHMARK(BM_HalvingWalkFloor);

}  // namespace
