// The docking container's layout tree on a balanced tree of 64 panes (six levels, split
// directions alternating, 1920 x 1080): one full layout and one accepted drag step of the root's
// split line, which lays out both halves again. The peer, in the same run, is the frame's split
// layout tree of the same shape (frame_layout_bench's tree) without placing holders. Each
// reports the allocations it makes per call (none expected).
#include <benchmark/benchmark.h>

#include <memory>

#include "combopanel/dock/DockLayoutTree.h"
#include "counting_new.h"
#include "frame/main/LayoutTree.h"

namespace {

constexpr int Levels = 6;

std::unique_ptr<vktframe::DockNode> DockBalanced(int level)
{
    auto node = std::make_unique<vktframe::DockNode>();
    node->mode = level % 2 == 0 ? vktframe::SplitSideBySide : vktframe::SplitStacked;
    node->percent = 0.5;
    if (level == Levels) {
        node->minWidth = 20;
        node->minHeight = 5;
        return node;
    }
    node->child1 = DockBalanced(level + 1);
    node->child2 = DockBalanced(level + 1);
    node->child1->parent = node->child2->parent = node.get();
    return node;
}

std::unique_ptr<LayoutNode> FrameBalanced(int level)
{
    auto node = std::make_unique<LayoutNode>();
    node->mode = level % 2 == 0 ? 2 : 1;
    node->percent = 0.5f;
    if (level == Levels) {
        node->minWidth = 20;
        node->minHeight = 5;
        return node;
    }
    node->first = FrameBalanced(level + 1);
    node->second = FrameBalanced(level + 1);
    node->first->parent = node->second->parent = node.get();
    return node;
}

void ReportAllocations(benchmark::State& state, long before)
{
    state.counters["allocs/call"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_DockLayout(benchmark::State& state)
{
    vktframe::DockLayoutTree tree;
    tree.root = DockBalanced(0);
    tree.SetRootRect(RECT { 0, 0, 1920, 1080 });
    const long before = g_allocations.load();
    for (auto _ : state) {
        tree.Layout(*tree.root);
        benchmark::DoNotOptimize(tree.root->child2->child2->width);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_DockLayout);

void BM_DockDragEdge(benchmark::State& state)
{
    vktframe::DockLayoutTree tree;
    tree.root = DockBalanced(0);
    tree.SetRootRect(RECT { 0, 0, 1920, 1080 });
    vktframe::DockNode* const left = tree.root->child1.get();
    POINT origin { left->width - 1, 500 };
    int step = 1;
    const long before = g_allocations.load();
    for (auto _ : state) {
        if (!tree.DragEdge(left, vktframe::EdgeRight, origin, POINT { origin.x + step, 500 })) {
            state.SkipWithError("the drag was refused");
            break;
        }
        origin.y = 500;
        step = -step;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_DockDragEdge);

void BM_FrameLayoutPeer(benchmark::State& state)
{
    const auto root = FrameBalanced(0);
    SetNodeRect(*root, 0, 0, 1920, 1080);
    const long before = g_allocations.load();
    for (auto _ : state) {
        LayoutSubtree(*root, false);
        benchmark::DoNotOptimize(root->second->second->width);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameLayoutPeer);

void BM_FrameDragPeer(benchmark::State& state)
{
    const auto root = FrameBalanced(0);
    SetNodeRect(*root, 0, 0, 1920, 1080);
    LayoutNode& left = *root->first;
    POINT last { left.width - 1, 500 };
    int step = 1;
    const long before = g_allocations.load();
    for (auto _ : state) {
        if (!DragSplitLine(*root, left, EdgeRight, last, POINT { last.x + step, 500 }, false)) {
            state.SkipWithError("the drag was refused");
            break;
        }
        step = -step;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameDragPeer);

}  // namespace
