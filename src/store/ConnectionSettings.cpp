/*
 * Reads drenolit.ini through QSettings. ConnectionSettings::load first records in `problem` why an
 * existing file cannot be used, then reads the Database group regardless, and each key falls back
 * to the struct's default. AppSettings::load reads a single key.
 */
#include "store/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace drenolit {

namespace {

// Why a settings file that exists cannot be used; empty when it can.
QString settingsProblem(const QString& fileName, const QSettings& ini)
{
    const QFileInfo info(fileName);
    // A missing file that is also not a dangling symlink is no problem: the defaults stand. A
    // dangling link fails exists() and gets the "link leads nowhere" reason below.
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString lead = QStringLiteral("Файл настроек «%1» ").arg(QDir::toNativeSeparators(fileName));
    const QString tail = QStringLiteral(" База данных не открыта: по этому файлу нельзя узнать, какую базу открыть.");
    if (info.isDir())
        return lead + QStringLiteral("— это папка, а не файл. Уберите папку и положите на ее место файл настроек.") +
               tail;
    QFile f(fileName);
    if (!info.exists() || !f.open(QIODevice::ReadOnly))
        return lead +
               QStringLiteral("не читается (%1). Разрешите чтение файла пользователю, от имени которого "
                              "запущена программа.")
                   .arg(info.exists() ? f.errorString() : QStringLiteral("ссылка ведет в никуда")) +
               tail;
    // Text in any encoding has no control characters but tabs and line ends; a file with them is
    // not a settings file, whatever QSettings made of it.
    const QByteArray bytes = f.readAll();
    const bool binary = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass, so UTF-8 and other 8-bit encodings count as text.
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
    });
    // A file is rejected either when QSettings reports a parse error or when it contains control
    // bytes.
    if (ini.status() != QSettings::NoError || binary)
        return lead +
               QStringLiteral("записан с ошибкой: это не текст настроек. Исправьте его по образцу из "
                              "поставки или удалите, чтобы работать со встроенной базой BASE.FDB.") +
               tail;
    return {};
}

} // namespace

ConnectionSettings ConnectionSettings::load(const QString& fileName)
{
    ConnectionSettings s;
    QSettings ini(fileName, QSettings::IniFormat);
    // The values are still read below even when a problem was found; it is `problem`, not the
    // values, that stops the connection.
    s.problem = settingsProblem(fileName, ini);
    ini.beginGroup(QStringLiteral("Database"));
    s.database = ini.value(QStringLiteral("Database"), s.database).toString();
    s.user = ini.value(QStringLiteral("User"), s.user).toString();
    s.password = ini.value(QStringLiteral("Password"), s.password).toString();
    s.charset = ini.value(QStringLiteral("Charset"), s.charset).toString();
    s.client = ini.value(QStringLiteral("Client"), s.client).toString();
    ini.endGroup();
    return s;
}

AppSettings AppSettings::load(const QString& fileName)
{
    AppSettings s;
    QSettings ini(fileName, QSettings::IniFormat);
    // A missing key gives an empty string.
    s.supportSite = ini.value(QStringLiteral("About/SupportSite")).toString();
    return s;
}

} // namespace drenolit
