// Both report templates with any text in any field: the RTF passes the independent checks and
// every printed field's text is in its cell, character for character.

#include "FuzzCheck.h"
#include "FuzzRows.h"
#include "RtfCheck.h"
#include "reports/Report.h"
#include "reports/RowSource.h"
#include "store/Error.h"

#include <QHash>
#include <fuzzer/FuzzedDataProvider.h>

using namespace drenolit;
using namespace drenolit::reports;
using drenolit::fuzz::anyText;
using drenolit::fuzz::FuzzRows;

namespace {

// The fields of the single record row, each filled with fuzzed text; only the ones in
// printedRecordFields are looked for afterwards.
const QStringList recordFields{
    QStringLiteral("obj_type"), QStringLiteral("obj_name"), QStringLiteral("s"),       QStringLiteral("spall"),
    QStringLiteral("sp"),       QStringLiteral("vozvrat"),  QStringLiteral("hd"),      QStringLiteral("kq"),
    QStringLiteral("kin"),      QStringLiteral("ht"),       QStringLiteral("kt"),      QStringLiteral("mtv"),
    QStringLiteral("q"),        QStringLiteral("np"),       QStringLiteral("vd"),      QStringLiteral("vt"),
    QStringLiteral("vp"),       QStringLiteral("v"),        QStringLiteral("quarter"), QStringLiteral("qyear")};
// The fields of each result row; the four in printedResultFields are checked, and the rest only
// feed the templates.
const QStringList fuzzedResultFields{QStringLiteral("subs_code"),   QStringLiteral("name"),
                                     QStringLiteral("temp_conc_d"), QStringLiteral("temp_conc_t"),
                                     QStringLiteral("temp_conc_p"), QStringLiteral("d_massa"),
                                     QStringLiteral("t_massa"),     QStringLiteral("p_massa"),
                                     QStringLiteral("massa"),       QStringLiteral("pds")};

// Printed by both templates whenever their section is.
const QStringList printedRecordFields{QStringLiteral("obj_type"), QStringLiteral("obj_name"), QStringLiteral("v")};
// Checked in every result row, whichever template was drawn.
const QStringList printedResultFields{QStringLiteral("subs_code"), QStringLiteral("name"), QStringLiteral("massa"),
                                      QStringLiteral("pds")};

// Fills the fields in list order, so reordering a list changes which input bytes land in which
// field and makes old corpus entries mean something else.
QHash<QString, QString> anyRow(FuzzedDataProvider& in, const QStringList& fields)
{
    QHash<QString, QString> row;
    for (const QString& f : fields)
        row.insert(f, anyText(in, 64));
    return row;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The draws go template, period flag, record, result count, then results; keeping this order
    // keeps saved inputs meaningful.
    const TemplateKind kind = in.ConsumeBool() ? TemplateKind::Full : TemplateKind::ManualVolumes;
    const bool periodShown = in.ConsumeBool();
    FuzzRows record;
    record.rows.append(anyRow(in, recordFields));
    FuzzRows results;
    // Zero to three result rows; zero covers a report with an empty results section.
    const int count = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < count; ++i)
        results.rows.append(anyRow(in, fuzzedResultFields));

    // The rendered bytes go to the independent RTF reader, which gives a verdict and the text of
    // each cell it found.
    const fuzz::RtfCheck check = fuzz::checkRtf(renderReport(reportTemplate(kind), record, results, periodShown));
    FUZZ_CHECK(check.ok, check.problem);
    // A non-empty field must equal the whole text of some cell, not just appear inside one; an
    // empty field is not searched for.
    const auto printed = [&](const QString& text) {
        FUZZ_CHECK(text.isEmpty() || check.cellTexts.contains(text), fuzz::shown(text) + QStringLiteral(" is lost"));
    };
    for (const QString& f : printedRecordFields) {
        // "v" is required only when there is at least one result row: with count 0, only obj_type
        // and obj_name are checked.
        if (f != QStringLiteral("v") || count > 0)
            printed(record.rows.at(0).value(f));
    }
    for (const auto& row : results.rows) {
        for (const QString& f : printedResultFields)
            printed(row.value(f));
    }
    return 0;
}
