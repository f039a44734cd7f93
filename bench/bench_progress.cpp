#include "bench/qtbenchmain.h"
#include "ui/progress/frmprogress.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The progress window's update as a 4K render makes it: 384 calls, one
// after every tenth of 3,841 columns, each redrawing and repainting the bar.
namespace {

void BM_DisplayProgressDuringRender(benchmark::State& state)
{
    frmProgress window;
    window.showWithCaption(QStringLiteral("Drawing..."));
    constexpr int columns = 3841;
    for (auto _ : state) {
        for (int x = 10; x <= columns; x += 10)
            window.DisplayProgress(static_cast<float>(static_cast<double>(x) / columns));
    }
    state.SetItemsProcessed(state.iterations() * (columns / 10));
}

} // namespace

BENCHMARK(BM_DisplayProgressDuringRender)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return qtbench::run(argc, argv);
}
