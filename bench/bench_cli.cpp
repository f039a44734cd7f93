#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

// pellumara-render as a whole process beside its physical limit, the I/O
// floor process (iofloor.cpp): single pictures at three sizes and of one
// pixel, PNG beside BMP, all 343 at 1920 x 1080, and the peak resident
// memory of the largest pictures. Every file is new, as in a first run (the
// folder is emptied between iterations, outside the measured time), but
// for BM_ReplaceBmp's, which replace an older file.
namespace {

// The peak resident memory of the last process that run() waited for.
long lastPeakKibibytes = 0;

bool run(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage {};
    const bool ended = wait4(child, &status, 0, &usage) == child;
    lastPeakKibibytes = usage.ru_maxrss;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The benchmark's scratch folder: PELLUMARA_BENCH_DIR, or one under the
// system's temporary folder.
QString scratchRoot()
{
    const QByteArray chosen = qgetenv("PELLUMARA_BENCH_DIR");
    return chosen.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(chosen);
}

// The program measured: PELLUMARA_BENCH_RENDER, so that another build (an
// earlier commit's) can be measured beside this one, or this build's.
std::string renderBinary()
{
    const QByteArray chosen = qgetenv("PELLUMARA_BENCH_RENDER");
    return chosen.isEmpty() ? std::string(PELLUMARA_RENDER_BINARY) : chosen.toStdString();
}

// One measured run of command into folder, emptied outside the measured
// time; false, the benchmark told, when the process failed.
bool runIntoEmptyFolder(benchmark::State& state, const std::vector<std::string>& command,
    const QString& folder)
{
    state.PauseTiming();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // The files of the previous iteration go to the disk before the next is measured.
    sync();
    state.ResumeTiming();
    if (run(command))
        return true;
    state.SkipWithError("the process failed");
    return false;
}

void measure(benchmark::State& state, const std::vector<std::string>& command,
    const QString& folder)
{
    for (auto _ : state) {
        if (!runIntoEmptyFolder(state, command, folder))
            break;
    }
}

std::string sizeText(const benchmark::State& state)
{
    return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}

// 567, every channel computed pixel by pixel, into a new folder as the file
// name says.
void measureRender(benchmark::State& state, const QString& name)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("one"));
    measure(state,
        { renderBinary(), "--quiet", "567", sizeText(state),
            (folder + QLatin1Char('/') + name).toStdString() },
        folder);
}

// As a 24-bit BMP.
void BM_RenderBmp(benchmark::State& state)
{
    measureRender(state, QStringLiteral("out.bmp"));
}

// The same picture over an older file of the same name, which the save
// replaces and whose owner, mode and attributes the new file keeps.
void BM_ReplaceBmp(benchmark::State& state)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const std::string file = dir.filePath(QStringLiteral("out.bmp")).toStdString();
    const std::vector<std::string> command { renderBinary(), "--quiet", "567", sizeText(state),
        file };
    if (!run(command)) {
        state.SkipWithError("the process failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        sync();
        state.ResumeTiming();
        if (!run(command)) {
            state.SkipWithError("the process failed");
            break;
        }
    }
}

// The same bytes written by a small C++ program from a buffer of 1 MiB, and
// flushed with fdatasync.
void BM_FloorBmp(benchmark::State& state)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("one"));
    measure(state,
        { PELLUMARA_IOFLOOR_BINARY, "buffered", std::to_string(state.range(0)),
            std::to_string(state.range(1)), (folder + QStringLiteral("/out.bmp")).toStdString() },
        folder);
}

void BM_RenderPng(benchmark::State& state)
{
    measureRender(state, QStringLiteral("out.png"));
}

// The whole process's peak resident set, in MiB, beside the time.
void BM_PeakMemory(benchmark::State& state)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("one"));
    const char* name = state.range(2) != 0 ? "/out.png" : "/out.bmp";
    const std::vector<std::string> command { renderBinary(), "--quiet", "567", sizeText(state),
        (folder + QString::fromLatin1(name)).toStdString() };
    long peak = 0;
    for (auto _ : state) {
        if (!runIntoEmptyFolder(state, command, folder))
            break;
        peak = std::max(peak, lastPeakKibibytes);
    }
    QDir(folder).removeRecursively();
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_FloorOne(benchmark::State& state)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("one"));
    measure(state,
        { PELLUMARA_IOFLOOR_BINARY, "one", "3840", "2160",
            (folder + QStringLiteral("/out.bmp")).toStdString() },
        folder);
}

void BM_RenderAll(benchmark::State& state)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("all"));
    measure(state, { renderBinary(), "--quiet", "--all", folder.toStdString(), "1920x1080" },
        folder);
}

void BM_FloorAll(benchmark::State& state)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("all"));
    measure(state, { PELLUMARA_IOFLOOR_BINARY, "all", "1920", "1080", folder.toStdString() },
        folder);
}

} // namespace

void pictureSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 1, 1 })->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Args({ 7680, 4320 });
}

BENCHMARK(BM_RenderBmp)->Apply(pictureSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplaceBmp)->Apply(pictureSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorBmp)->Apply(pictureSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderPng)->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemory)
    ->Args({ 16384, 16384, 0 })
    ->Args({ 32767, 8192, 0 })
    ->Args({ 16384, 16384, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_FloorOne)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
