// The catalog's two long commands on the offscreen platform: "Generate" over
// the full ranges (343 thumbnails, the progress window updated after each)
// and "Unload Pictures" after it; and the first repaint that shows the new
// thumbnails.

#include "bench/qtbenchmain.h"
#include "engine/combination.h"
#include "platform/vbscrollbar.h"
#include "tests/support/controls.h"
#include "tests/support/eventloop.h"
#include "ui/catalog/frmcatalog.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

using testsupport::control;
using testsupport::settle;

frmCatalog* fullRangeCatalog()
{
    frmCatalog* catalog = frmCatalog::instance();
    catalog->show();
    for (int k = 4; k <= 6; ++k)
        control<VbScrollBar>(catalog, "scl", k)->setValue(7);
    return catalog;
}

void BM_GenerateFullRanges(benchmark::State& state)
{
    frmCatalog* catalog = fullRangeCatalog();
    // Found before the timing, which measures the clicks alone.
    auto* cmdGenerate = control<QPushButton>(catalog, "cmdGenerate");
    auto* cmdUnload = control<QPushButton>(catalog, "cmdUnload");
    for (auto _ : state) {
        cmdGenerate->click();
        state.PauseTiming();
        if (catalog->PictureCount != combination::count)
            state.SkipWithError("Generate did not add every combination's thumbnail");
        cmdUnload->click();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateFullRanges)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnloadFullCatalog(benchmark::State& state)
{
    frmCatalog* catalog = fullRangeCatalog();
    auto* cmdGenerate = control<QPushButton>(catalog, "cmdGenerate");
    auto* cmdUnload = control<QPushButton>(catalog, "cmdUnload");
    for (auto _ : state) {
        state.PauseTiming();
        cmdGenerate->click();
        settle();
        state.ResumeTiming();
        cmdUnload->click();
        state.PauseTiming();
        if (catalog->PictureCount != 0)
            state.SkipWithError("Unload Pictures left thumbnails");
        settle();
        state.ResumeTiming();
    }
}
// Each iteration pays for a Generate outside the timing; a fixed count keeps
// the run short.
BENCHMARK(BM_UnloadFullCatalog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_RepaintAfterGenerate(benchmark::State& state)
{
    frmCatalog* catalog = fullRangeCatalog();
    auto* cmdGenerate = control<QPushButton>(catalog, "cmdGenerate");
    auto* cmdUnload = control<QPushButton>(catalog, "cmdUnload");
    for (auto _ : state) {
        state.PauseTiming();
        cmdGenerate->click();
        state.ResumeTiming();
        settle();
        state.PauseTiming();
        cmdUnload->click();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RepaintAfterGenerate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    return qtbench::run(argc, argv, [] { delete frmCatalog::instance(); });
}
