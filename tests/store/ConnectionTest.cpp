#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace drenolit;

namespace {

TEST(Connection, MissingFileIsAnErrorThatNamesIt)
{
    QTemporaryDir dir;
    ConnectionSettings s;
    s.database = dir.filePath(QStringLiteral("НЕТ.FDB"));
    s.password = QStringLiteral("secret-word");
    Database db(s);
    Statement load(db, StatementId::MainRecordForReport);
    try {
        load.open();
        FAIL() << "opened a missing file";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("НЕТ.FDB"))) << e.what();
        EXPECT_FALSE(e.text().contains(QStringLiteral("secret-word")));
    }
    EXPECT_FALSE(db.isOpen());
}

TEST(Connection, OpensOnFirstStatementOnly)
{
    test::TestDatabase file;
    ConnectionSettings s;
    s.database = file.path();
    Database db(s);
    EXPECT_FALSE(db.isOpen());
    Statement load(db, StatementId::MainLoad);
    load.open();
    EXPECT_TRUE(db.isOpen());
}

TEST(Connection, RelativeNameIsFoundInTheWorkingDirectory)
{
    test::TestDatabase file;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(file.dir()));
    {
        Database db(ConnectionSettings{});
        Statement load(db, StatementId::MainLoad);
        EXPECT_NO_THROW(load.open());
        EXPECT_FALSE(load.eof());
    }
    QDir::setCurrent(previous);
}

TEST(Settings, ReadFromTheFileWithDefaultsForMissingKeys)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("drenolit.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Database]\nDatabase=server:/data/BASE.FDB\nPassword=pw\n[About]\nSupportSite=https://example.org\n");
    f.close();

    const ConnectionSettings s = ConnectionSettings::load(ini);
    EXPECT_EQ(s.database, QStringLiteral("server:/data/BASE.FDB"));
    EXPECT_EQ(s.password, QStringLiteral("pw"));
    EXPECT_EQ(s.user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(s.charset, QStringLiteral("NONE"));
    EXPECT_EQ(AppSettings::load(ini).supportSite, QStringLiteral("https://example.org"));

    const ConnectionSettings none = ConnectionSettings::load(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_EQ(none.database, QStringLiteral("BASE.FDB"));
    EXPECT_TRUE(none.password.isEmpty());
}

} // namespace
