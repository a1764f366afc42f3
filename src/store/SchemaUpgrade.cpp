#include "store/SchemaUpgrade.h"

#include "store/Database.h"
#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace drenolit::schema {

namespace {

const QString resourceRoot = QStringLiteral(":/schema");

QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("В программе нет файла «%1»: программа собрана с ошибкой.").arg(path));
    return QString::fromUtf8(f.readAll());
}

QList<UpgradeStep> loadSteps()
{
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

QString quotedName(const QSqlDatabase& db)
{
    return QStringLiteral("«%1»").arg(db.databaseName());
}

void exec(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw Error(Database::errorText(q.lastError()));
}

bool versionTableExists(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    exec(q, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SCHEMA_VERSION'"));
    return q.next();
}

bool versionRowExists(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    exec(q, QStringLiteral("SELECT 1 FROM schema_version WHERE id = 1"));
    return q.next();
}

// Runs one transaction's statements. Returns false without changing anything when the
// recorded version is no longer `from`: another connection got there first.
bool runTransaction(QSqlDatabase& db, const QStringList& statements, StoredVersion from, StoredVersion to)
{
    if (!db.transaction())
        throw Error(Database::errorText(db.lastError()));
    try {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The lock makes a second connection upgrading the same file wait here for this one.
        exec(q, QStringLiteral("SELECT version, part FROM schema_version WHERE id = 1 WITH LOCK"));
        if (!q.next() || StoredVersion{q.value(0).toInt(), q.value(1).toInt()} != from) {
            q.finish();
            db.rollback();
            return false;
        }
        q.finish();
        for (const QString& statement : statements)
            exec(q, statement);
        exec(q, QStringLiteral("UPDATE schema_version SET version = %1, part = %2 WHERE id = 1")
                    .arg(to.version)
                    .arg(to.part));
        q.finish();
        if (!db.commit())
            throw Error(Database::errorText(db.lastError()));
    } catch (const Error&) {
        db.rollback();
        throw;
    }
    return true;
}

// Creates the version table and its row, each in a transaction of its own: the engine does not
// let a transaction write to a table it created. A connection doing the same meanwhile is fine.
void createVersionTable(QSqlDatabase& db)
{
    const QList<QStringList> parts = splitScript(readResource(resourceRoot + QStringLiteral("/schema-version.sql")));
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

Error newerDatabase(const QSqlDatabase& db, int stored, int known)
{
    return Error(QStringLiteral("База данных %1 создана более новой версией программы Дренолит (версия структуры "
                                "базы %2, эта программа знает версии до %3). Обновите программу до последней "
                                "версии и откройте базу снова; эта версия программы с ней работать не будет.")
                     .arg(quotedName(db))
                     .arg(stored)
                     .arg(known));
}

} // namespace

const QList<UpgradeStep>& upgradeSteps()
{
    static const QList<UpgradeStep> steps = loadSteps();
    return steps;
}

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

    QList<QStringList> transactions{{}};
    QString terminator = QStringLiteral(";");
    QString statement;
    const auto endStatement = [&] {
        const QString text = statement.trimmed();
        statement.clear();
        if (text.isEmpty())
            return;
        if (const QRegularExpressionMatch m = setTerm.match(text); m.hasMatch()) {
            terminator = m.captured(1);
        } else if (commit.match(text).hasMatch()) {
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
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name; a doubled quote stands for itself.
            qsizetype j = i + 1;
            for (;;) {
                j = sql.indexOf(c, j);
                if (j < 0)
                    throw unclosed(c == u'\'' ? QStringLiteral("не закрыта строка") : QStringLiteral("не закрыто имя"));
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
    if (!statement.trimmed().isEmpty())
        throw unclosed(QStringLiteral("последняя команда не завершена знаком «%1»").arg(terminator));
    if (terminator != u';')
        throw unclosed(QStringLiteral("знак конца команды не возвращен к «;» (SET TERM)"));
    if (transactions.size() > 1 && transactions.constLast().isEmpty())
        transactions.removeLast();
    return transactions;
}

StoredVersion storedVersion(QSqlDatabase& db)
{
    // One statement and so one transaction: at start-up every commit is a forced write.
    QSqlQuery q(db);
    q.setForwardOnly(true);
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

void upgrade(QSqlDatabase& db, const QList<UpgradeStep>& steps)
{
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps.at(i).version <= (i == 0 ? 0 : steps.at(i - 1).version))
            throw Error(QStringLiteral("Шаги обновления базы данных пронумерованы не по порядку: «%1». Программа "
                                       "собрана с ошибкой.")
                            .arg(steps.at(i).name));
    }
    const int target = steps.isEmpty() ? 0 : steps.constLast().version;

    StoredVersion v = storedVersion(db);
    if (v.version > target)
        throw newerDatabase(db, v.version, target);
    if (v.version == target)
        return;

    try {
        createVersionTable(db);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Не удалось подготовить базу данных %1 к обновлению: %2. Данные не изменены; "
                                   "проверьте, что файл базы доступен для записи, и запустите программу снова.")
                        .arg(quotedName(db), e.text()));
    }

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
        const bool last = v.part + 1 >= transactions.size();
        const StoredVersion to = last ? StoredVersion{step.version, 0} : StoredVersion{v.version, v.part + 1};
        try {
            runTransaction(db, transactions.value(v.part), v, to);
        } catch (const Error& e) {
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
