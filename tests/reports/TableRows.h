#pragma once

#include "reports/RowSource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace drenolit::test {

// Rows typed in a test: fields by name, values as the database gives them (an invalid
// QVariant is NULL), read as text the way a statement reads them.
class TableRows final : public reports::RowSource
{
public:
    TableRows(QStringList fields, QList<QVariantList> rows);

    int rowCount() const override;
    QString text(int row, const QString& field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

} // namespace drenolit::test
