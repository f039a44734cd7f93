#pragma once

#include "support/filecontents.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace testsupport {

// The targets whose kind decides where a save writes and what it keeps:
// symlinks that others planted or that climb out of a linked folder, names
// at the length limit, files written in place under a file size limit,
// other users' files. Each row of a target table (see targetTableColumns)
// names one; the test that runs it saves to path() as the row's user and
// then checks what is on disk with verify().
enum class Scene {
    // In a sticky folder, another user's symlink to a name that is not
    // there.
    PlantedDanglingLink,
    // In a sticky folder, another user's symlink to a file of this user's.
    PlantedLinkToOwnFile,
    // sl -> real/deep, and real/deep/x.bmp -> ../t.bmp: sl/x.bmp is
    // real/t.bmp to the kernel.
    ClimbingLink,
    // sl/../x.bmp: real/x.bmp to the kernel, which follows sl first.
    DotDotAfterLinkedFolder,
    // A file whose name is 255 bytes long, the most a name may have.
    LongestName,
    // A writable file in a folder that the user may not write, replaced in
    // place.
    InPlace,
    // A file of another user's, with its own mode, an ACL and an extended
    // attribute, replaced by root.
    OthersFile,
    // Root's writable file in a sticky folder, replaced by another user:
    // the rename is refused, the file can be written in place.
    WritableFileInStickyFolder,
    // A file with another file bind-mounted over it, which no rename can
    // replace.
    BindMountedFile,
};

// Who saves: this process's user, or a user whom the folders' permissions
// bind (nobody, when the test runs as root).
enum class Saver { Self, Nobody };

// What the checked file is after the save.
enum class Left { Picture, AsBefore, Nothing };

inline constexpr uid_t nobodyId = 65534;

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::Scene)
Q_DECLARE_METATYPE(testsupport::Saver)
Q_DECLARE_METATYPE(testsupport::Left)

namespace testsupport {

// The columns of a target table.
inline void targetTableColumns()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<Saver>("saver");
    // RLIMIT_FSIZE while the save runs; 0 for none.
    QTest::addColumn<qint64>("fileSizeLimit");
    // The reason after "Cannot save PATH: ", or empty where the save succeeds.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Left>("left");
    // Whether the checked file keeps the owner, group, mode and extended
    // attributes it had.
    QTest::addColumn<bool>("keepsMetadata");
}

// The rows that every way of saving shares.
inline void targetRows()
{
    const QString planted = QStringLiteral("it is a symlink to nothing that another user made in "
                                           "a shared folder; no new file is made where it points.");
    QTest::newRow("planted symlink to nothing in a sticky folder")
        << Scene::PlantedDanglingLink << Saver::Self << qint64 { 0 } << planted << Left::Nothing
        << false;
    // Where the kernel protects symlinks it refuses to follow this one; where
    // that is switched off it follows it, as the shell's > does.
    const bool protectedLinks
        = fileContents(QStringLiteral("/proc/sys/fs/protected_symlinks")).trimmed() == "1";
    QTest::newRow("planted symlink to a file in a sticky folder")
        << Scene::PlantedLinkToOwnFile << Saver::Self << qint64 { 0 }
        << (protectedLinks ? qt_error_string(EACCES) : QString())
        << (protectedLinks ? Left::AsBefore : Left::Picture) << true;
    QTest::newRow("symlink that climbs out of a linked folder")
        << Scene::ClimbingLink << Saver::Self << qint64 { 0 } << QString() << Left::Picture << true;
    QTest::newRow("dot-dot after a linked folder")
        << Scene::DotDotAfterLinkedFolder << Saver::Self << qint64 { 0 } << QString()
        << Left::Picture << false;
    QTest::newRow("file whose name is 255 bytes")
        << Scene::LongestName << Saver::Self << qint64 { 0 } << QString() << Left::Picture << true;
    QTest::newRow("in place within the file size limit")
        << Scene::InPlace << Saver::Nobody << qint64 { 1 << 20 } << QString() << Left::Picture
        << true;
    QTest::newRow("in place beyond the file size limit")
        << Scene::InPlace << Saver::Nobody << qint64 { 1000 } << qt_error_string(EFBIG)
        << Left::AsBefore << true;
    QTest::newRow("another user's file replaced by root")
        << Scene::OthersFile << Saver::Self << qint64 { 0 } << QString() << Left::Picture << true;
    QTest::newRow("root's writable file in a sticky folder")
        << Scene::WritableFileInStickyFolder << Saver::Nobody << qint64 { 0 } << QString()
        << Left::Picture << true;
    QTest::newRow("bind-mounted file") << Scene::BindMountedFile << Saver::Self << qint64 { 0 }
                                       << QString() << Left::Picture << true;
}

// A row's scene, made in a temporary folder.
class TargetScene
{
public:
    explicit TargetScene(Scene scene, const QString& extension = QStringLiteral(".bmp"))
    {
        if (!m_root.isValid()) {
            m_skip = QStringLiteral("no temporary folder");
            return;
        }
        // Every user may reach the scene; what each may write is set below.
        chmod(QFile::encodeName(m_root.path()).constData(), 0755);
        const bool root = geteuid() == 0;
        const QString name = QStringLiteral("picture") + extension;
        switch (scene) {
        case Scene::PlantedDanglingLink:
            if (!root) {
                m_skip = QStringLiteral("needs root to plant another user's symlink");
                return;
            }
            makeFolder(QStringLiteral("shared"), 01777);
            plantLink(QStringLiteral("../elsewhere.bmp"), QStringLiteral("shared/") + name);
            m_path = at(QStringLiteral("shared/") + name);
            m_checked = at(QStringLiteral("elsewhere.bmp"));
            break;
        case Scene::PlantedLinkToOwnFile:
            if (!root) {
                m_skip = QStringLiteral("needs root to plant another user's symlink");
                return;
            }
            makeFolder(QStringLiteral("shared"), 01777);
            m_checked = at(QStringLiteral("own.bmp"));
            olderFile(m_checked, 0600);
            plantLink(m_checked, QStringLiteral("shared/") + name);
            m_path = at(QStringLiteral("shared/") + name);
            break;
        case Scene::ClimbingLink:
        case Scene::DotDotAfterLinkedFolder:
            makeFolder(QStringLiteral("real"), 0755);
            makeFolder(QStringLiteral("real/deep"), 0755);
            link(QStringLiteral("real/deep"), QStringLiteral("sl"));
            if (scene == Scene::ClimbingLink) {
                link(QStringLiteral("../t") + extension, QStringLiteral("real/deep/x") + extension);
                m_checked = at(QStringLiteral("real/t") + extension);
                olderFile(m_checked, 0644);
                m_path = at(QStringLiteral("sl/x") + extension);
                m_absent = at(QStringLiteral("t") + extension);
            } else {
                m_checked = at(QStringLiteral("real/x") + extension);
                m_path = at(QStringLiteral("sl/../x") + extension);
                m_absent = at(QStringLiteral("x") + extension);
            }
            break;
        case Scene::LongestName:
            m_checked = at(QString(255 - extension.size(), QLatin1Char('n')) + extension);
            olderFile(m_checked, 0644);
            m_path = m_checked;
            break;
        case Scene::InPlace:
            makeFolder(QStringLiteral("locked"), 0755);
            m_checked = at(QStringLiteral("locked/") + name);
            olderFile(m_checked, 0666);
            m_path = m_checked;
            // A user other than root is bound by the folder's permissions
            // already.
            if (!root) {
                m_locked = at(QStringLiteral("locked"));
                m_valid = m_valid && chmod(QFile::encodeName(m_locked).constData(), 0555) == 0;
            }
            break;
        case Scene::OthersFile:
            if (!root) {
                m_skip = QStringLiteral("needs root to replace another user's file");
                return;
            }
            m_checked = at(name);
            olderFile(m_checked, 0640);
            if (chown(QFile::encodeName(m_checked).constData(), nobodyId, nobodyId) != 0)
                m_skip = QStringLiteral("cannot give the file to nobody");
            else if (!addAttributes(m_checked))
                m_skip = QStringLiteral("the temporary folder's file system keeps no extended "
                                        "attributes or ACLs");
            m_path = m_checked;
            break;
        case Scene::WritableFileInStickyFolder:
            if (!root) {
                m_skip = QStringLiteral("needs root to act as another user");
                return;
            }
            makeFolder(QStringLiteral("shared"), 01777);
            m_checked = at(QStringLiteral("shared/") + name);
            olderFile(m_checked, 0666);
            m_path = m_checked;
            break;
        case Scene::BindMountedFile: {
            m_checked = at(name);
            olderFile(m_checked, 0644);
            const QString source = at(QStringLiteral("source"));
            olderFile(source, 0644);
            if (mount(QFile::encodeName(source).constData(),
                    QFile::encodeName(m_checked).constData(), nullptr, MS_BIND, nullptr)
                != 0) {
                m_skip = QStringLiteral("cannot bind-mount a file: %1").arg(qt_error_string(errno));
                return;
            }
            m_mounted = m_checked;
            m_path = m_checked;
            break;
        }
        }
        if (m_skip.isEmpty() && !m_valid)
            m_skip = QStringLiteral("the scene could not be made");
        struct stat status
        {
        };
        m_checkedExisted = stat(QFile::encodeName(m_checked).constData(), &status) == 0;
        m_before = status;
        m_attributesBefore = attributes(m_checked);
    }
    ~TargetScene()
    {
        if (!m_mounted.isEmpty())
            umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
        if (!m_locked.isEmpty())
            chmod(QFile::encodeName(m_locked).constData(), 0755);
    }
    TargetScene(const TargetScene&) = delete;
    TargetScene& operator=(const TargetScene&) = delete;

    // Why the scene cannot be made here, or an empty text.
    QString skipReason() const { return m_skip; }
    QString path() const { return m_path; }
    QString expectedMessage(const QString& reason) const
    {
        return reason.isEmpty() ? QString()
                                : QStringLiteral("Cannot save %1: %2").arg(m_path, reason);
    }

    // What differs from the row's expectation on disk, or an empty text.
    QString verify(Left left, bool keepsMetadata) const
    {
        const QByteArray contents = fileContents(m_checked);
        switch (left) {
        case Left::Picture:
            if (QImage::fromData(contents).isNull())
                return QStringLiteral("%1 holds no picture").arg(m_checked);
            break;
        case Left::AsBefore:
            if (contents != olderContents())
                return QStringLiteral("%1 changed").arg(m_checked);
            break;
        case Left::Nothing:
            if (QFile::exists(m_checked))
                return QStringLiteral("%1 was made").arg(m_checked);
            break;
        }
        if (!m_absent.isEmpty() && QFile::exists(m_absent))
            return QStringLiteral("%1 was made").arg(m_absent);
        if (keepsMetadata && m_checkedExisted) {
            struct stat after
            {
            };
            if (stat(QFile::encodeName(m_checked).constData(), &after) != 0)
                return QStringLiteral("%1 is gone").arg(m_checked);
            if (after.st_uid != m_before.st_uid || after.st_gid != m_before.st_gid)
                return QStringLiteral("owner %1:%2, was %3:%4")
                    .arg(after.st_uid)
                    .arg(after.st_gid)
                    .arg(m_before.st_uid)
                    .arg(m_before.st_gid);
            if ((after.st_mode & 07777) != (m_before.st_mode & 07777))
                return QStringLiteral("mode %1, was %2")
                    .arg(after.st_mode & 07777, 0, 8)
                    .arg(m_before.st_mode & 07777, 0, 8);
            if (attributes(m_checked) != m_attributesBefore)
                return QStringLiteral("the extended attributes changed");
        }
        return {};
    }

    static QByteArray olderContents() { return QByteArrayLiteral("an older picture"); }

private:
    QString at(const QString& relative) const { return m_root.filePath(relative); }

    void makeFolder(const QString& relative, mode_t mode)
    {
        m_valid = m_valid && QDir(m_root.path()).mkdir(relative)
            && chmod(QFile::encodeName(at(relative)).constData(), mode) == 0;
    }

    void olderFile(const QString& path, mode_t mode)
    {
        m_valid = m_valid && writeFile(path, olderContents())
            && chmod(QFile::encodeName(path).constData(), mode) == 0;
    }

    void link(const QString& text, const QString& relative)
    {
        m_valid = m_valid
            && symlink(QFile::encodeName(text).constData(),
                   QFile::encodeName(at(relative)).constData())
                == 0;
    }

    // A symlink that the user nobody made.
    void plantLink(const QString& text, const QString& relative)
    {
        link(text, relative);
        m_valid = m_valid
            && lchown(QFile::encodeName(at(relative)).constData(), nobodyId, nobodyId) == 0;
    }

    // An attribute of the user's own and an ACL that lets one more user
    // read the file.
    static bool addAttributes(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        const QByteArray note = QByteArrayLiteral("kept");
        // The system's form of an access ACL: a version, then tag, rights
        // and id for the owner, user daemon (1), the group, the mask and
        // the others.
        QByteArray acl;
        const auto put16
            = [&](quint16 value) { acl.append(reinterpret_cast<const char*>(&value), 2); };
        const auto put32
            = [&](quint32 value) { acl.append(reinterpret_cast<const char*>(&value), 4); };
        put32(2);
        const std::array<std::array<quint32, 3>, 5> entries { { { 0x01, 6, 0xFFFFFFFF },
            { 0x02, 4, 1 }, { 0x04, 4, 0xFFFFFFFF }, { 0x10, 4, 0xFFFFFFFF },
            { 0x20, 0, 0xFFFFFFFF } } };
        for (const auto& [tag, rights, id] : entries) {
            put16(static_cast<quint16>(tag));
            put16(static_cast<quint16>(rights));
            put32(id);
        }
        return setxattr(name.constData(), "user.pellumara-note", note.constData(),
                   static_cast<size_t>(note.size()), 0)
            == 0
            && setxattr(name.constData(), "system.posix_acl_access", acl.constData(),
                   static_cast<size_t>(acl.size()), 0)
            == 0;
    }

    static QMap<QByteArray, QByteArray> attributes(const QString& path)
    {
        QMap<QByteArray, QByteArray> found;
        const QByteArray name = QFile::encodeName(path);
        QByteArray names(4096, '\0');
        const ssize_t length = listxattr(name.constData(), names.data(), 4096);
        if (length <= 0)
            return found;
        names.truncate(length);
        for (const QByteArray& attribute : names.split('\0')) {
            if (attribute.isEmpty())
                continue;
            QByteArray value(4096, '\0');
            const ssize_t size
                = getxattr(name.constData(), attribute.constData(), value.data(), 4096);
            value.truncate(size < 0 ? 0 : size);
            found.insert(attribute, value);
        }
        return found;
    }

    QTemporaryDir m_root;
    QString m_path;
    QString m_checked;
    QString m_absent;
    QString m_mounted;
    QString m_locked;
    QString m_skip;
    bool m_valid = true;
    bool m_checkedExisted = false;
    struct stat m_before
    {
    };
    QMap<QByteArray, QByteArray> m_attributesBefore;
};

} // namespace testsupport
