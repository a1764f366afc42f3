#include "store/Installation.h"

#include "store/ConnectionSettings.h"
#include "store/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace drenolit::installation {

namespace {

const QString databaseName = QStringLiteral("BASE.FDB");
const QString methodologyName = QStringLiteral("Методические указания по расчету.pdf");

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A copy written under a temporary name and renamed into place, so that a start interrupted while
// copying never leaves a half database that later starts would take for the user's own.
void copyWhole(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(native(from), source.errorString()));
    QTemporaryFile copy(QFileInfo(to).absoluteDir().filePath(QStringLiteral(".drenolit-XXXXXX")));
    if (!copy.open())
        throw Error(QStringLiteral("Не удалось создать файл «%1»: %2").arg(native(to), copy.errorString()));
    // A temporary file is its owner's only from the start; the permissions are said here all the same.
    copy.setPermissions(ownerOnly);
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(native(from), source.errorString()));
        if (copy.write(block) != block.size())
            throw Error(QStringLiteral("Не удалось записать файл «%1»: %2").arg(native(to), copy.errorString()));
    }
    if (!copy.flush())
        throw Error(QStringLiteral("Не удалось записать файл «%1»: %2").arg(native(to), copy.errorString()));
    // Another copy of the program starting at the same moment may have put its copy in place first.
    const QString part = copy.fileName();
    copy.setAutoRemove(false);
    if (!copy.rename(to)) {
        const QString reason = copy.errorString();
        QFile::remove(part);
        if (!QFileInfo::exists(to))
            throw Error(QStringLiteral("Не удалось записать файл «%1»: %2").arg(native(to), reason));
    }
}

} // namespace

QString sharedFolder(const QString& executableFolder)
{
    const QString folder = QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(DRENOLIT_SHARED_FROM_BIN)));
    return QFileInfo(QDir(folder).filePath(databaseName)).isFile() ? folder : QString();
}

QString sharedFolder()
{
    return sharedFolder(QCoreApplication::applicationDirPath());
}

QString userFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("drenolit"));
}

void prepareUserFolder(const QString& shared, const QString& user)
{
    const QFileInfo folder(user);
    if (!folder.isDir()) {
        if (!QDir().mkpath(user))
            throw Error(QStringLiteral("Не удалось создать папку данных «%1».").arg(native(user)));
        QFile::setPermissions(user, ownerOnly | QFileDevice::ExeOwner);
    }
    const QDir to(user);
    const QDir from(shared);
    if (!QFileInfo::exists(to.filePath(databaseName)))
        copyWhole(from.filePath(databaseName), to.filePath(databaseName));
    const QString settings = to.filePath(ConnectionSettings::defaultFileName());
    if (!QFileInfo::exists(settings))
        copyWhole(from.filePath(ConnectionSettings::defaultFileName()), settings);
    // Settings an earlier run or the user left open to others are closed, as the build tree's are.
    const QFileDevice::Permissions mode = QFile::permissions(settings);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((mode & others) && !QFile::setPermissions(settings, mode & ~others))
        throw Error(
            QStringLiteral("Не удалось закрыть файл настроек «%1» от других пользователей.").arg(native(settings)));
}

QString preparedUserFolder()
{
    const QString shared = sharedFolder();
    if (shared.isEmpty())
        return {};
    const QString user = userFolder();
    prepareUserFolder(shared, user);
    return user;
}

QString methodologyPath()
{
    const QString here = QDir::current().filePath(methodologyName);
    if (QFileInfo::exists(here))
        return here;
    const QString shared = sharedFolder();
    return shared.isEmpty() ? here : QDir(shared).filePath(methodologyName);
}

} // namespace drenolit::installation
