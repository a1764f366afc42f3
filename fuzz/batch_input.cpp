// The batch input: CSV (or JSON) reading, the conversion of every column and the case filling that
// needs no database. Properties: no crash, no line longer than the limit kept, every value trimmed
// and non-empty, every refusal of a value naming its column, and fields written as the CSV output
// writes them read back as they were.

#include "FuzzCheck.h"
#include "batch/CaseInput.h"
#include "batch/CsvInput.h"
#include "batch/Outputs.h"
#include "store/Error.h"
#include "store/NumberText.h"

#include <QBuffer>
#include <fuzzer/FuzzedDataProvider.h>

using namespace drenolit;
using namespace drenolit::batch;
using drenolit::fuzz::shown;

namespace {

void readAndFill(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<CaseSource> input;
    try {
        input = openCases(buffer, QStringLiteral("in.csv"));
    } catch (const Error&) {
        return; // a header or a file that cannot be used stops the run before any case
    }
    try {
        for (int cases = 0; cases < 1000; ++cases) {
            const std::optional<InputLine> line = input->next();
            if (!line)
                break;
            if (!line->problem.isEmpty())
                continue;
            for (const std::optional<QString>& v : line->values) {
                FUZZ_CHECK(!v || (!v->isEmpty() && v->trimmed() == *v), shown(v.value_or(QString())));
                FUZZ_CHECK(!v || v->size() <= longestLine, QString::number(v->size()));
            }
            calc::CalculationInput in = formDefaults();
            std::optional<Refusal> refusal = readChoices(line->values, in);
            if (!refusal)
                refusal = typeNumbers(line->values, in);
            if (refusal) {
                FUZZ_CHECK(!refusal->columns.isEmpty() && !refusal->code.isEmpty(), refusal->headline);
                continue;
            }
            for (const QString* number : {&in.S, &in.Spall, &in.Sp, &in.mtv, &in.vozvrat, &in.q, &in.Np, &in.Kq})
                FUZZ_CHECK(number->isEmpty() || number::parseDecimal(*number), shown(*number));
            FUZZ_CHECK(int(in.concMax) + int(in.concMed) + int(in.concMin) == 1, QString());
        }
    } catch (const Error&) {
        // a read error of the whole input: a run failure, not a crash
    }
}

// Fields as the CSV output writes them, under a header of as many columns, read back.
void roundTrip(FuzzedDataProvider& data)
{
    const int count = data.ConsumeIntegralInRange(1, columnCount);
    QStringList fields;
    for (int i = 0; i < count; ++i)
        // A line break inside a value reads back as LF whatever it was written as.
        fields << QString::fromUtf8(data.ConsumeRandomLengthString(64)).remove(u'\r').trimmed();
    fields[0] = QStringLiteral("x") + fields[0]; // not a row of empty values, which is skipped
    QStringList written;
    for (const QString& f : fields)
        written << csvField(f);
    const QByteArray file = columnNames().mid(0, count).join(u';').toUtf8() + "\n" + written.join(u';').toUtf8() + "\n";
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    try {
        CsvInput input(buffer, QStringLiteral("in.csv"));
        const std::optional<InputLine> line = input.next();
        FUZZ_CHECK(line && line->problem.isEmpty(), line ? line->problem : QStringLiteral("no line"));
        for (int i = 0; i < count; ++i) {
            const QString expected = fields.at(i).trimmed();
            const std::optional<QString>& got = line->values[static_cast<std::size_t>(i)];
            FUZZ_CHECK(got.value_or(QString()) == expected, shown(expected) + u' ' + shown(got.value_or(QString())));
        }
        FUZZ_CHECK(!input.next(), QStringLiteral("a second line"));
    } catch (const Error& e) {
        // Text that is not UTF-8 in the fields: the file is refused as a whole.
        FUZZ_CHECK(e.text().contains(QStringLiteral("UTF-8")), e.text());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        readAndFill(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    } else {
        FuzzedDataProvider provider(data + 1, size - 1);
        roundTrip(provider);
    }
    return 0;
}
