#include "app/dummymodule.h"
#include "bench/plainwindow.h"
#include "bench/qtbenchmain.h"
#include "imagefile/imagesave.h"
#include "platform/picturebox.h"
#include "tests/support/controls.h"
#include "tests/support/eventloop.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/renderlayout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <unistd.h>

// The large render from its DrawBack to the painted window with the
// progress window gone, beside showing a window of the same size filled with
// one colour; and saving a 4K picture as BMP beside writing as many bytes
// with plain file I/O. Runs on the offscreen platform.
namespace {

using testsupport::control;
using testsupport::settle;

QSize sizeOf(const benchmark::State& state)
{
    return { static_cast<int>(state.range(0)), static_cast<int>(state.range(1)) };
}

void setRender(QSize size)
{
    DummyModule::SelectedSerial = QStringLiteral("217");
    DummyModule::RenderWidth = size.width();
    DummyModule::RenderHeight = size.height();
}

void BM_PlainWindow(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    while (state.KeepRunning()) {
        QWidget* window = plainwindow::make(size);
        window->show();
        settle();
        state.PauseTiming();
        delete window;
        settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * size.width() * size.height());
}

// The same window painted again, as after a DrawBack at the same size.
void BM_PlainWindowRepaint(benchmark::State& state)
{
    QWidget* window = plainwindow::make(sizeOf(state));
    window->show();
    settle();
    while (state.KeepRunning())
        window->repaint();
    delete window;
    settle();
}

// A pick that loads the render window for the first time: its owner, and
// with it every window kept from earlier renders, goes after each one.
void BM_RenderNewWindow(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    setRender(size);
    while (state.KeepRunning()) {
        state.PauseTiming();
        auto* owner = new QWidget;
        state.ResumeTiming();
        frmLargeRender::showOwnedBy(owner)->DrawBack();
        settle();
        state.PauseTiming();
        frmLargeRender::loaded()->close();
        delete owner;
        settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * size.width() * size.height());
}

// A pick that loads the render window again after "Back To Catalog" or a
// save closed it, at the same size.
void BM_RenderWindowAgain(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    setRender(size);
    QWidget owner;
    frmLargeRender::showOwnedBy(&owner)->DrawBack();
    settle();
    frmLargeRender::loaded()->close();
    settle();
    while (state.KeepRunning()) {
        frmLargeRender::showOwnedBy(&owner)->DrawBack();
        settle();
        state.PauseTiming();
        frmLargeRender::loaded()->close();
        settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * size.width() * size.height());
}

// A pick that reuses the open render window: at another size, as after a
// pick at 640 x 480, when the third argument is 1, else at the same size,
// where nothing is allocated and only the clearing, the painting, the
// progress window and the window's paints remain.
void BM_RenderOpenWindow(benchmark::State& state)
{
    const QSize size = sizeOf(state);
    const bool resized = state.range(2) != 0;
    setRender(size);
    frmLargeRender* window = frmLargeRender::showOwnedBy(nullptr);
    window->DrawBack();
    settle();
    while (state.KeepRunning()) {
        if (resized) {
            state.PauseTiming();
            setRender(QSize(640, 480));
            window->DrawBack();
            settle();
            setRender(size);
            state.ResumeTiming();
        }
        window->DrawBack();
        settle();
    }
    window->close();
    settle();
    state.SetItemsProcessed(state.iterations() * size.width() * size.height());
}

qint64 bmpBytes(QSize size)
{
    return 54 + (qint64 { size.width() } * 3 + 3) / 4 * 4 * size.height();
}

QImage paintedPicture(QSize size)
{
    setRender(size);
    frmLargeRender* window = frmLargeRender::showOwnedBy(nullptr);
    window->DrawBack();
    settle();
    QImage picture = control<PictureBox>(window, "Picture1")->image();
    window->close();
    settle();
    return picture;
}

void BM_SaveBmp(benchmark::State& state)
{
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const QImage picture = paintedPicture(size);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench_render-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("217.bmp"));
    while (state.KeepRunning()) {
        if (const auto problem = imagefile::saveBmpFile(picture, path)) {
            state.SkipWithError(qPrintable(problem->words()));
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bmpBytes(size));
}

enum class PlainWrite { File, SyncedFile, SaveFile };

bool writePlain(const QString& path, const QByteArray& bytes, PlainWrite how)
{
    if (how == PlainWrite::SaveFile) {
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
            && file.commit();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return how != PlainWrite::SyncedFile || (file.flush() && fsync(file.handle()) == 0);
}

// The same number of bytes from one buffer: with QFile (0), with QFile and
// a sync to disk (1), and through QSaveFile (2), which writes a temporary
// file, syncs it and renames it over the old one, as the save does.
void BM_PlainFileWrite(benchmark::State& state)
{
    const auto how = static_cast<PlainWrite>(state.range(0));
    const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const QByteArray bytes(bmpBytes(size), '\x5a');
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench_render-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("plain.bin"));
    while (state.KeepRunning()) {
        if (!writePlain(path, bytes, how)) {
            state.SkipWithError("cannot write the plain file");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void renderSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 1920, 1080 })
        ->Args({ 3840, 2160 })
        ->Args({ 7680, 4320 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

BENCHMARK(BM_PlainWindow)->Apply(renderSizes);
BENCHMARK(BM_PlainWindowRepaint)->Apply(renderSizes);
BENCHMARK(BM_RenderNewWindow)->Apply(renderSizes);
BENCHMARK(BM_RenderWindowAgain)->Apply(renderSizes);
BENCHMARK(BM_RenderOpenWindow)
    ->ArgsProduct({ { 1920 }, { 1080 }, { 1, 0 } })
    ->ArgsProduct({ { 3840 }, { 2160 }, { 1, 0 } })
    ->ArgsProduct({ { 7680 }, { 4320 }, { 1, 0 } })
    ->ArgNames({ "", "", "resized" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveBmp)->Apply(renderSizes);
BENCHMARK(BM_PlainFileWrite)
    ->ArgsProduct({ { 0, 1, 2 }, { 1920 }, { 1080 } })
    ->ArgsProduct({ { 0, 1, 2 }, { 3840 }, { 2160 } })
    ->ArgsProduct({ { 0, 1, 2 }, { 7680 }, { 4320 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return qtbench::run(argc, argv);
}
