/*
 * Reports how the reference data now differ from what a kept calculation named, one Russian
 * sentence per difference. changedSince rebuilds the input from the snapshot's inputs. It checks
 * the enterprise kind against the kinds listed for its territory type, and the city against the
 * cities of its region. Unless the kind is gone or no computed kind is kept, it then reopens the
 * results selection for the computed kind and compares each kept row's substance code and name
 * with the current rows.
 */
#include "journal/Changes.h"

#include "calc/WriteBack.h"
#include "journal/Inputs.h"
#include "journal/Snapshot.h"
#include "reports/RowSource.h"
#include "store/Statement.h"

#include <QHash>

namespace drenolit::journal {

namespace {

// Opens the statement filtered by nam and collects the first column of every row. An empty result
// gives an empty list, against which any non-empty name counts as gone.
QStringList firstFields(Database& db, StatementId id, const QString& name)
{
    Statement q(db, id);
    q.setText(QStringLiteral("nam"), name);
    q.open();
    QStringList out;
    const QString field = q.fieldNames().value(0);
    for (; !q.eof(); q.next())
        out << q.fieldText(field);
    return out;
}

QString quoted(const QString& text)
{
    return u'«' + text + u'»';
}

} // namespace

QStringList changedSince(Database& db, const Snapshot& s)
{
    const calc::CalculationInput input = inputFrom(s.inputs);
    QStringList changes;
    // An empty kind is never reported as gone; the same holds for an empty city below.
    const bool kindGone =
        !input.enterpriseKind.isEmpty() &&
        !firstFields(db, StatementId::EnterpriseKinds, input.territoryType).contains(input.enterpriseKind);
    if (kindGone)
        changes << QStringLiteral("Типа предприятия %1 больше нет в справочнике для типа территории %2 (он "
                                  "переименован или удален): выберите тип предприятия в форме.")
                       .arg(quoted(input.enterpriseKind), quoted(input.territoryType));
    if (!input.city.isEmpty() && !firstFields(db, StatementId::Cities, input.region).contains(input.city))
        changes << QStringLiteral("Города %1 больше нет в справочнике для субъекта РФ %2 (он переименован или "
                                  "удален): коэффициенты оставлены такими, какими были в расчете.")
                       .arg(quoted(input.city), quoted(input.region));

    // A kind that is gone has no pollutants to compare with.
    if (s.computedKind.isEmpty() || kindGone)
        return changes;
    const calc::ResultsSelection selection = calc::resultsSelection(input.background, input.specific);
    Statement results(db, selection.statement);
    results.setText(QStringLiteral("nam"), s.computedKind);
    results.setInteger(QStringLiteral("ph"), selection.ph);
    results.open();
    // Keyed by substance code; if a code appears twice, the later row's name replaces the earlier
    // one.
    QHash<QString, QString> now;
    const int codeField = results.fieldIndex(QStringLiteral("subs_code"));
    const int nameField = results.fieldIndex(QStringLiteral("name"));
    for (int row = 0; row < results.rowCount(); ++row)
        now.insert(results.text(row, codeField), results.text(row, nameField));
    // The code and name positions in the kept rows come from the results-row field list that
    // captureRows used. value() gives empty text for a short row.
    const qsizetype code = reports::resultFields().indexOf(QStringLiteral("subs_code"));
    const qsizetype name = reports::resultFields().indexOf(QStringLiteral("name"));
    for (const QStringList& row : s.results) {
        // Only kept rows are walked, so substances added since are not reported. A code missing
        // now gives the "no longer" sentence. A code present under another name gives the rename
        // sentence, and a code present under the same name gives nothing.
        const auto it = now.constFind(row.value(code));
        if (it == now.cend())
            changes << QStringLiteral("Вещества %1 %2 больше нет у этого типа предприятия: новый расчет будет без "
                                      "него.")
                           .arg(row.value(code), quoted(row.value(name)));
        else if (it.value() != row.value(name))
            changes << QStringLiteral("Вещество %1 %2 теперь называется %3.")
                           .arg(row.value(code), quoted(row.value(name)), quoted(it.value()));
    }
    return changes;
}

} // namespace drenolit::journal
