#include "reports/ReportFiles.h"

#include "store/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>

namespace drenolit::reports {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool digitsOnly(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Why a file or folder could not be made at `target`, as a Russian sentence that says what to do.
// Qt tells open, write and rename failures apart but words them in English, so the rest is looked
// up on the disk after the failure.
QString reason(const QFileInfo& target, bool folderWanted, QFileDevice::FileError error, qint64 size,
               const QString& systemText)
{
    const QFileInfo parent(target.absolutePath());
    if (!parent.isDir())
        return QStringLiteral("папка «%1» не найдена. Проверьте, что она есть на диске, и повторите.")
            .arg(native(parent.absoluteFilePath()));
    if (folderWanted && target.exists() && !target.isDir())
        return QStringLiteral("на ее месте находится файл с тем же именем. Переименуйте или удалите его и повторите.");
    if (!folderWanted && target.isDir())
        return QStringLiteral("на его месте находится папка с тем же именем. Переименуйте или удалите ее и повторите.");
    const QStorageInfo storage(parent.absoluteFilePath());
    if (storage.isValid() && storage.isReadOnly())
        return QStringLiteral("диск доступен только для чтения. Запустите программу из папки, в которую можно "
                              "записывать.");
    if (error == QFileDevice::ResourceError ||
        (storage.isValid() && storage.bytesAvailable() < std::max<qint64>(size, 1)))
        return QStringLiteral("на диске недостаточно места. Освободите место и повторите.");
    if (!parent.isWritable())
        return QStringLiteral("нет прав на запись в папку «%1». Запустите программу из папки, в которую можно "
                              "записывать.")
            .arg(native(parent.absoluteFilePath()));
    if (!folderWanted && target.exists() && !target.isWritable())
        return QStringLiteral("прежний файл защищен от записи. Снимите защиту или удалите его и повторите.");
    if (error == QFileDevice::RenameError)
        return QStringLiteral("прежний файл не удалось заменить. Закройте программу, в которой он открыт, и "
                              "повторите.");
    if (systemText.isEmpty())
        return QStringLiteral("система отказала в записи. Проверьте диск и повторите.");
    return QStringLiteral("система отказала в записи (%1). Проверьте диск и повторите.").arg(systemText);
}

Error notWritten(const QString& path, QFileDevice::FileError error, const QString& systemText, qint64 size)
{
    return Error(QStringLiteral("Файл «%1» не записан: %2")
                     .arg(native(path), reason(QFileInfo(path), false, error, size, systemText)));
}

} // namespace

QString reportsFolderName()
{
    return QStringLiteral("Отчеты");
}

QString reportsFolderPath()
{
    return QDir::current().absoluteFilePath(reportsFolderName());
}

bool tryMakeReportsFolder()
{
    // A folder that is there already (also through a link) is left as it is; anything else in its
    // place makes the creation fail.
    return QFileInfo(reportsFolderPath()).isDir() || QDir().mkdir(reportsFolderPath());
}

void makeReportsFolder()
{
    if (tryMakeReportsFolder())
        return;
    const QFileInfo folder(reportsFolderPath());
    throw Error(
        QStringLiteral("Папка отчетов «%1» не создана: %2")
            .arg(native(folder.absoluteFilePath()), reason(folder, true, QFileDevice::OpenError, 0, QString())));
}

QString reportsFilePath(const QString& fileName)
{
    return QDir(reportsFolderName()).filePath(fileName);
}

QString periodSuffix(bool quarterly, const QString& quarter, const QString& year)
{
    const bool valid =
        quarter.size() == 1 && quarter.at(0) >= u'1' && quarter.at(0) <= u'4' && year.size() == 4 && digitsOnly(year);
    if (!quarterly || !valid)
        return {};
    return QStringLiteral(" ") + quarter + QStringLiteral("кв. ") + year + QStringLiteral("г");
}

QString reportFileName(const QString& suffix)
{
    return QStringLiteral("Отчет дренолит") + suffix + QStringLiteral(".rtf");
}

QString xmlFileName(const QString& suffix)
{
    return QStringLiteral("Дренолит") + suffix + QStringLiteral(".xml");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw notWritten(path, file.error(), file.errorString(), bytes.size());
    // Qt 6.4's commit() renames the new file into place even when its last buffered write failed,
    // so a full disk would leave an empty file for the old one: the bytes are flushed and checked
    // first, and the new file is dropped on failure.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QFileDevice::FileError error = file.error();
        const QString systemText = file.errorString();
        file.cancelWriting();
        throw notWritten(path, error, systemText, bytes.size());
    }
    if (!file.commit())
        throw notWritten(path, file.error(), file.errorString(), bytes.size());
}

} // namespace drenolit::reports
