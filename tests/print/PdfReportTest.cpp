// The A4 report written as PDF and read back with pdftotext: A4 pages numbered "Стр. N из M",
// every number of the grid in the text, column heads on every page a table runs over, a heading
// kept with its first rows, long names wrapped, nothing outside the margins, the signature block
// from the settings; a failed write reported; the settings file kept around the [Report] section.

#include "LargeCalculation.h"
#include "PdfText.h"
#include "print/ReportDocument.h"
#include "print/ReportSettings.h"
#include "print/SummaryDocument.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "summary/Summary.h"
#include "summary/SummaryViews.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QHash>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace drenolit;
using drenolit::test::PdfPage;
using drenolit::test::PdfWord;

namespace {

// 72 points per inch over 25.4 mm gives about 2.835 points per mm, so an A4 page is about 595.3 by
// 841.9 points.
constexpr double pointsPerMm = 72 / 25.4;
constexpr double a4Width = 210 * pointsPerMm;
constexpr double a4Height = 297 * pointsPerMm;
// Half a point of slack is allowed for page sizes, margins and box overlaps.
constexpr double tolerance = 0.5; // points

// A set of whitespace-separated words. A number then counts as printed only when it stands as a
// whole word: "0,2" does not match inside "10,25".
QSet<QString> tokens(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList list = text.split(blanks, Qt::SkipEmptyParts);
    return {list.begin(), list.end()};
}

// True only for 9001 through 9000 + largeKindPollutants (9001 to 9120), the codes
// largeCalculationSql gives. A word such as 9000 or 9121 is rejected.
bool isCode(const QString& word)
{
    bool ok = false;
    const int n = word.toInt(&ok);
    return ok && n > 9000 && n <= 9000 + test::largeKindPollutants;
}

} // namespace

class PdfReportTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void layout_data();
    void layout();
    void headsRepeatAndHeadingsKeepTheirRows();
    void longNamesWrap();
    void glyphsStayInTheirCells_data();
    void glyphsStayInTheirCells();
    void signatureBlock_data();
    void signatureBlock();
    void summaryNumbersOnTheirRows();
    void failedWriteLeavesNoFile();
    void settingsKeepTheRestOfTheFile();

private:
    // Writes a numbered PDF into m_dir and returns its pages as read back.
    QList<PdfPage> render(const reports::ShownCalculation& shown, const print::ReportSettings& signature = {});

    std::unique_ptr<test::TestDatabase> m_stored;
    std::unique_ptr<test::TestDatabase> m_large;
    std::unique_ptr<test::OpenedCalculation> m_storedCalculation;
    std::unique_ptr<test::OpenedCalculation> m_largeCalculation;
    QTemporaryDir m_dir;
    // Counts the files written, so that each rendered file gets a new name.
    int m_files = 0;
};

// Each fixture statement must return an empty string. Both calculations are opened only after the
// fixture has run, so the large one sees all 120 pollutants.
void PdfReportTest::initTestCase()
{
    // To look at the files: DRENOLIT_KEEP_OUTPUT=1 keeps them and names their folder.
    if (qEnvironmentVariableIsSet("DRENOLIT_KEEP_OUTPUT")) {
        m_dir.setAutoRemove(false);
        qInfo("output kept in %s", qPrintable(m_dir.path()));
    }
    m_stored = std::make_unique<test::TestDatabase>();
    m_large = std::make_unique<test::TestDatabase>();
    QVERIFY(m_stored->isValid() && m_large->isValid());
    for (const QString& sql : test::largeCalculationSql())
        QCOMPARE(m_large->exec(sql), QString());
    m_storedCalculation = std::make_unique<test::OpenedCalculation>(m_stored->path());
    m_largeCalculation = std::make_unique<test::OpenedCalculation>(m_large->path());
    QCOMPARE(m_largeCalculation->results.rowCount(), test::largeKindPollutants);
    QVERIFY(m_storedCalculation->results.rowCount() > 0);
}

QList<PdfPage> PdfReportTest::render(const reports::ShownCalculation& shown, const print::ReportSettings& signature)
{
    // The first call writes report1.pdf, the next report2.pdf, and so on. Earlier files stay in
    // m_dir.
    const QString path = m_dir.filePath(QStringLiteral("report%1.pdf").arg(++m_files));
    print::writeReportPdf(path, print::reportContent(shown, signature));
    return test::readPdf(path);
}

void PdfReportTest::layout_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("manualVolumes");
    QTest::addColumn<bool>("quarterly");
    QTest::newRow("stored calculation") << false << false << false;
    QTest::newRow("stored calculation, quarterly, volumes by hand") << false << true << true;
    QTest::newRow("120 pollutants") << true << false << false;
    QTest::newRow("120 pollutants, volumes by hand") << true << true << false;
}

// For every page, this checks the A4 size, the footer "Стр. i из n" with i counted from 1, and
// that every word lies inside the margins. It then checks that each non-empty cell of the grid
// appears somewhere as a whole word.
void PdfReportTest::layout()
{
    QFETCH(bool, large);
    QFETCH(bool, manualVolumes);
    QFETCH(bool, quarterly);
    const test::OpenedCalculation& c = large ? *m_largeCalculation : *m_storedCalculation;
    reports::ShownCalculation shown = c.shown();
    shown.manualVolumes = manualVolumes;
    shown.quarterly = quarterly;
    const QList<PdfPage> pages = render(shown);
    QVERIFY(!pages.isEmpty());
    if (large)
        QVERIFY(pages.size() >= 8);

    QSet<QString> words;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const PdfPage& page = pages.at(i);
        QVERIFY(qAbs(page.width - a4Width) < tolerance && qAbs(page.height - a4Height) < tolerance);
        const QString footer = QStringLiteral("Стр. %1 из %2").arg(i + 1).arg(pages.size());
        QVERIFY2(page.text.contains(footer), qPrintable(footer));
        // Margins: left 20, right 15, top 20, bottom 20 mm.
        const QRectF area(QPointF(20 * pointsPerMm - tolerance, 20 * pointsPerMm - tolerance),
                          QPointF(a4Width - 15 * pointsPerMm + tolerance, a4Height - 20 * pointsPerMm + tolerance));
        for (const PdfWord& word : page.words) {
            QVERIFY2(area.contains(word.box), qPrintable(QStringLiteral("«%1» on page %2 at %3,%4 - %5,%6")
                                                             .arg(word.text)
                                                             .arg(word.page)
                                                             .arg(word.box.left())
                                                             .arg(word.box.top())
                                                             .arg(word.box.right())
                                                             .arg(word.box.bottom())));
        }
        words.unite(tokens(page.text));
    }

    // Every number the grid shows is printed as it shows it.
    const reports::RowSource& rows = *shown.results;
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (const reports::ShownColumn& column : shown.columns) {
            // Names are skipped because they may wrap and split into several words.
            if (column.field == QStringLiteral("NAME"))
                continue;
            const QString text = rows.text(row, column.field);
            if (!text.isEmpty())
                QVERIFY2(words.contains(text), qPrintable(column.field + u' ' + text));
        }
    }
    if (quarterly)
        QVERIFY(pages.first().text.contains(QStringLiteral("квартал")));
}

// On each page, the first head word must stand above the first pollutant code. Every page after
// the first needs the enterprise's name within 30 points below the top margin. Every "Результаты"
// caption needs at least two codes below it on the same page.
void PdfReportTest::headsRepeatAndHeadingsKeepTheirRows()
{
    const QList<PdfPage> pages = render(m_largeCalculation->shown());
    const double bodyTop = 20 * pointsPerMm;
    int captions = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const PdfPage& page = pages.at(i);
        double firstCode = -1;
        double firstHead = -1;
        for (const PdfWord& w : page.words) {
            if (isCode(w.text) && firstCode < 0)
                firstCode = w.box.top();
            if (w.text == QStringLiteral("Наименование") && firstHead < 0)
                firstHead = w.box.top();
        }
        // The rows of a table on this page stand under a head row of their own.
        if (firstCode >= 0)
            QVERIFY2(firstHead >= 0 && firstHead < firstCode, qPrintable(QStringLiteral("page %1").arg(i + 1)));
        if (i > 0) {
            // The header line: the kind of enterprise above the body.
            bool header = false;
            for (const PdfWord& w : page.words)
                header = header || (w.text.startsWith(QStringLiteral("Проверочное")) && w.box.top() < bodyTop + 30);
            QVERIFY2(header, qPrintable(QStringLiteral("page %1").arg(i + 1)));
        }
        // A results caption has at least two of its rows under it on the same page.
        for (const PdfWord& w : page.words) {
            if (w.text != QStringLiteral("Результаты"))
                continue;
            ++captions;
            int below = 0;
            for (const PdfWord& other : page.words)
                below += isCode(other.text) && other.box.top() > w.box.top();
            QVERIFY2(below >= 2, qPrintable(QStringLiteral("page %1").arg(i + 1)));
        }
    }
    // The large report must show exactly four results captions over all its pages.
    QCOMPARE(captions, 4);
}

// For each word that equals the long name's first word, this finds the nearest word below it,
// starting with the end word. That word must lie less than 40 points lower and no more than a
// point to its left.
void PdfReportTest::longNamesWrap()
{
    const QList<PdfPage> pages = render(m_largeCalculation->shown());
    int wrapped = 0;
    for (const PdfPage& page : pages) {
        for (const PdfWord& start : page.words) {
            if (start.text != test::longNameStart())
                continue;
            // The name's last word is in the same column, on a lower line.
            const PdfWord* end = nullptr;
            for (const PdfWord& w : page.words) {
                if (w.text.startsWith(QStringLiteral("конец")) && w.box.top() > start.box.top() &&
                    w.box.top() < start.box.top() + 40 && w.box.left() >= start.box.left() - 1 &&
                    (!end || w.box.top() < end->box.top()))
                    end = &w;
            }
            QVERIFY2(end, qPrintable(QStringLiteral("page %1").arg(start.page)));
            // The end word must start at or below the first word's bottom, so it is on a separate
            // line and not overlapping it.
            QVERIFY(end->box.top() >= start.box.bottom() - tolerance);
            ++wrapped;
        }
    }
    // Twelve long names in each of the four tables.
    QCOMPARE(wrapped, 4 * test::largeKindPollutants / 10);
}

// The glyph boxes pdftotext reads back against the cells they belong in: a long kind of
// enterprise wraps inside its cell above the next line; a word wider than its cell breaks inside
// it; long signature values wrap whole; nothing overprints anything or leaves the margins, in
// portrait and when the print preview turns the page to landscape.
void PdfReportTest::glyphsStayInTheirCells_data()
{
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<print::ReportSettings>("signature");
    QTest::addColumn<bool>("landscape");
    // Each row gives the fixture statements, the signature values, the orientation and the kind of
    // enterprise expected in its cell.
    QTest::addColumn<QString>("kind"); // the kind of enterprise printed in its cell; empty: as stored

    // 115 characters in words; 80 letters without a break.
    const QString longKind = QStringLiteral("Предприятие по производству и ремонту подвижного состава "
                                            "железнодорожного транспорта с участками окраски и мойки");
    // One letter repeated 80 times, so the text has no place to break between words.
    const QString unbreakable = QString(80, QChar(u'Щ'));
    // A fixture statement that renames the enterprise of record 1.
    const auto kindIs = [](const QString& kind) {
        return QStringList{QStringLiteral("UPDATE temp SET obj_name = '%1' WHERE id = 1").arg(kind)};
    };
    const print::ReportSettings longSignature{
        QStringLiteral("Общество с ограниченной ответственностью «Научно-производственное объединение "
                       "Чистая вода Верхневолжья», г. Тверь"),
        QStringLiteral("Ведущий инженер-эколог отдела охраны окружающей среды"),
        QStringLiteral("Константинопольская-Преображенская Александра Сергеевна"), QStringLiteral("15.01.2025"), false};
    QTest::newRow("kind of 115 characters") << kindIs(longKind) << print::ReportSettings{} << false << longKind;
    QTest::newRow("kind of one 80-letter word")
        << kindIs(unbreakable) << print::ReportSettings{} << false << unbreakable;
    // Renames the pollutant with the smallest code among the record's enterprise's concentrations
    // that have phonov = 0.
    QTest::newRow("pollutant of one 80-letter word")
        << QStringList{QStringLiteral("UPDATE DirWater SET name = '%1' WHERE code1 = (SELECT MIN(subs_code) FROM "
                                      "substance s JOIN Concentration c ON c.subs_id = s.subs_id JOIN temp t ON "
                                      "t.obj_id = c.obj_id WHERE c.phonov = 0)")
                           .arg(QString(80, QChar(u'Ж')))}
        << print::ReportSettings{} << false << QString();
    QTest::newRow("long signature values") << QStringList{} << longSignature << false << QString();
    QTest::newRow("landscape, all of them") << kindIs(longKind) << longSignature << true << longKind;
}

void PdfReportTest::glyphsStayInTheirCells()
{
    QFETCH(QStringList, fixture);
    QFETCH(print::ReportSettings, signature);
    QFETCH(bool, landscape);
    QFETCH(QString, kind);

    // Each row gets its own database, so its fixture updates leave the shared databases untouched.
    test::TestDatabase db;
    QVERIFY(db.isValid());
    for (const QString& sql : fixture)
        QCOMPARE(db.exec(sql), QString());
    const test::OpenedCalculation calculation(db.path());
    const reports::ShownCalculation shown = calculation.shown();
    const print::ReportContent content = print::reportContent(shown, signature);
    const QString path = m_dir.filePath(QStringLiteral("cells%1.pdf").arg(++m_files));
    {
        // The print preview's printer, turned as its "Landscape" turns it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QVERIFY(print::paintReport(printer, content) > 0);
    }
    const QList<PdfPage> pages = test::readPdf(path);
    QVERIFY(!pages.isEmpty());

    // In landscape the page's width and height swap.
    const double width = landscape ? a4Height : a4Width;
    const double height = landscape ? a4Width : a4Height;
    const QRectF area(QPointF(20 * pointsPerMm - tolerance, 20 * pointsPerMm - tolerance),
                      QPointF(width - 15 * pointsPerMm + tolerance, height - 20 * pointsPerMm + tolerance));
    const auto where = [](const PdfWord& w) {
        return QStringLiteral("«%1» on page %2 at %3,%4 - %5,%6")
            .arg(w.text)
            .arg(w.page)
            .arg(w.box.left())
            .arg(w.box.top())
            .arg(w.box.right())
            .arg(w.box.bottom());
    };
    QString allText;
    for (const PdfPage& page : pages) {
        QVERIFY(qAbs(page.width - width) < tolerance && qAbs(page.height - height) < tolerance);
        // Every pair of words on a page is compared. Two boxes overprint only when their
        // intersection is at least half a point both wide and high.
        for (qsizetype i = 0; i < page.words.size(); ++i) {
            const PdfWord& a = page.words.at(i);
            QVERIFY2(area.contains(a.box), qPrintable(where(a)));
            for (qsizetype j = i + 1; j < page.words.size(); ++j) {
                const PdfWord& b = page.words.at(j);
                const QRectF both = a.box.intersected(b.box);
                QVERIFY2(both.width() < tolerance || both.height() < tolerance,
                         qPrintable(where(a) + QStringLiteral(" overprints ") + where(b)));
            }
        }
        allText += page.text;
    }
    // Strips all whitespace, so that wrapped text can be compared letter by letter.
    const auto letters = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); };
    // Nothing is cut: every letter of the long values is printed on the last page (lines of fields
    // side by side interleave in the text, so letters are counted).
    const QString lastPage = letters(pages.last().text);
    // For each letter of each signature value, the last page must hold at least as many copies as
    // the value does. Empty values add no checks.
    for (const QString& value : {signature.organisation, signature.position, signature.executor}) {
        for (QChar c : letters(value))
            QVERIFY2(lastPage.count(c) >= letters(value).count(c), qPrintable(value + u' ' + c));
    }
    // The unbreakable pollutant's pieces add up to whole names, one in each table.
    qsizetype pieces = 0;
    // Sums the lengths of the words made only of that letter. A name broken into 50 and 30 letters
    // adds 80, so the total must be a multiple of 80. It is non-zero only when the fixture
    // contains that letter.
    static const QRegularExpression onlyZhe(QStringLiteral("^Ж+$"));
    for (const PdfPage& page : pages) {
        for (const PdfWord& w : page.words)
            pieces += onlyZhe.match(w.text).hasMatch() ? w.text.size() : 0;
    }
    QCOMPARE(pieces % 80, 0);
    QCOMPARE(pieces > 0, fixture.join(u' ').contains(u'Ж'));
    // Rows that keep the stored kind stop here.
    if (kind.isEmpty())
        return;

    // The kind's cell, as wide as the template's field stretched to the line; everything of it
    // above the line under it.
    const PdfPage& first = pages.first();
    double cellLeft = 0;
    double cellRight = 0;
    for (const reports::Band& band : reports::reportTemplate(reports::TemplateKind::Full).bands) {
        for (const reports::TemplateObject& o : band.objects) {
            if (o.kind == reports::TemplateObject::Kind::Field && o.content == QStringLiteral("obj_name")) {
                // The template's 160 mm of width is stretched to the page less its 35 mm of side
                // margins. Portrait gives 175/160 = 1.09375 and landscape gives 262/160 = 1.6375.
                // The field's x and width are scaled by this, offset by the 20 mm left margin, and
                // converted to points.
                const double stretch = (width / pointsPerMm - 35) / 160;
                cellLeft = (20 + o.geometry.x * stretch) * pointsPerMm;
                cellRight = (20 + (o.geometry.x + o.geometry.w) * stretch) * pointsPerMm;
            }
        }
    }
    QVERIFY(cellRight > cellLeft);
    // The top of the first "Общая" on the first page marks the line under the kind's cell.
    double nextLine = -1;
    for (const PdfWord& w : first.words) {
        if (w.text == QStringLiteral("Общая") && nextLine < 0)
            nextLine = w.box.top();
    }
    QVERIFY(nextLine > 0);
    const auto inCell = [&](const PdfWord& w) {
        return w.box.top() < nextLine && w.box.left() >= cellLeft - tolerance;
    };
    // The highest word in the cell that begins the kind's letters gives the kind's first line.
    // Words above it are ignored.
    double kindTop = nextLine;
    for (const PdfWord& w : first.words) {
        if (inCell(w) && letters(kind).startsWith(w.text))
            kindTop = std::min(kindTop, w.box.top());
    }
    QString printed;
    for (const PdfWord& w : first.words) {
        if (!inCell(w) || w.box.top() < kindTop - tolerance)
            continue;
        // Only words taken from the kind are checked. Each must end inside the cell's right edge
        // and above the next line.
        if (!kind.contains(w.text))
            continue;
        QVERIFY2(w.box.right() <= cellRight + tolerance, qPrintable(where(w)));
        QVERIFY2(w.box.bottom() <= nextLine + tolerance, qPrintable(where(w)));
        printed += w.text;
    }
    // The kept words, joined without spaces, must equal the kind without its whitespace, so
    // nothing is cut, repeated or reordered.
    QCOMPARE(printed, letters(kind));
}

void PdfReportTest::signatureBlock_data()
{
    QTest::addColumn<print::ReportSettings>("settings");
    QTest::newRow("filled in") << print::ReportSettings{
        QStringLiteral("ООО «Чистая вода», г. Тверь"), QStringLiteral("Инженер-эколог"),
        QStringLiteral("Петрова А. С."), QStringLiteral("15.01.2025"), false};
    QTest::newRow("unset") << print::ReportSettings{};
}

// The captions must always be on the last page. Values are looked up in the text with its
// whitespace collapsed, since a value may wrap over lines. With no organisation set, no
// organisation text may appear.
void PdfReportTest::signatureBlock()
{
    QFETCH(print::ReportSettings, settings);
    const QList<PdfPage> pages = render(m_storedCalculation->shown(), settings);
    const QString last = pages.last().text;
    for (const QString& caption : {QStringLiteral("Организация"), QStringLiteral("Исполнитель"),
                                   QStringLiteral("(подпись)"), QStringLiteral("Дата")})
        QVERIFY2(last.contains(caption), qPrintable(caption));
    for (const QString& value : {settings.organisation, settings.position, settings.executor, settings.date}) {
        if (!value.isEmpty())
            QVERIFY2(last.simplified().contains(value), qPrintable(value));
    }
    if (settings.organisation.isEmpty())
        QVERIFY(!last.contains(QStringLiteral("ООО")));
}

// A summary large enough to have its table cells laid out ahead on helper threads, and painted
// a column at a time: every number read back on its own pollutant's rows, each exactly once.
void PdfReportTest::summaryNumbersOnTheirRows()
{
    // 14 entries of 60 pollutants each. Codes are padded to three digits, "001" to "060", and are
    // shared by all entries.
    constexpr int entries = 14;
    constexpr int pollutants = 60;
    QList<summary::Entry> list;
    for (int e = 0; e < entries; ++e) {
        summary::Entry entry;
        entry.label = QStringLiteral("Площадка %1").arg(e + 1);
        entry.kind = QStringLiteral("Нефтебаза");
        entry.volumes = {QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("1,5"), QStringLiteral("121,5")};
        for (int p = 0; p < pollutants; ++p) {
            QStringList row(static_cast<int>(reports::resultFields().size()));
            row[0] = QStringLiteral("%1").arg(p + 1, 3, 10, QChar(u'0'));
            row[1] = QStringLiteral("Вещество");
            for (int f = 5; f <= 8; ++f)
                row[f] = number::generalText(number::roundTo((p + 1) * 0.0137 * (e + f) + f * 0.00011, 4));
            row[15] = row[5];
            entry.results << row;
        }
        list << entry;
    }
    const summary::Table table = summary::compute(list);
    const QString path = m_dir.filePath(QStringLiteral("summary%1.pdf").arg(++m_files));
    print::writeSummaryPdf(path, table, {});
    const QList<PdfPage> pages = test::readPdf(path);
    QVERIFY(!pages.isEmpty());

    // What each pollutant's rows should hold, all tables of all masses together.
    QHash<QString, QStringList> expected;
    const QList<summary::View> views = summary::views(table);
    // Only the views before volumesView are used. Each row adds its non-empty cells from
    // firstNumber on under its code.
    for (int v = 0; v < summary::volumesView; ++v) {
        for (const QStringList& row : views[v].rows) {
            for (const QString& cell : row.mid(summary::View::firstNumber)) {
                if (!cell.isEmpty())
                    expected[row[0]] << cell;
            }
        }
    }
    // The 60 codes must give 60 distinct keys.
    QCOMPARE(expected.size(), pollutants);

    // A row: the words level with a code at the left of the line.
    QHash<QString, QStringList> printed;
    for (const PdfPage& page : pages) {
        for (const PdfWord& code : page.words) {
            // A code word starts a row only when its left edge is within 30 mm of the page's edge.
            // The same digits elsewhere on a line are skipped.
            if (!expected.contains(code.text) || code.box.left() > 30 * pointsPerMm)
                continue;
            for (const PdfWord& w : page.words) {
                // A word belongs to the code's row when their vertical centres are less than 2
                // points apart. The repeated name word is left out.
                if (&w != &code && w.text != QStringLiteral("Вещество") &&
                    qAbs(w.box.center().y() - code.box.center().y()) < 2)
                    printed[code.text] << w.text;
            }
        }
    }
    // Both lists are sorted before comparing, so order does not matter. A number printed twice, or
    // printed on another row, makes the lists differ.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QStringList want = it.value();
        QStringList got = printed.value(it.key());
        want.sort();
        got.sort();
        QCOMPARE(got, want);
    }
}

// The path points into a folder that does not exist. The write must throw an Error whose text
// names the path, and no file may be left behind.
void PdfReportTest::failedWriteLeavesNoFile()
{
    const QString path = m_dir.filePath(QStringLiteral("нет такой папки/Отчет дренолит.pdf"));
    try {
        print::writeReportPdf(path, print::reportContent(m_storedCalculation->shown(), {}));
        QFAIL("no error");
    } catch (const Error& e) {
        QVERIFY2(e.text().contains(path), qPrintable(e.text()));
    }
    QVERIFY(!QFile::exists(path));
}

// The file has a comment and sections around [Report]. Saving must rewrite only that section: the
// text before and after stays as it was, and [Report] occurs exactly once. Values with quotes,
// commas and a semicolon must load back equal.
void PdfReportTest::settingsKeepTheRestOfTheFile()
{
    const QString path = m_dir.filePath(QStringLiteral("drenolit.ini"));
    const QByteArray before = "; comment kept\n[Database]\nDatabase=BASE.FDB\n\n[Report]\nOrganisation=old\n\n"
                              "[About]\nSupportSite=https://example.org\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();

    const print::ReportSettings settings{QStringLiteral("ООО \"Вода\", цех; №2"), QStringLiteral("Инженер"),
                                         QStringLiteral("Иванов И. И."), QString(), true};
    settings.save(path);
    QCOMPARE(print::ReportSettings::load(path), settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString after = QString::fromUtf8(file.readAll());
    file.close();
    QVERIFY(after.startsWith(QStringLiteral("; comment kept\n[Database]\nDatabase=BASE.FDB\n\n[Report]\n")));
    QVERIFY(after.endsWith(QStringLiteral("\n\n[About]\nSupportSite=https://example.org\n")));
    QCOMPARE(after.count(QStringLiteral("[Report]")), 1);

    // A file without the section gets it at the end; a missing file is created.
    const QString fresh = m_dir.filePath(QStringLiteral("fresh.ini"));
    settings.save(fresh);
    QCOMPARE(print::ReportSettings::load(fresh), settings);
    QCOMPARE(print::ReportSettings::load(m_dir.filePath(QStringLiteral("missing.ini"))), print::ReportSettings{});
}

QTEST_MAIN(PdfReportTest)
#include "PdfReportTest.moc"
