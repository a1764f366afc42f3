#pragma once

#include "reports/RowSource.h"
#include "store/Error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace drenolit::fuzz {

// Rows of fuzzed texts by lower-case field name; an unknown field is an error, as in the program.
class FuzzRows final : public reports::RowSource
{
public:
    QList<QHash<QString, QString>> rows;

    int rowCount() const override { return static_cast<int>(rows.size()); }
    QString text(int row, const QString& field) const override
    {
        const auto& r = rows.at(row);
        const auto it = r.find(field.toLower());
        if (it == r.end())
            throw Error(QStringLiteral("Нет поля ") + field);
        return *it;
    }
};

// Any text of at most `maxBytes` input bytes: read as UTF-8 or as raw UTF-16 units, so that invalid
// sequences and unpaired surrogates occur too.
inline QString anyText(FuzzedDataProvider& in, std::size_t maxBytes)
{
    const std::string bytes = in.ConsumeRandomLengthString(maxBytes);
    if (in.ConsumeBool())
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QString(reinterpret_cast<const QChar*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2));
}

} // namespace drenolit::fuzz
