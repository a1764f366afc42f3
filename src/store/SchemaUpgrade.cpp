/*
 * Brings a database's structure up to the program's version by running numbered SQL scripts that
 * are compiled in as resources, one transaction at a time. loadSteps reads and orders the scripts,
 * and splitScript cuts each one into transactions of statements. upgrade then walks them,
 * rereading the version and part from the schema_version row before every transaction and
 * committing each transaction together with the advanced record, so a restart resumes where it
 * stopped. alreadyDone lets a statement whose effect already exists be skipped. For a local file,
 * upgradeByCopy runs the upgrade on a copy under a folder lock and puts it in place with one
 * rename, keeping the original beside it.
 */
#include "store/SchemaUpgrade.h"

#include "store/Database.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "store/StatementCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drenolit::schema {

namespace {

// Resource root holding schema-version.sql and, under /upgrades, the numbered step scripts.
const QString resourceRoot = QStringLiteral(":/schema");

// A resource is part of the build, so a missing one throws instead of yielding empty text; content
// is decoded as UTF-8.
QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("В программе нет файла «%1»: программа собрана с ошибкой.").arg(path));
    return QString::fromUtf8(f.readAll());
}

// The directory listing is sorted by name, and every accepted name starts with exactly three
// digits, so name order is number order: 007-a.sql comes before 012-b.sql. The captured digits
// become the step's version; upgrade() later rejects numbers that do not strictly rise.
QList<UpgradeStep> loadSteps()
{
    // Capture 1 is the three-digit number; the rest of the name may hold only letters, digits, '_'
    // and '-'.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{3})-[A-Za-z0-9_-]+\\.sql$"));
    const QDir dir(resourceRoot + QStringLiteral("/upgrades"));
    QList<UpgradeStep> steps;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue; // the build refuses such names; nothing else can put a file here
        steps.append({m.captured(1).toInt(), name, readResource(dir.filePath(name))});
    }
    return steps;
}

// The database name in guillemets, for use inside messages.
QString quotedName(const QSqlDatabase& db)
{
    return QStringLiteral("«%1»").arg(db.databaseName());
}

// Turns a failed exec into an Error carrying the driver's text, so callers need not check return
// values.
void exec(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw Error(Database::errorText(q.lastError()));
}

// Asks the system catalogue whether the version table exists; createVersionTable uses this to skip
// its first transaction or to confirm it after a failure.
bool versionTableExists(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    exec(q, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SCHEMA_VERSION'"));
    return q.next();
}

// Checks for the single row with id 1; the query throws if the table itself is missing, so this is
// called only after the table step.
bool versionRowExists(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    exec(q, QStringLiteral("SELECT 1 FROM schema_version WHERE id = 1"));
    return q.next();
}

// What a statement of a step creates or drops, told by its text, and whether that is already so.
// A step is run again on a file that already had part or all of it (a file upgraded by a build
// that kept no version, a server file an interrupted upgrade left behind): a table, column,
// index, sequence, exception, trigger or constraint that exists is not created again, one that
// is missing is not dropped. Other statements run as they stand and must be written to be
// repeatable (INSERT ... WHERE NOT EXISTS, UPDATE ... WHERE col IS NULL).
bool alreadyDone(QSqlDatabase& db, const QString& statement)
{
    static const QRegularExpression::PatternOption ci = QRegularExpression::CaseInsensitiveOption;
    // Every pattern is anchored at the start and takes names as \w+, so a statement naming a
    // quoted identifier matches none of them and is run as written.
    static const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"), ci);
    static const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)"), ci);
    static const QRegularExpression createSequence(QStringLiteral("^CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+(\\w+)"), ci);
    static const QRegularExpression createException(QStringLiteral("^CREATE\\s+EXCEPTION\\s+(\\w+)"), ci);
    static const QRegularExpression createTrigger(QStringLiteral("^CREATE\\s+TRIGGER\\s+(\\w+)"), ci);
    static const QRegularExpression addConstraint(
        QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+CONSTRAINT\\s+(\\w+)"), ci);
    static const QRegularExpression addColumn(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)"), ci);
    static const QRegularExpression dropObject(
        QStringLiteral("^DROP\\s+(TABLE|INDEX|SEQUENCE|GENERATOR|EXCEPTION|TRIGGER)\\s+(\\w+)"), ci);

    // Binds each name upper-cased, by position, and reports whether the catalogue query returns a
    // row. For example, "alter table orders add note varchar(10)" binds ORDERS and NOTE.
    const auto exists = [&db](const QString& sql, const QStringList& names) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw Error(Database::errorText(q.lastError()));
        for (qsizetype i = 0; i < names.size(); ++i)
            q.bindValue(static_cast<int>(i), names.at(i).toUpper());
        if (!q.exec())
            throw Error(Database::errorText(q.lastError()));
        return q.next();
    };
    const QString relation = QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?");
    const QString index = QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?");
    const QString sequence = QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?");
    const QString exception = QStringLiteral("SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = ?");
    const QString trigger = QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?");

    // The first pattern that matches decides; the order below matters.
    QRegularExpressionMatch m;
    if ((m = createTable.match(statement)).hasMatch())
        return exists(relation, {m.captured(1)});
    if ((m = createIndex.match(statement)).hasMatch())
        return exists(index, {m.captured(1)});
    if ((m = createSequence.match(statement)).hasMatch())
        return exists(sequence, {m.captured(1)});
    if ((m = createException.match(statement)).hasMatch())
        return exists(exception, {m.captured(1)});
    if ((m = createTrigger.match(statement)).hasMatch())
        return exists(trigger, {m.captured(1)});
    // Tried before addColumn, whose pattern would also match this text and take CONSTRAINT as the
    // column name.
    if ((m = addConstraint.match(statement)).hasMatch()) {
        return exists(QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ? AND "
                                     "RDB$CONSTRAINT_NAME = ?"),
                      {m.captured(1), m.captured(2)});
    }
    if ((m = addColumn.match(statement)).hasMatch()) {
        return exists(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND "
                                     "RDB$FIELD_NAME = ?"),
                      {m.captured(1), m.captured(2)});
    }
    // A drop counts as done when the object is already missing, hence the negation.
    if ((m = dropObject.match(statement)).hasMatch()) {
        const QString kind = m.captured(1).toUpper();
        // SEQUENCE and GENERATOR both fall through to the generator catalogue.
        const QString& sql = kind == u"TABLE"       ? relation
                             : kind == u"INDEX"     ? index
                             : kind == u"EXCEPTION" ? exception
                             : kind == u"TRIGGER"   ? trigger
                                                    : sequence;
        return !exists(sql, {m.captured(2)});
    }
    // Any other statement is never skipped, so it must be repeatable by itself.
    return false;
}

// Runs one transaction's statements. Returns false without changing anything when the
// recorded version is no longer `from`: another connection got there first.
bool runTransaction(QSqlDatabase& db, const QStringList& statements, StoredVersion from, StoredVersion to)
{
    // An explicit transaction lets the step's statements and the new version record commit or roll
    // back together.
    if (!db.transaction())
        throw Error(Database::errorText(db.lastError()));
    try {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The lock makes a second connection upgrading the same file wait here for this one.
        exec(q, QStringLiteral("SELECT version, part FROM schema_version WHERE id = 1 WITH LOCK"));
        // A missing row, or a version/part other than `from`, means the work was done elsewhere;
        // nothing has been written yet, so rolling back loses nothing.
        if (!q.next() || StoredVersion{q.value(0).toInt(), q.value(1).toInt()} != from) {
            // Releases the locked row's result set before the same query object runs the
            // statements.
            q.finish();
            db.rollback();
            return false;
        }
        q.finish();
        for (const QString& statement : statements) {
            if (!alreadyDone(db, statement))
                exec(q, statement);
        }
        // Written in the same transaction as the statements, so a kill keeps both or neither; the
        // values are integers, so putting them into the text is exact.
        exec(q, QStringLiteral("UPDATE schema_version SET version = %1, part = %2 WHERE id = 1")
                    .arg(to.version)
                    .arg(to.part));
        q.finish();
        if (!db.commit())
            throw Error(Database::errorText(db.lastError()));
    } catch (const Error&) {
        // Undoes this transaction's statements, leaving the record at `from` before the error is
        // passed on.
        db.rollback();
        throw;
    }
    return true;
}

// Creates the version table and its row, each in a transaction of its own: the engine does not
// let a transaction write to a table it created. A connection doing the same meanwhile is fine.
void createVersionTable(QSqlDatabase& db)
{
    // Part 0 of the script creates the table and part 1 inserts the row; QList::value yields an
    // empty list for an absent part.
    const QList<QStringList> parts = splitScript(readResource(resourceRoot + QStringLiteral("/schema-version.sql")));
    // Skips a part already in place. On failure it rolls back and checks again, so a part created
    // meanwhile by another connection is not treated as an error.
    const auto run = [&db](const QStringList& statements, bool (*done)(QSqlDatabase&)) {
        if (done(db))
            return;
        try {
            if (!db.transaction())
                throw Error(Database::errorText(db.lastError()));
            QSqlQuery q(db);
            for (const QString& statement : statements)
                exec(q, statement);
            q.finish();
            if (!db.commit())
                throw Error(Database::errorText(db.lastError()));
        } catch (const Error&) {
            db.rollback();
            if (!done(db))
                throw;
        }
    };
    run(parts.value(0), versionTableExists);
    run(parts.value(1), versionRowExists);
}

// Built, not thrown, so each caller throws it where the newer version is found.
Error newerDatabase(const QSqlDatabase& db, int stored, int known)
{
    return Error(QStringLiteral("База данных %1 создана более новой версией программы Дренолит (версия структуры "
                                "базы %2, эта программа знает версии до %3). Обновите программу до последней "
                                "версии и откройте базу снова; эта версия программы с ней работать не будет.")
                     .arg(quotedName(db))
                     .arg(stored)
                     .arg(known));
}

// A descriptor closed with its owner.
class Fd final
{
public:
    // Holds whatever open() returned; a negative value, meaning failure, is never closed.
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Neither copyable nor movable, so exactly one object closes each descriptor.
    Q_DISABLE_COPY_MOVE(Fd)
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Message text for an errno value, decoded from the local 8-bit encoding.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// ENOSPC or EDQUOT selects the disk-space message and any other error the folder-permission one;
// the path that failed and the system text follow after a blank line.
Error copyFailure(const QString& file, const QString& detail, int error)
{
    const QString lead =
        error == ENOSPC || error == EDQUOT
            ? QStringLiteral("Недостаточно места на диске, чтобы обновить базу данных «%1»: для обновления нужна ее "
                             "копия рядом с ней. Освободите место на диске и запустите программу снова. База данных "
                             "не изменена.")
            : QStringLiteral(
                  "Не удалось обновить базу данных «%1»: не создается ее копия рядом с ней. Разрешите запись "
                  "в папку базы и запустите программу снова. База данных не изменена.");
    return Error(lead.arg(file) + QStringLiteral("\n\n") + detail + QStringLiteral(": ") + systemError(error));
}

// Copies a file whole onto disk under a new name, with the source's permissions.
void copyFile(const QString& from, const QString& to)
{
    // A failure result says whether the source or the target failed, which picks the path shown in
    // the message.
    if (const auto failure = files::copy(from, to, true))
        throw copyFailure(from, failure->atSource ? from : to, failure->error);
}

// Flushes the finished copy to disk before it may replace the original, so a crash after the
// rename cannot leave an unwritten file under the database's name.
void syncFile(const QString& name)
{
    const Fd fd(::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC));
    // errno here comes from whichever of open or fsync failed.
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throw copyFailure(name, name, errno);
}

// What tells a file changed: its inode, size and time of the last change.
struct FileState
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    // The nanoseconds are compared as well, so two changes within the same second still differ.
    bool operator==(const FileState& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// A stat failure is reported as a copy failure on that file.
FileState fileState(const QString& file)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        throw copyFailure(file, file, errno);
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

} // namespace

// Returns an absolute path only for an existing regular file. For example, "db.fdb" in the working
// folder gives its full path, while "srv:/data/db.fdb" and "srv/3050:db.fdb" give an empty string.
QString localFile(const QString& databaseName)
{
    // "host:path" and "host/port:path" name a server; a local path has no colon before its first slash.
    static const QRegularExpression server(QStringLiteral("^[^/:]+(/[0-9A-Za-z_-]+)?:"));
    // Names containing "://" are also treated as remote.
    if (server.match(databaseName).hasMatch() || databaseName.contains(QStringLiteral("://")))
        return {};
    const QFileInfo info(databaseName);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

QString originalName(const QString& file)
{
    return file + QStringLiteral(".before-upgrade");
}

QString copyName(const QString& file)
{
    return file + QStringLiteral(".upgrading");
}

// Removing a file that is absent just fails quietly, so this may be called whether or not an
// upgrade happened.
void forgetOriginal(const QString& file)
{
    QFile::remove(originalName(file));
    QFile::remove(copyName(file));
}

void upgradeByCopy(const QString& file, const std::function<void(const QString& copy)>& upgradeCopy)
{
    // Two programs starting on the same folder at once: the second waits here for the first.
    const QString folder = QFileInfo(file).absolutePath();
    // The folder, not the file, is locked; the lock is held until `dir` is destroyed on return,
    // which closes the descriptor.
    const Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        throw copyFailure(file, folder, errno);
    // Waits for the exclusive lock, trying again when a signal interrupts the wait.
    while (::flock(dir.get(), LOCK_EX) != 0 && errno == EINTR) {
    }

    const QString copy = copyName(file);
    const QString original = originalName(file);
    // Discards a copy left behind by an earlier run that was killed.
    QFile::remove(copy);
    // Taken before copying, so a change made by anyone during the copy or the upgrade shows in the
    // comparison below.
    const FileState before = fileState(file);
    copyFile(file, copy);
    // On any exception the copy is removed and the file under the database's name has not been
    // touched.
    try {
        upgradeCopy(copy);
        syncFile(copy);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    // If, for example, another program wrote to the file, its size or change time moved; the
    // upgraded copy was made from older content and is thrown away.
    if (!(fileState(file) == before)) {
        QFile::remove(copy);
        throw Error(QStringLiteral("База данных «%1» изменилась, пока программа ее обновляла: ее открыла другая "
                                   "программа. Закройте другие программы, работающие с базой, и запустите программу "
                                   "снова. База данных не изменена.")
                        .arg(file));
    }
    // Clears the name so that link() below can create it.
    QFile::remove(original);
    const QByteArray fileName = QFile::encodeName(file);
    const QByteArray originalBytes = QFile::encodeName(original);
    // A hard link keeps the original's data under the second name without copying it; when linking
    // fails, a full copy is made instead. Either way, the rename below only takes the file's name
    // from the original.
    if (::link(fileName.constData(), originalBytes.constData()) != 0) {
        try {
            copyFile(file, original);
        } catch (...) {
            QFile::remove(copy);
            throw;
        }
    }
    // rename replaces the target in one step, so at every moment the file's name refers to either
    // the old file or the new one.
    if (::rename(QFile::encodeName(copy).constData(), fileName.constData()) != 0) {
        // Saved before QFile::remove can overwrite errno.
        const int error = errno;
        QFile::remove(copy);
        throw copyFailure(file, file, error);
    }
    ::fsync(dir.get());
}

// Loaded on the first call; C++ makes this static initialisation run once, and later calls share
// the list.
const QList<UpgradeStep>& upgradeSteps()
{
    static const QList<UpgradeStep> steps = loadSteps();
    return steps;
}

// 0 when no steps are compiled in.
int programVersion()
{
    return upgradeSteps().isEmpty() ? 0 : upgradeSteps().constLast().version;
}

QList<QStringList> splitScript(const QString& sql)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);

    // Starts with one empty transaction, so statements before any COMMIT go into it.
    QList<QStringList> transactions{{}};
    QString terminator = QStringLiteral(";");
    QString statement;
    // Treats SET TERM and COMMIT as directives for the splitter; neither is ever stored as a
    // statement.
    const auto endStatement = [&] {
        const QString text = statement.trimmed();
        statement.clear();
        if (text.isEmpty())
            return;
        if (const QRegularExpressionMatch m = setTerm.match(text); m.hasMatch()) {
            terminator = m.captured(1);
        } else if (commit.match(text).hasMatch()) {
            // Consecutive COMMITs, or a COMMIT before any statement, add no empty transaction.
            if (!transactions.constLast().isEmpty())
                transactions.append(QStringList{});
        } else {
            transactions.last().append(text);
        }
    };
    const auto unclosed = [](const QString& what) {
        return Error(QStringLiteral("Сценарий обновления базы данных записан с ошибкой: %1.").arg(what));
    };

    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Quoted text is copied whole, so a terminator inside it does not end the statement: 'a;b'
        // stays intact.
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name; a doubled quote stands for itself.
            qsizetype j = i + 1;
            for (;;) {
                j = sql.indexOf(c, j);
                if (j < 0)
                    throw unclosed(c == u'\'' ? QStringLiteral("не закрыта строка") : QStringLiteral("не закрыто имя"));
                // A doubled quote is skipped as one character: in 'it''s' the search continues
                // after the pair.
                if (j + 1 < n && sql.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            statement += QStringView(sql).sliced(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                throw unclosed(QStringLiteral("не закрыт комментарий"));
            statement += u' ';
            i = end + 2;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // Resumes at the newline itself, which the next pass copies; a comment on the last
            // line runs to the end.
            const qsizetype end = sql.indexOf(u'\n', i);
            statement += u' ';
            i = end < 0 ? n : end;
        } else if (QStringView(sql).sliced(i).startsWith(terminator)) {
            endStatement();
            i += terminator.size();
        } else {
            statement += c;
            ++i;
        }
    }
    // Text left after the last terminator is an unterminated statement, not something to drop.
    if (!statement.trimmed().isEmpty())
        throw unclosed(QStringLiteral("последняя команда не завершена знаком «%1»").arg(terminator));
    if (terminator != u';')
        throw unclosed(QStringLiteral("знак конца команды не возвращен к «;» (SET TERM)"));
    // A trailing COMMIT leaves an empty last list, which is dropped unless it is the only one: "a;
    // COMMIT;" gives {{a}}, and an empty script gives {{}}.
    if (transactions.size() > 1 && transactions.constLast().isEmpty())
        transactions.removeLast();
    return transactions;
}

StoredVersion storedVersion(QSqlDatabase& db)
{
    // One statement and so one transaction: at start-up every commit is a forced write.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The select runs through EXECUTE STATEMENT so the block compiles even without the table. With
    // no table, or a table without row 1, the loop runs zero times and 0, 0 is returned.
    if (!q.exec(QStringLiteral(
            "EXECUTE BLOCK RETURNS (version INTEGER, part INTEGER) AS BEGIN version = 0; part = 0; "
            "IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SCHEMA_VERSION')) THEN "
            "FOR EXECUTE STATEMENT 'SELECT version, part FROM schema_version WHERE id = 1' INTO :version, :part DO "
            "BEGIN END SUSPEND; END")) ||
        !q.next()) {
        throw Error(QStringLiteral("Не удалось прочитать версию базы данных %1: %2")
                        .arg(quotedName(db), Database::errorText(q.lastError())));
    }
    return {q.value(0).toInt(), q.value(1).toInt()};
}

void announce(QSqlDatabase& db, int version)
{
    // The SQL comes from the statement catalogue and binds its :ver placeholder by name.
    const StatementDef& def = statementDef(StatementId::AnnounceVersion);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(def.sql)) {
        throw Error(QStringLiteral("Не удалось сообщить базе данных %1 версию программы: %2")
                        .arg(quotedName(db), Database::errorText(q.lastError())));
    }
    q.bindValue(QStringLiteral(":ver"), version);
    // The engine sets the variable when it fetches the row.
    if (!q.exec() || !q.next()) {
        throw Error(QStringLiteral("Не удалось сообщить базе данных %1 версию программы: %2")
                        .arg(quotedName(db), Database::errorText(q.lastError())));
    }
}

void upgrade(QSqlDatabase& db, const QList<UpgradeStep>& steps)
{
    // Numbers must strictly rise from above 0: 1, 3, 2 fails at 2, and a first step numbered 0
    // fails at once.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps.at(i).version <= (i == 0 ? 0 : steps.at(i - 1).version))
            throw Error(QStringLiteral("Шаги обновления базы данных пронумерованы не по порядку: «%1». Программа "
                                       "собрана с ошибкой.")
                            .arg(steps.at(i).name));
    }
    // With no steps the target is 0, so a file without the version table needs nothing.
    const int target = steps.isEmpty() ? 0 : steps.constLast().version;
    // Before any step: a later step may write what the file refuses from an older program.
    announce(db, target);

    StoredVersion v = storedVersion(db);
    if (v.version > target)
        throw newerDatabase(db, v.version, target);
    // Already current: nothing below runs, not even creating the version table.
    if (v.version == target)
        return;

    try {
        createVersionTable(db);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Не удалось подготовить базу данных %1 к обновлению: %2. Данные не изменены; "
                                   "проверьте, что файл базы доступен для записи, и запустите программу снова.")
                        .arg(quotedName(db), e.text()));
    }

    // Rereads the record on every pass, because another connection may have moved the upgrade on
    // in the meantime.
    for (;;) {
        v = storedVersion(db);
        if (v.version > target)
            throw newerDatabase(db, v.version, target);
        if (v.version == target)
            return;
        // The first step the file has not had; numbers may skip, the order may not.
        const UpgradeStep& step =
            *std::find_if(steps.cbegin(), steps.cend(), [&v](const UpgradeStep& s) { return s.version > v.version; });
        const QList<QStringList> transactions = splitScript(step.sql);
        // For a step of 3 transactions, stored part 2 is the last one and records {step.version,
        // 0}; part 0 records {v.version, 1}. While parts advance, the version keeps the previous
        // step's number.
        const bool last = v.part + 1 >= transactions.size();
        const StoredVersion to = last ? StoredVersion{step.version, 0} : StoredVersion{v.version, v.part + 1};
        try {
            // A false return means another connection moved the record; the loop rereads it.
            runTransaction(db, transactions.value(v.part), v, to);
        } catch (const Error& e) {
            // The failure may come from another connection upgrading at the same moment; if the
            // record has moved, the loop goes on from there.
            if (storedVersion(db) != v)
                continue; // another connection moved the upgrade on meanwhile
            throw Error(QStringLiteral("Не удалось обновить базу данных %1 до версии %2 (%3): %4. Незавершенная "
                                       "часть обновления отменена, данные сохранены. Устраните причину (например, "
                                       "освободите место на диске или закройте другие программы, работающие с "
                                       "базой) и запустите программу снова: обновление продолжится с того же места.")
                            .arg(quotedName(db))
                            .arg(step.version)
                            .arg(step.name, e.text()));
        }
    }
}

// Closing the connection on failure keeps the program from working on a database that is not up to
// date.
void upgradeOpened(QSqlDatabase& db)
{
    try {
        upgrade(db);
    } catch (const Error&) {
        db.close();
        throw;
    }
}

} // namespace drenolit::schema
