#pragma once

#include "store/StatementCatalogue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace drenolit {

class Database;

// One statement of the catalogue on the program's connection. Parameters keep their values
// across runs until set again and start as NULL. A select's result is a snapshot of its rows
// taken when it is opened: rows written afterwards are seen only after the next open.
// Fields are found by name without regard to case; a NULL reads as "", 0 and 0.0.
class Statement final : public QObject
{
    Q_OBJECT

public:
    Statement(Database& db, StatementId id, QObject* parent = nullptr);
    Statement(Database& db, StatementDef def, QObject* parent = nullptr);
    ~Statement() override;
    Q_DISABLE_COPY_MOVE(Statement)

    const StatementDef& definition() const { return m_def; }

    void setText(const QString& name, const QString& value);
    void setInteger(const QString& name, int value);
    void setFloat(const QString& name, double value);

    // Runs the select with the current parameters and stands on its first row.
    void open();
    // Drops the result; closing a closed statement does nothing.
    void close();
    bool isOpen() const { return m_open; }
    bool eof() const { return m_eof; }
    void next();

    QString fieldText(const QString& field) const;
    int fieldInteger(const QString& field) const;
    double fieldFloat(const QString& field) const;

    // Runs an update with the current parameters; it commits on its own, or with the database's
    // transaction when one is open. Within one transaction it is prepared once.
    void execute();

    // The snapshot, for views and exports.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const QStringList& fieldNames() const { return m_fields; }
    int fieldIndex(const QString& field) const; // -1 when there is no such field
    QVariant value(int row, int field) const;
    QString text(int row, int field) const;

    // The parameters and the snapshot as they are now; restore puts them back, as a view showed
    // them, when what was read since belongs to a transaction that was rolled back.
    struct Reading final
    {
        QHash<QString, QVariant> params;
        bool open = false;
        bool eof = true;
        int row = -1;
        QStringList fields;
        QList<QList<QVariant>> rows;
    };
    Reading reading() const;
    void restore(Reading reading);

    // How a field value reads as text: numbers in their general text, NULL as "".
    static QString valueText(const QVariant& value);

Q_SIGNALS:
    void aboutToChange();
    void changed();

private:
    QVariant boundValue(const ParamDef& param) const;
    QSqlQuery prepared(QSqlDatabase& db) const;
    void bind(QSqlQuery& q) const;
    int requireField(const QString& field) const;
    const QVariant* current(const QString& field) const;
    void setParam(const QString& name, QVariant value);

    Database& m_db;
    StatementDef m_def;
    QString m_positionalSql;
    QStringList m_placeholders;        // parameter name of each '?', in order
    QHash<QString, QVariant> m_params; // by lower-case name; invalid QVariant is NULL

    // The update prepared in the database's transaction of this number; its engine handle
    // belongs to that transaction and is not used after it.
    std::unique_ptr<QSqlQuery> m_inTransaction;
    quint64 m_preparedIn = 0;

    bool m_open = false;
    bool m_eof = true;
    int m_row = -1;
    QStringList m_fields;
    QList<QList<QVariant>> m_rows;
};

} // namespace drenolit
