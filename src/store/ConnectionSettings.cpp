#include "store/ConnectionSettings.h"

#include <QSettings>

namespace drenolit {

ConnectionSettings ConnectionSettings::load(const QString& fileName)
{
    ConnectionSettings s;
    QSettings ini(fileName, QSettings::IniFormat);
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
    s.supportSite = ini.value(QStringLiteral("About/SupportSite")).toString();
    return s;
}

} // namespace drenolit
