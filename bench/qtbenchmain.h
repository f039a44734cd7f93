#pragma once

#include "app/startup.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QMessageLogContext>
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

// The start of every benchmark of the windows: Qt set up as the program runs
// it, then the benchmarks named on the command line.
namespace qtbench {

inline QtMessageHandler defaultMessages = nullptr;

// The offscreen platform cannot raise windows and says so for every window
// shown; the reports would bury the figures.
inline void quietPlatformMessages(QtMsgType type, const QMessageLogContext& context,
    const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    defaultMessages(type, context, message);
}

// Measures without a display unless the caller names a platform (xcb under
// Xvfb shows what a real X server adds), at the program's own scale.
// beforeExit runs while the application still exists.
inline int run(int argc, char** argv, const std::function<void()>& beforeExit = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    startup::disableToolkitScaling();
    defaultMessages = qInstallMessageHandler(quietPlatformMessages);
    // Qt sees no arguments: they are the benchmark library's.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    fonts::installSubstitutions();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}

} // namespace qtbench
