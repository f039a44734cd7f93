#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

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

// Whether a user other than the owner can reach and read (and, with
// executable, run) the file, as a test that runs the program as such a user
// needs; a build in a private home folder cannot be run so.
inline bool othersCanUse(const QString& path, bool executable = true)
{
    struct stat status
    {
    };
    if (stat(QFile::encodeName(path).constData(), &status) != 0 || (status.st_mode & S_IROTH) == 0
        || (executable && (status.st_mode & S_IXOTH) == 0))
        return false;
    for (QString folder = QFileInfo(path).absolutePath(); folder != QLatin1String("/");
         folder = QFileInfo(folder).absolutePath()) {
        if (stat(QFile::encodeName(folder).constData(), &status) != 0
            || (status.st_mode & S_IXOTH) == 0)
            return false;
    }
    return true;
}

// Why a test that runs the program as another user is skipped, when it is.
inline const char* othersCannotRunReason()
{
    return "the build lies in a folder that other users cannot reach";
}

} // namespace renderertest
