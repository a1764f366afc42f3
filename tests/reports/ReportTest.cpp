// The two report templates rendered into RTF and read back: every object at its place with its
// text, frame and font, on the results and record of a real database copy; period objects
// hidden without moving anything; the runoff sections gone without results; field texts; file
// template choice and writing to a device.

#include "reports/Report.h"

#include "FailingDevice.h"
#include "RtfReader.h"
#include "TableRows.h"
#include "reports/RowSource.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

using namespace drenolit;
using namespace drenolit::reports;
using drenolit::test::RtfCellView;
using drenolit::test::RtfDocument;
using drenolit::test::TableRows;

namespace {

// Width of the page's text area in mm. Any object reaching past it is cut off there, so an object
// at x 0 with width 190 is expected to end at 160.
constexpr double contentWidth = 160;

// Goes through the writer's own mm-to-twips conversion, so expected positions come from the same
// arithmetic as the written ones and can be compared exactly rather than within a tolerance.
int tw(double mm)
{
    return RtfWriter::twips(mm);
}

// The printed bands: template band index and row of its data source.
struct Printed
{
    // Index into ReportTemplate::bands.
    int band;
    // Row of the dataset the band's fields read; 0 for bands printed once and for every runoff
    // heading.
    int row;
};

// Title, period line, source heading, the record, then per runoff kind its heading and one table
// band per results row; the headings only when there are results.
QList<Printed> printedBands(int resultRows)
{
    // The four bands printed once, whatever the results hold.
    QList<Printed> bands{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    // Four runoff sections, each with its heading band at 4 + 2·section and its table band right
    // after. With 2 results rows the list holds 4 + 4 × 3 = 16 entries; with 0 rows the loop never
    // runs and only the first 4 remain.
    for (int section = 0; section < 4 && resultRows > 0; ++section) {
        bands.append({4 + 2 * section, 0});
        for (int r = 0; r < resultRows; ++r)
            bands.append({5 + 2 * section, r});
    }
    return bands;
}

// Needs an exact match in twips: a row starting at top, holding a cell with edges left and right.
// Returns null if there is none, leaving rowIndex untouched. Otherwise it stores the row's index,
// which the height check needs.
const RtfCellView* cellAt(const RtfDocument& doc, int top, int left, int right, int* rowIndex)
{
    for (qsizetype i = 0; i < doc.rows.size(); ++i) {
        if (doc.rows.at(i).top != top)
            continue;
        for (const RtfCellView& cell : doc.rows.at(i).cells) {
            if (cell.left == left && cell.right == right) {
                *rowIndex = static_cast<int>(i);
                return &cell;
            }
        }
    }
    return nullptr;
}

// Whether anything is drawn or written over the object's place.
bool blankAt(const RtfDocument& doc, int top, int left, int right)
{
    // Only rows whose span [top, top + height) contains the object's top are looked at.
    for (const auto& row : doc.rows) {
        if (top < row.top || top >= row.top + row.height)
            continue;
        for (const RtfCellView& cell : row.cells) {
            // A cell counts when its horizontal span overlaps [left, right) and it has text or any
            // border. A cell with only shading still counts as blank.
            if (cell.right > left && cell.left < right && (!cell.text.isEmpty() || !cell.borders.isEmpty()))
                return false;
        }
    }
    return true;
}

// Expected border letters as the read-back cell lists them: none, bottom only, or all four sides.
QString bordersOf(Frame frame)
{
    switch (frame) {
    case Frame::None:
        return {};
    case Frame::Underline:
        return QStringLiteral("b");
    case Frame::Box:
        return QStringLiteral("tlbr");
    }
    // Reached only by a value outside the listed enumerators.
    return {};
}

char alignOf(RtfAlign align)
{
    switch (align) {
    case RtfAlign::Left:
        return 'l';
    case RtfAlign::Centre:
        return 'c';
    case RtfAlign::Right:
        return 'r';
    case RtfAlign::Justify:
        return 'j';
    }
    // Reached only by a value outside the enumerators.
    return '?';
}

// Checks every object of every printed band against the document read back.
void expectLayout(const ReportTemplate& report, const RtfDocument& doc, const RowSource& record,
                  const RowSource& results, bool periodShown)
{
    // Running top of the current band in mm. It is converted to twips per object, so rounding
    // errors never pile up from band to band.
    double bandTop = 0;
    for (const Printed& printed : printedBands(results.rowCount())) {
        const Band& band = report.bands.at(printed.band);
        for (const TemplateObject& object : band.objects) {
            const Geometry& g = object.geometry;
            SCOPED_TRACE(report.name.toStdString() + " band " + std::to_string(printed.band) + " row " +
                         std::to_string(printed.row) + ": " + object.content.toStdString());
            // Object positions are relative to their band's top; the band's height is added only
            // after all its objects are checked.
            const int top = tw(bandTop + g.y);
            const int left = tw(g.x);
            const int right = tw(std::min(g.x + g.w, contentWidth));
            // A hidden period object must leave its place empty and is not checked further. The
            // objects around it keep their positions because bandTop still counts the period
            // band's full height.
            if (!periodShown && report.periodObjects.contains(object.name)) {
                EXPECT_TRUE(blankAt(doc, top, left, right));
                continue;
            }
            int rowIndex = -1;
            const RtfCellView* cell = cellAt(doc, top, left, right, &rowIndex);
            // ASSERT returns from expectLayout, not just from this object, so one missing cell
            // ends the whole layout check for the document.
            ASSERT_NE(cell, nullptr) << "no cell at its place";

            QString expected = object.content;
            // A field prints the value its content names. Record fields always come from row 0;
            // results fields come from the row this copy of the band was printed for.
            if (object.kind == TemplateObject::Kind::Field) {
                const RowSource& rows = object.dataset == Dataset::Record ? record : results;
                expected = rows.text(object.dataset == Dataset::Record ? 0 : printed.row, object.content);
            }
            EXPECT_EQ(cell->text.toStdString(), expected.toStdString());
            EXPECT_EQ(cell->borders, bordersOf(object.style.frame));
            EXPECT_EQ(cell->middle, object.style.isMiddle);
            // Alignment, weight, font and size are compared only for a cell with text. An empty
            // field, such as a NULL value, is judged only by frame, vertical centring and shading.
            if (!expected.isEmpty()) {
                EXPECT_EQ(cell->align, alignOf(object.style.align));
                EXPECT_EQ(cell->bold, object.style.isBold);
                // Index in the document's font table: 1 for Arial, 0 for anything else.
                EXPECT_EQ(cell->font, object.style.font == RtfFont::Arial ? 1 : 0);
                // RTF sizes are in half points, so a 10 pt object must read 20.
                EXPECT_EQ(cell->halfPoints, object.style.points * 2);
            }
            if (object.style.shading) {
                // Shading is an index into the colour table, and 0 means none. A shaded cell
                // therefore needs an index between 1 and the table's last entry before its colour
                // is read.
                ASSERT_GT(cell->shading, 0);
                ASSERT_LT(cell->shading, doc.colours.size());
                EXPECT_EQ(doc.colours.at(cell->shading).red, object.style.shading->red);
                EXPECT_EQ(doc.colours.at(cell->shading).green, object.style.shading->green);
                EXPECT_EQ(doc.colours.at(cell->shading).blue, object.style.shading->blue);
            } else {
                EXPECT_EQ(cell->shading, 0);
            }

            // Its height, over the rows it spans as one merged cell.
            int height = doc.rows.at(rowIndex).height;
            // A merged object starts with a "first" cell. Each following row adds its height while
            // it holds a "continued" cell with the same edges, and the first row without one ends
            // the span.
            if (cell->merge == QStringLiteral("first")) {
                for (qsizetype i = rowIndex + 1; i < doc.rows.size(); ++i) {
                    const auto& cells = doc.rows.at(i).cells;
                    const auto part = std::find_if(cells.begin(), cells.end(), [&](const RtfCellView& c) {
                        return c.left == left && c.right == right && c.merge == QStringLiteral("continued");
                    });
                    if (part == cells.end())
                        break;
                    EXPECT_EQ(part->borders, cell->borders) << "every part keeps the frame";
                    height += doc.rows.at(i).height;
                }
            }
            // Compared with the difference of two converted bounds rather than tw(g.h), so
            // rounding agrees with the writer. The object's bottom edge must land exactly where
            // the layout puts it.
            EXPECT_EQ(height, tw(bandTop + g.y + g.h) - top);
        }
        bandTop += band.height;
    }
    // No extra or missing rows after the last band: the document is exactly as tall as the printed
    // bands.
    EXPECT_EQ(doc.totalHeight(), tw(bandTop));
}

// The main window's record and results statements opened as the start-up load opens them.
class DatabaseReport : public testing::Test
{
protected:
    // An ASSERT failing here ends the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(file.isValid());
        // The results statement takes the object name from load's current row, so load must be
        // open and on a row before it is bound.
        load.open();
        ASSERT_FALSE(load.eof());
        recordStatement.open();
        resultsStatement.setText(QStringLiteral("nam"), load.fieldText(QStringLiteral("obj_name")));
        // Ordinary pollutants always; background (1) and specific (2) substances when the record counts them.
        resultsStatement.setInteger(QStringLiteral("ph"), 0);
        // A phonov_uchet of 1 gives ph1 the value 1, anything else 0. A spec_uchet of 1 gives ph2
        // the value 2, otherwise 0.
        resultsStatement.setInteger(QStringLiteral("ph1"),
                                    load.fieldInteger(QStringLiteral("phonov_uchet")) == 1 ? 1 : 0);
        resultsStatement.setInteger(QStringLiteral("ph2"),
                                    load.fieldInteger(QStringLiteral("spec_uchet")) == 1 ? 2 : 0);
        resultsStatement.open();
    }

    // Members are built in declaration order: the file before the database that uses its path, the
    // database before the statements, and the statements before the row views that read them.
    drenolit::test::TestDatabase file;
    Database db{test::settingsFor(file.path())};
    Statement load{db, StatementId::MainLoad};
    Statement recordStatement{db, StatementId::MainRecordForReport};
    Statement resultsStatement{db, StatementId::MainResults};
    StatementRows record{recordStatement};
    StatementRows results{resultsStatement};
};

// Parameter: the template kind and whether the period objects are shown.
class TemplateOnDatabase : public DatabaseReport, public testing::WithParamInterface<std::tuple<TemplateKind, bool>>
{
};

TEST_P(TemplateOnDatabase, PrintsEveryObjectAtItsPlace)
{
    const auto [kind, periodShown] = GetParam();
    // More than one row is needed so the table bands repeat and each copy's row is checked against
    // its own data.
    ASSERT_GT(results.rowCount(), 1) << "the delivered calculation should have results";
    const ReportTemplate& report = reportTemplate(kind);
    const RtfDocument doc = test::readRtf(renderReport(report, record, results, periodShown));
    ASSERT_TRUE(doc.balanced);
    // The paper height setting must be 3000 mm in twips, a check separate from the band layout.
    EXPECT_EQ(doc.settings.value(QStringLiteral("paperh")), tw(3000));
    expectLayout(report, doc, record, results, periodShown);
}

INSTANTIATE_TEST_SUITE_P(BothTemplates, TemplateOnDatabase,
                         testing::Combine(testing::Values(TemplateKind::Full, TemplateKind::ManualVolumes),
                                          testing::Bool()),
                         [](const auto& info) {
                             // Names the four instances by template and period state, e.g.
                             // frxReport2PeriodHidden.
                             return std::string(std::get<0>(info.param) == TemplateKind::Full ? "frxReport1"
                                                                                              : "frxReport2") +
                                    (std::get<1>(info.param) ? "PeriodShown" : "PeriodHidden");
                         });

TEST_F(DatabaseReport, ThePageIsAsLongAsTheBands)
{
    const int n = results.rowCount();
    const RtfDocument full = test::readRtf(renderReport(reportTemplate(TemplateKind::Full), record, results, true));
    // The fixed bands 11 + 7 + 5 + 57 and the runoff headings 81 + 84 + 69 + 42 come to 356 mm.
    // Four tables of 5 mm rows are added, so with n = 2 the page is 396 mm.
    EXPECT_EQ(full.totalHeight(), tw(11 + 7 + 5 + 57 + 81 + 84 + 69 + 42 + 4 * 5 * n));
    const RtfDocument manual =
        test::readRtf(renderReport(reportTemplate(TemplateKind::ManualVolumes), record, results, false));
    // In the manual template, 47 mm of fixed bands and 174 mm of headings give 221 + 20n mm. It is
    // rendered with the period hidden, which must not change the height.
    EXPECT_EQ(manual.totalHeight(), tw(11 + 5 + 6 + 25 + 41 + 46 + 45 + 42 + 4 * 5 * n));
}

TEST_F(DatabaseReport, WithoutResultsTheRunoffSectionsDisappear)
{
    // The statement is closed before its parameter is rebound and then reopened, so the new value
    // takes effect.
    resultsStatement.close();
    resultsStatement.setText(QStringLiteral("nam"), QStringLiteral("нет такого предприятия"));
    resultsStatement.open();
    // An object name that matches nothing gives an empty result, which is the case under test.
    ASSERT_EQ(results.rowCount(), 0);
    for (const TemplateKind kind : {TemplateKind::Full, TemplateKind::ManualVolumes}) {
        const ReportTemplate& report = reportTemplate(kind);
        const RtfDocument doc = test::readRtf(renderReport(report, record, results, true));
        SCOPED_TRACE(report.name.toStdString());
        // With no rows, the layout check covers only the four bands printed once, and the total
        // height must equal their sum.
        expectLayout(report, doc, record, results, true);
        const QStringList texts = doc.cellTexts();
        // The source heading stays, while every runoff heading and the mass column heading are
        // gone.
        EXPECT_TRUE(texts.contains(QStringLiteral("Исходные данные")));
        for (const QString& heading : {QStringLiteral("Расчет дождевого стока"), QStringLiteral("Расчет талого стока"),
                                       QStringLiteral("Расчет стока поливомоечных вод"),
                                       QStringLiteral("Расчет общего стока"), QStringLiteral("Масса, т")})
            EXPECT_FALSE(texts.contains(heading)) << heading.toStdString();
    }
}

// Latin and Cyrillic letters that look alike, spelled here by code point where they mix.
TEST_F(DatabaseReport, LookAlikeLettersAreAsPrinted)
{
    struct Case
    {
        TemplateKind kind;
        QString text;
    };
    const Case cases[] = {
        {TemplateKind::Full, QStringLiteral("2,5 * H\u0434 * Kq * \u041A\u0438\u043D * S * (1 - r/100%)")},
        {TemplateKind::Full, QStringLiteral("(H\u0442 * K\u0442 * \u041A\u043F * S - m) * (1 - r/100%)")},
        {TemplateKind::Full, QStringLiteral("10 * q * N * 0,5 * S\u043F * (1 - r/100%)")},
        {TemplateKind::Full, QStringLiteral("Слой осадков за теплый период \u041D\u0434, мм")},
        {TemplateKind::Full, QStringLiteral("Слой осадков за холодный период  \u041D\u0442, мм")},
        {TemplateKind::Full, QStringLiteral("Масса вывезенного снега  m, т")},
        {TemplateKind::Full, QStringLiteral("Общая площадь водонепроницаемых покрытий S\u0432, га")},
        {TemplateKind::Full, QStringLiteral("Коэффициент, учитывающий объем стока дождевых вод в зависимости от "
                                            "интенсивности дождя Kq")},
        {TemplateKind::Full, QStringLiteral("Объем стока дождевых вод V\u0434, м3")},
        {TemplateKind::Full, QStringLiteral("V\u0442 * \u0421\u0442")},
        {TemplateKind::Full, QStringLiteral("Концентрация\n\u0421\u0434, мг/л")},
        {TemplateKind::ManualVolumes, QStringLiteral("Концентрация \u0421\u0434, мг/л")},
        {TemplateKind::ManualVolumes, QStringLiteral("V\u043F * \u0421\u043F")},
        {TemplateKind::ManualVolumes, QStringLiteral("Масса сброса вещества в поливомоечном стоке m определяется")},
    };
    // Each case renders its template anew and looks for the exact cell text, line breaks and
    // double spaces included.
    for (const Case& c : cases) {
        const QStringList texts =
            test::readRtf(renderReport(reportTemplate(c.kind), record, results, true)).cellTexts();
        EXPECT_TRUE(texts.contains(c.text)) << c.text.toStdString();
    }
}

// The layout gives every object cells of its own: objects of a band must not overlap, and must
// stay inside their band.
TEST(ReportTemplates, ObjectsOfABandNeitherOverlapNorLeaveIt)
{
    for (const TemplateKind kind : {TemplateKind::Full, TemplateKind::ManualVolumes}) {
        const ReportTemplate& report = reportTemplate(kind);
        for (const Band& band : report.bands) {
            // Each pair of objects in a band is compared once: i against every later j.
            for (qsizetype i = 0; i < band.objects.size(); ++i) {
                const Geometry& a = band.objects.at(i).geometry;
                SCOPED_TRACE(report.name.toStdString() + ": " + band.objects.at(i).content.toStdString());
                EXPECT_GE(a.y, 0);
                // The 1e-9 slack lets sums of fractional mm reach the band height despite
                // floating-point error.
                EXPECT_LE(a.y + a.h, band.height + 1e-9);
                for (qsizetype j = i + 1; j < band.objects.size(); ++j) {
                    const Geometry& b = band.objects.at(j).geometry;
                    // Two boxes are apart when one lies wholly left of, right of, above or below
                    // the other. Touching edges count as apart.
                    const bool apart = a.x + a.w <= b.x + 1e-9 || b.x + b.w <= a.x + 1e-9 || a.y + a.h <= b.y + 1e-9 ||
                                       b.y + b.h <= a.y + 1e-9;
                    EXPECT_TRUE(apart) << "overlaps " << band.objects.at(j).content.toStdString();
                }
            }
        }
    }
}

// The period objects are addressed per template: the same names stand for other objects in the
// other template, which stay.
TEST(ReportPeriod, HidingLeavesTheOtherTemplatesNamesakesInPlace)
{
    // One results row, so the table bands print and every results field the template reads exists.
    const TableRows results({QStringLiteral("subs_code"), QStringLiteral("NAME"), QStringLiteral("TEMP_CONC_D"),
                             QStringLiteral("temp_conc_t"), QStringLiteral("temp_conc_p"), QStringLiteral("d_massa"),
                             QStringLiteral("t_massa"), QStringLiteral("p_massa"), QStringLiteral("massa"),
                             QStringLiteral("PDS")},
                            {{101, QStringLiteral("Цинк"), 1.0, 2.0, 3.0, 0.1, 0.2, 0.3, 0.6, 0.6}});
    struct Case
    {
        TemplateKind kind;
        QString stays;
    };
    const Case cases[] = {{TemplateKind::Full, QStringLiteral("Общая площадь территории S, га")},
                          {TemplateKind::ManualVolumes, QStringLiteral("ПДС, т")}};
    for (const Case& c : cases) {
        // Only the fields the template prints are asked for; a missing one would throw.
        const ReportTemplate& report = reportTemplate(c.kind);
        // Record values are 2 for quarter and 2011 for every other record field the template
        // prints.
        QStringList recordFields;
        QVariantList recordValues;
        for (const Band& band : report.bands) {
            for (const TemplateObject& o : band.objects) {
                if (o.kind == TemplateObject::Kind::Field && o.dataset == Dataset::Record &&
                    !recordFields.contains(o.content)) {
                    recordFields.append(o.content);
                    recordValues.append(o.content == QStringLiteral("quarter") ? QVariant(2) : QVariant(2011));
                }
            }
        }
        const TableRows fullRecord(recordFields, {recordValues});
        const QStringList shown = test::readRtf(renderReport(report, fullRecord, results, true)).cellTexts();
        const QStringList hidden = test::readRtf(renderReport(report, fullRecord, results, false)).cellTexts();
        SCOPED_TRACE(report.name.toStdString());
        EXPECT_TRUE(shown.contains(QStringLiteral("квартал")));
        EXPECT_TRUE(shown.contains(QStringLiteral("года")));
        EXPECT_FALSE(hidden.contains(QStringLiteral("квартал")));
        EXPECT_FALSE(hidden.contains(QStringLiteral("года")));
        // The period line's lead-in text, with its line break, must be gone as well.
        EXPECT_FALSE(hidden.contains(QStringLiteral("за\n ")));
        // The object that shares a period name in the other template still prints here.
        EXPECT_TRUE(hidden.contains(c.stays));
        // Each count may drop by exactly one cell: only the quarter field and only the year field
        // vanish, not any other record field that also prints 2011.
        EXPECT_EQ(shown.count(QStringLiteral("2")) - hidden.count(QStringLiteral("2")), 1) << "the quarter";
        EXPECT_EQ(shown.count(QStringLiteral("2011")) - hidden.count(QStringLiteral("2011")), 1) << "the year";
    }
}

struct FieldCase
{
    // Suffix of the test's name.
    const char* label;
    QVariant value;
    QString text;
};

class ReportFieldText : public testing::TestWithParam<FieldCase>
{
};

// A field prints its general number text, an integer its digits, NULL nothing above its line.
TEST_P(ReportFieldText, IsTheValuesDisplayText)
{
    // Only Vd carries the parameter value; every other record field the template prints is NULL.
    const ReportTemplate& report = reportTemplate(TemplateKind::ManualVolumes);
    QStringList fields;
    QVariantList values;
    for (const QString& f :
         {QStringLiteral("obj_type"), QStringLiteral("obj_name"), QStringLiteral("quarter"), QStringLiteral("QYear"),
          QStringLiteral("Vt"), QStringLiteral("Vp"), QStringLiteral("V")}) {
        fields.append(f);
        values.append(QVariant());
    }
    fields.append(QStringLiteral("Vd"));
    values.append(GetParam().value);
    const TableRows record(fields, {values});
    // One results row, so every results field of the template is present.
    const TableRows withResults({QStringLiteral("subs_code"), QStringLiteral("NAME"), QStringLiteral("temp_conc_d"),
                                 QStringLiteral("temp_conc_t"), QStringLiteral("temp_conc_p"),
                                 QStringLiteral("d_massa"), QStringLiteral("t_massa"), QStringLiteral("p_massa"),
                                 QStringLiteral("massa"), QStringLiteral("PDS")},
                                {{1, QStringLiteral("Медь"), 1, 1, 1, 1, 1, 1, 1, 1}});
    const RtfDocument doc = test::readRtf(renderReport(report, record, withResults, true));
    // Vd at 65, 8, 49 x 5 in the rain heading, below title, period line, source heading and record.
    int row = -1;
    // Vd's box in twips: its top is the 11 + 5 + 6 + 25 mm of bands above plus its own y of 8,
    // giving 55 mm; its left is 65 mm and its right 65 + 49 = 114 mm.
    const RtfCellView* vd = cellAt(doc, tw(11 + 5 + 6 + 25 + 8), tw(65), tw(114), &row);
    ASSERT_NE(vd, nullptr);
    EXPECT_EQ(vd->text.toStdString(), GetParam().text.toStdString());
    // The underline frame is kept even when the value is NULL and the text is empty.
    EXPECT_EQ(vd->borders, QStringLiteral("b"));
}

// The decimal separator is a comma, a whole-valued double loses its fraction, 3e-5 prints in
// exponent form, and NULL prints nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ReportFieldText,
                         testing::Values(FieldCase{"tenth", 0.1, QStringLiteral("0,1")},
                                         FieldCase{"wholeFloat", 12.0, QStringLiteral("12")},
                                         FieldCase{"integer", 41071, QStringLiteral("41071")},
                                         FieldCase{"small", 3e-5, QStringLiteral("3E-5")},
                                         FieldCase{"null", QVariant(), QString()}),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.label); });

// Passing the results as the record leaves the template's record fields absent, so rendering must
// throw Error.
TEST_F(DatabaseReport, AFieldMissingFromItsSourceIsAnError)
{
    // The results bound in place of the record: the record's fields are not there.
    EXPECT_THROW(renderReport(reportTemplate(TemplateKind::Full), results, results, true), Error);
}

TEST_F(DatabaseReport, AFailedWriteIsReported)
{
    // The device must report its failure as a thrown Error.
    test::FailingDevice device(4096);
    EXPECT_THROW(writeReport(&device, reportTemplate(TemplateKind::Full), record, results, true), Error);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A working device must receive exactly the bytes renderReport returns.
    writeReport(&buffer, reportTemplate(TemplateKind::Full), record, results, true);
    EXPECT_EQ(buffer.data(), renderReport(reportTemplate(TemplateKind::Full), record, results, true));
}

TEST(ReportChoice, HandTypedVolumesTakeTheManualTemplate)
{
    // Only hand-typed volumes select the manual template.
    EXPECT_EQ(templateFor(false), TemplateKind::Full);
    EXPECT_EQ(templateFor(true), TemplateKind::ManualVolumes);
}

} // namespace
