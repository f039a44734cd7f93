#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace rendertest {

// Hands the next modal widget of kind Widget to action once it shows, for
// dialogs that block the test while they are open. Gives up after five
// seconds, so that a dialog that never comes leaves no timer behind.
template<typename Widget, typename Action>
void onNextModal(Action action)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, polls, action] {
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        } else if (++*polls > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// A plain window, shown, in the place of the catalog window that owns the
// render window.
inline QWidget* shownCatalogWindow()
{
    auto* catalog = new QWidget;
    catalog->setWindowTitle(QStringLiteral("catalog"));
    catalog->resize(400, 300);
    catalog->show();
    return catalog;
}

// Bits per pixel of BMP data: the info header's biBitCount.
inline int bmpBitCount(const QByteArray& data)
{
    if (data.size() < 30 || !data.startsWith("BM"))
        return 0;
    return qFromLittleEndian<quint16>(data.constData() + 28);
}

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A temporary folder with an older file in it, to show that a failed save
// leaves the folder and the file as they were.
class FolderWithOlderFile
{
public:
    explicit FolderWithOlderFile(const QString& name = QStringLiteral("existing.bmp"))
        : m_olderFile(m_dir.filePath(name))
    {
        m_valid = m_dir.isValid() && writeFile(m_olderFile, olderContents());
        m_entries = entries();
    }

    static QByteArray olderContents() { return QByteArrayLiteral("an older picture"); }

    bool isValid() const { return m_valid; }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    QString olderFile() const { return m_olderFile; }

    bool addFolder(const QString& name)
    {
        const bool made = QDir(m_dir.path()).mkdir(name);
        m_entries = entries();
        return made;
    }

    QStringList entries() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    bool untouched() const
    {
        return entries() == m_entries && fileContents(m_olderFile) == olderContents();
    }

private:
    QTemporaryDir m_dir;
    QString m_olderFile;
    QStringList m_entries;
    bool m_valid = false;
};

// A gradient whose every pixel differs from its neighbours.
inline QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
    return image;
}

// Limits the size of any file the process writes while it exists, so that
// a write fails part-way as on a full disk. SIGXFSZ is ignored meanwhile,
// which turns the signal into an ordinary write error.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

// The address space the process takes now, from /proc, or 0.
inline rlim_t addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("VmSize:\\s+(\\d+) kB"))
                                             .match(QString::fromLatin1(status.readAll()));
    return size.hasMatch() ? size.captured(1).toULongLong() * 1024 : 0;
}

// Limits the process's address space, while it exists, to what it takes
// now and `headroom` bytes more, as on a machine with little memory.
// AddressSanitizer reserves far more address space than any such limit
// leaves, so it cannot be used there.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t headroom)
    {
        const rlim_t inUse = addressSpaceInUse();
        if (usable() && inUse > 0 && getrlimit(RLIMIT_AS, &m_saved) == 0) {
            rlimit limited = m_saved;
            limited.rlim_cur = inUse + headroom;
            m_active = setrlimit(RLIMIT_AS, &limited) == 0;
        }
    }
    ~AddressSpaceLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_AS, &m_saved);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    static bool usable() { return !qEnvironmentVariableIsSet("ASAN_OPTIONS"); }
    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    bool m_active = false;
};

inline constexpr rlim_t mebibytes = rlim_t { 1024 } * 1024;

} // namespace rendertest
