// An installed program's folders: where it finds its delivered files, and the user's folder it
// makes ready on first start without ever replacing what the user has, also on a full disk.

#include "store/Installation.h"

#include "SmallDisk.h"
#include "store/Error.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace drenolit;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int mode(const QString& path)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    int m = 0;
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    for (const auto& [bit, value] : bits)
        m |= (p & bit) ? value : 0;
    return m;
}

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.text();
    }
    return {};
}

// A package tree as dpkg-deb -x lays it out: usr/bin and usr/share/drenolit with the delivered
// database and settings.
class UserFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(bin());
        QDir().mkpath(shared());
        ASSERT_TRUE(QFile::copy(test::TestDatabase::builtDatabase(), shared() + QStringLiteral("/BASE.FDB")));
        write(shared() + QStringLiteral("/drenolit.ini"), "[Database]\nPassword=delivered\n");
    }

    QString bin() const { return m_root.filePath(QStringLiteral("usr/bin")); }
    QString shared() const { return m_root.filePath(QStringLiteral("usr/share/drenolit")); }
    QString user() const { return m_root.filePath(QStringLiteral("home/.local/share/drenolit")); }
    QString userFile(const char* name) const { return user() + u'/' + QString::fromLatin1(name); }
    QStringList userEntries() const
    {
        return QDir(user()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(UserFolder, TheDeliveredFilesAreFoundBesideTheExecutableOfAPackageTreeOnly)
{
    EXPECT_EQ(installation::sharedFolder(bin()), QDir::cleanPath(shared()));
    // The build tree: build/src/app has no ../share/drenolit.
    EXPECT_EQ(installation::sharedFolder(m_root.filePath(QStringLiteral("build/src/app"))), QString());
    // A tree whose database is missing is not taken for an installation.
    QFile::remove(shared() + QStringLiteral("/BASE.FDB"));
    EXPECT_EQ(installation::sharedFolder(bin()), QString());
}

TEST_F(UserFolder, AFirstStartCopiesTheDeliveredFilesIntoAFolderOfTheOwnerOnly)
{
    installation::prepareUserFolder(shared(), user());

    EXPECT_EQ(mode(user()), 0700);
    EXPECT_EQ(contents(userFile("BASE.FDB")), contents(shared() + QStringLiteral("/BASE.FDB")));
    EXPECT_EQ(contents(userFile("drenolit.ini")), QByteArray("[Database]\nPassword=delivered\n"));
    EXPECT_EQ(mode(userFile("drenolit.ini")), 0600) << "the settings hold the database password";
    EXPECT_EQ(mode(userFile("BASE.FDB")), 0600);
    EXPECT_EQ(userEntries(), (QStringList{QStringLiteral("BASE.FDB"), QStringLiteral("drenolit.ini")}))
        << "no temporary copy left behind";
    EXPECT_NO_THROW(installation::prepareUserFolder(shared(), user())) << "a second start is quiet";
}

struct KeptCase
{
    const char* label;
    bool database; // the user has a database of their own
    bool settings; // and settings of their own, open to others
};

class UserFolderKept : public UserFolder, public testing::WithParamInterface<KeptCase>
{
};

// A newer package never replaces what the user has: the database (brought up to date by the
// program when it attaches it) and the settings; open settings are closed to others.
TEST_P(UserFolderKept, WhatTheUserHasStaysAndOnlyTheMissingIsCopied)
{
    const KeptCase c = GetParam();
    if (c.database)
        write(userFile("BASE.FDB"), "the user's calculations");
    if (c.settings) {
        write(userFile("drenolit.ini"), "[Database]\nPassword=mine\n");
        QFile::setPermissions(userFile("drenolit.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    installation::prepareUserFolder(shared(), user());

    EXPECT_EQ(contents(userFile("BASE.FDB")),
              c.database ? QByteArray("the user's calculations") : contents(shared() + QStringLiteral("/BASE.FDB")));
    EXPECT_EQ(contents(userFile("drenolit.ini")),
              c.settings ? QByteArray("[Database]\nPassword=mine\n") : QByteArray("[Database]\nPassword=delivered\n"));
    EXPECT_EQ(mode(userFile("drenolit.ini")), 0600);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserFolderKept,
                         testing::Values(KeptCase{"database", true, false}, KeptCase{"settings", false, true},
                                         KeptCase{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(UserFolder, AFolderThatCannotBeMadeIsReportedByName)
{
    // A plain file where the data folder's parent should be: no folder can be made under it.
    write(m_root.filePath(QStringLiteral("home/.local")), "not a folder");
    EXPECT_EQ(errorOf([&] { installation::prepareUserFolder(shared(), user()); }).toStdString(),
              QStringLiteral("Не удалось создать папку данных «%1».").arg(user()).toStdString());
}

TEST_F(UserFolder, AMissingDeliveredFileLeavesNoHalfCopy)
{
    QFile::remove(shared() + QStringLiteral("/drenolit.ini"));
    const QString error = errorOf([&] { installation::prepareUserFolder(shared(), user()); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось прочитать файл «%1/drenolit.ini»").arg(shared())))
        << error.toStdString();
    EXPECT_EQ(userEntries(), QStringList{QStringLiteral("BASE.FDB")});
}

// A first start on a disk too small for the database: the user is told, and no truncated BASE.FDB
// stays behind for the next start to take for the user's own.
TEST_F(UserFolder, AFullDiskLeavesNoTruncatedDatabase)
{
    QDir().mkpath(QFileInfo(user()).absolutePath());
    const test::SmallDisk disk(user(), 256 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();

    const QString error = errorOf([&] { installation::prepareUserFolder(shared(), user()); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось записать файл «%1»").arg(userFile("BASE.FDB"))))
        << error.toStdString();
    EXPECT_EQ(userEntries(), QStringList());
}

TEST(UserFolderPlace, TheDataFolderFollowsXdgDataHome)
{
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(installation::userFolder(), home.filePath(QStringLiteral(".local/share/drenolit")));
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    EXPECT_EQ(installation::userFolder(), home.filePath(QStringLiteral("data/drenolit")));
    qputenv("HOME", savedHome);
    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
}
