#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

// pellumara-render as a whole process beside its physical limit, the I/O
// floor process (iofloor.cpp): one 4K picture, and all 343 at 1920 x 1080.
// Every file is new, as in a first run; the folder is emptied between
// iterations, outside the measured time.
namespace {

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
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The benchmark's scratch folder: PELLUMARA_BENCH_DIR, or one under the
// system's temporary folder.
QString scratchRoot()
{
    const QByteArray chosen = qgetenv("PELLUMARA_BENCH_DIR");
    return chosen.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(chosen);
}

void measure(benchmark::State& state, const std::vector<std::string>& command,
    const QString& folder)
{
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The files of the previous iteration go to the disk before the next is measured.
        sync();
        state.ResumeTiming();
        if (!run(command)) {
            state.SkipWithError("the process failed");
            break;
        }
    }
}

void BM_RenderOne(benchmark::State& state)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("one"));
    measure(state,
        { PELLUMARA_RENDER_BINARY, "--quiet", "567", "3840x2160",
            (folder + QStringLiteral("/out.bmp")).toStdString() },
        folder);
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
    measure(state,
        { PELLUMARA_RENDER_BINARY, "--quiet", "--all", folder.toStdString(), "1920x1080" }, folder);
}

void BM_FloorAll(benchmark::State& state)
{
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/bench_cli-XXXXXX"));
    const QString folder = dir.filePath(QStringLiteral("all"));
    measure(state, { PELLUMARA_IOFLOOR_BINARY, "all", "1920", "1080", folder.toStdString() },
        folder);
}

} // namespace

BENCHMARK(BM_RenderOne)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorOne)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
