#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

namespace renderertest {

struct Outcome
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    bool finished = false;
};

// Runs pellumara-render with no display at all, unless keepDisplay: no
// DISPLAY, no Wayland, no platform chosen. inChild runs in the child
// process before the program starts, for limits of its own.
inline Outcome runRenderer(const QStringList& arguments, bool keepDisplay = false,
    const QString& standardOutputFile = {}, std::function<void()> inChild = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!keepDisplay) {
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(PELLUMARA_RENDER_BINARY), arguments);
    Outcome outcome;
    outcome.finished = process.waitForFinished(120000);
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = process.readAllStandardOutput();
    outcome.errors = process.readAllStandardError();
    return outcome;
}

} // namespace renderertest
