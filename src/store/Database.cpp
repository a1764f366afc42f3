#include "store/Database.h"

#include "store/Error.h"

#include <QAtomicInt>
#include <QSqlError>

namespace drenolit {

namespace {

const QString driverName = QStringLiteral("QIBASE");

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("drenolit-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

Database::Database(ConnectionSettings settings)
    : m_settings(std::move(settings))
    , m_name(nextConnectionName())
{
}

Database::~Database()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString Database::errorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

QSqlDatabase Database::connection()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            return db;
    }
    if (!QSqlDatabase::isDriverAvailable(driverName))
        throw Error(QStringLiteral("Не найден драйвер Firebird для Qt (QIBASE)."));
    if (!m_settings.client.isEmpty() && qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", m_settings.client.toLocal8Bit());

    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(driverName, m_name);
    db.setDatabaseName(m_settings.database);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    if (!m_settings.charset.isEmpty())
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + m_settings.charset);
    if (!db.open()) {
        throw Error(QStringLiteral("Не удалось открыть базу данных «%1»: %2")
                        .arg(m_settings.database, errorText(db.lastError())));
    }
    return db;
}

void Database::beginTransaction()
{
    if (m_inTransaction)
        throw Error(QStringLiteral("Транзакция уже начата"));
    QSqlDatabase db = connection();
    if (!db.transaction())
        throw Error(QStringLiteral("Не удалось начать транзакцию: %1").arg(errorText(db.lastError())));
    m_inTransaction = true;
    ++m_transactionNumber;
}

void Database::commit()
{
    if (!m_inTransaction)
        throw Error(QStringLiteral("Транзакция не начата"));
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.commit()) {
        const QString text = errorText(db.lastError());
        rollback();
        throw Error(QStringLiteral("Не удалось сохранить изменения в базе данных: %1").arg(text));
    }
    m_inTransaction = false;
}

void Database::rollback() noexcept
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).rollback();
}

Transaction::Transaction(Database& db) : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_db.commit();
}

} // namespace drenolit
