// Both report templates as users see them, quarterly and annual: LibreOffice turns each RTF into
// PDF, poppler gives the place of every word, and the places are compared with the layout of the
// paper form written out here by hand (band heights added up, object x and y, alignment), not
// taken from the program's template data, so a wrong coordinate in a template shows.

#include "TableRows.h"
#include "reports/Report.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <tuple>

using namespace drenolit;
using namespace drenolit::reports;
using drenolit::test::TableRows;

namespace {

// Page: left margin 30 mm, top margin 20 mm; text keeps 0.5 mm from the left and right edges of
// its object. LibreOffice and poppler agree with the layout within a few hundredths of a mm;
// a wrong coordinate is off by tenths at least.
constexpr double leftMargin = 30;
// Page positions are these margins plus the layout's x and y, so both layouts below are written
// relative to the text area.
constexpr double topMargin = 20;
// Left- and right-aligned text is expected this far inside its object's edge.
constexpr double padding = 0.5;
// Allowed gap in mm for every position check: wide enough for converter and extractor rounding,
// narrower than a wrong coordinate.
constexpr double tolerance = 0.5;

// One word of the pdftotext output, with its box converted from points to mm.
struct Word final
{
    QString text;
    double left = 0; // mm from the page's top left corner
    double top = 0;
    double right = 0;
    double bottom = 0;
};

enum class Align
{
    Left,
    Centre,
    Right
};

// One printed object: the words of its first line (as LibreOffice wraps it), its box (x from the left margin, y from
// the top margin, in mm), how its text is aligned and whether it is centred vertically.
struct Expected final
{
    // Matched word by word against one line of the PDF, so it holds only the part of the text that
    // lands on the object's first printed line.
    QString words;
    double x;
    double y;
    double w;
    double h;
    // Left is checked by the text's left edge, Centre by its midpoint, and Right by its right
    // edge.
    Align align = Align::Left;
    // When set, the vertical centre of the first line is checked instead of its top.
    bool middle = false;
    bool period = false; // shown only for a quarterly calculation
};

// Record columns in the same order as the values in record().
const QStringList recordFields{
    QStringLiteral("obj_type"), QStringLiteral("obj_name"), QStringLiteral("S"),       QStringLiteral("Spall"),
    QStringLiteral("Sp"),       QStringLiteral("vozvrat"),  QStringLiteral("Hd"),      QStringLiteral("Kq"),
    QStringLiteral("Kin"),      QStringLiteral("Ht"),       QStringLiteral("Kt"),      QStringLiteral("mtv"),
    QStringLiteral("q"),        QStringLiteral("Np"),       QStringLiteral("Vd"),      QStringLiteral("Vt"),
    QStringLiteral("Vp"),       QStringLiteral("V"),        QStringLiteral("quarter"), QStringLiteral("QYear")};
const QStringList resultFields{QStringLiteral("subs_code"),   QStringLiteral("NAME"),
                               QStringLiteral("TEMP_CONC_D"), QStringLiteral("temp_conc_t"),
                               QStringLiteral("temp_conc_p"), QStringLiteral("d_massa"),
                               QStringLiteral("t_massa"),     QStringLiteral("p_massa"),
                               QStringLiteral("massa"),       QStringLiteral("PDS")};

// Every value is passed as a string, so the printed text is the string itself and the expected
// words need no number formatting.
QVariantList strings(const QStringList& values)
{
    QVariantList out;
    for (const QString& v : values)
        out.append(v);
    return out;
}

// Built once on first use and shared by every render.
const TableRows& record()
{
    static const TableRows rows(
        recordFields, {strings({QStringLiteral("Селитебная"), QStringLiteral("Автобаза"), QStringLiteral("12,5"),
                                QStringLiteral("7,25"),       QStringLiteral("3,5"),      QStringLiteral("15"),
                                QStringLiteral("310"),        QStringLiteral("0,62"),     QStringLiteral("0,84"),
                                QStringLiteral("125"),        QStringLiteral("0,55"),     QStringLiteral("2,4"),
                                QStringLiteral("1,6"),        QStringLiteral("150"),      QStringLiteral("1234,5"),
                                QStringLiteral("567,8"),      QStringLiteral("89,1"),     QStringLiteral("1891,4"),
                                QStringLiteral("3"),          QStringLiteral("2024")})});
    return rows;
}

const TableRows& results()
{
    // Two results rows, so each runoff table prints two rows and table objects can be checked at
    // both offsets.
    static const TableRows rows(
        resultFields,
        {strings({QStringLiteral("001"), QStringLiteral("Взвешенные"), QStringLiteral("300"), QStringLiteral("2000"),
                  QStringLiteral("1000"), QStringLiteral("0,37"), QStringLiteral("1,13"), QStringLiteral("0,089"),
                  QStringLiteral("1,59"), QStringLiteral("0,95")}),
         strings({QStringLiteral("002"), QStringLiteral("Нефтепродукты"), QStringLiteral("12"), QStringLiteral("20"),
                  QStringLiteral("15"), QStringLiteral("0,0148"), QStringLiteral("0,0114"), QStringLiteral("0,0013"),
                  QStringLiteral("0,0275"), QStringLiteral("0,011")})});
    return rows;
}

// The full template with the record and two results rows. Bands from the top margin: title 11,
// period line 7, source data heading 5 and record 57, then each runoff heading followed by its
// two 5 mm table rows: rain 81, melt 84, washing 69, total 42.
QList<Expected> fullLayout()
{
    // Band tops in mm from the top margin, each the previous top plus its height: period 11,
    // source 11 + 7 = 18, record 18 + 5 = 23, rain 23 + 57 = 80.
    const double title = 0, period = 11, source = 18, rec = 23;
    // Each table starts after its heading band, and the next heading comes 10 mm later, after the
    // two 5 mm rows. So melt starts at 161 + 10 = 171.
    const double rain = 80, rainRows = rain + 81;
    const double melt = rainRows + 10, meltRows = melt + 84;
    const double wash = meltRows + 10, washRows = wash + 69;
    const double total = washRows + 10, totalRows = total + 42;
    // Each entry's y is its band's top plus its offset in that band. Entries with period = true
    // are the ones an annual report hides.
    return {
        {QStringLiteral("РАСЧЕТ МАССЫ НЕОРГАНИЗОВАННОГО СБРОСА"), 8, title, 144, 10, Align::Centre},
        {QStringLiteral("за"), 81, period, 6, 5, Align::Left, false, true},
        {QStringLiteral("3"), 87, period, 14, 5, Align::Centre, false, true},
        {QStringLiteral("квартал"), 104, period, 17, 5, Align::Left, false, true},
        {QStringLiteral("2024"), 123, period, 26, 5, Align::Centre, false, true},
        {QStringLiteral("года"), 149, period, 11, 5, Align::Right, false, true},
        {QStringLiteral("Исходные данные"), 0, source, 160, 5},
        {QStringLiteral("Тип территории"), 0, rec + 1, 33, 5},
        {QStringLiteral("Селитебная"), 33, rec + 1, 127, 5, Align::Centre},
        {QStringLiteral("Автобаза"), 33, rec + 7, 127, 5, Align::Centre},
        {QStringLiteral("12,5"), 64, rec + 13, 26, 5, Align::Centre},
        {QStringLiteral("7,25"), 101, rec + 20, 29, 7, Align::Centre},
        {QStringLiteral("Площадь"), 0, rec + 27, 76, 10},
        {QStringLiteral("3,5"), 76, rec + 32, 25, 5, Align::Centre},
        {QStringLiteral("15"), 104, rec + 38, 26, 6, Align::Centre},
        {QStringLiteral("Для"), 0, rec + 45, 160, 10, Align::Left, false, true},
        {QStringLiteral("Расчет дождевого стока"), 0, rain + 4, 160, 6},
        {QStringLiteral("310"), 74, rain + 11, 22, 6, Align::Centre},
        {QStringLiteral("0,62"), 97, rain + 22, 25, 5, Align::Centre},
        {QStringLiteral("0,84"), 122, rain + 34, 38, 5, Align::Centre},
        {QStringLiteral("2,5 * Hд * Kq * Кин * S * (1 - r/100%)"), 83, rain + 39, 77, 5, Align::Centre},
        {QStringLiteral("1234,5"), 83, rain + 45, 49, 5, Align::Centre, true},
        {QStringLiteral("Vд * Сд"), 109, rain + 51, 18, 5, Align::Centre},
        {QStringLiteral("Результаты"), 0, rain + 61, 149, 10},
        {QStringLiteral("Концентрация"), 88, rain + 72, 28, 9, Align::Centre},
        {QStringLiteral("001"), 0, rainRows, 22, 5, Align::Centre},
        {QStringLiteral("Взвешенные"), 22, rainRows, 66, 5},
        {QStringLiteral("300"), 88, rainRows, 28, 5, Align::Centre},
        {QStringLiteral("0,37"), 116, rainRows, 44, 5, Align::Centre},
        {QStringLiteral("Нефтепродукты"), 22, rainRows + 5, 66, 5},
        {QStringLiteral("0,0148"), 116, rainRows + 5, 44, 5, Align::Centre},
        {QStringLiteral("Расчет талого стока"), 0, melt + 10, 160, 6},
        {QStringLiteral("125"), 79, melt + 17, 24, 5, Align::Centre},
        {QStringLiteral("0,55"), 80, melt + 28, 24, 5, Align::Centre},
        {QStringLiteral("10"), 109, melt + 34, 13, 6, Align::Centre},
        {QStringLiteral("2,4"), 56, melt + 40, 29, 5, Align::Centre},
        {QStringLiteral("(Hт * Kт * Кп * S - m) * (1 - r/100%)"), 77, melt + 46, 83, 5, Align::Centre},
        {QStringLiteral("567,8"), 77, melt + 52, 42, 5, Align::Centre},
        {QStringLiteral("Vт * Ст"), 97, melt + 58, 16, 5, Align::Centre},
        {QStringLiteral("001"), 0, meltRows, 26, 5, Align::Centre},
        {QStringLiteral("Взвешенные"), 26, meltRows, 62, 5},
        {QStringLiteral("2000"), 88, meltRows, 28, 5, Align::Centre},
        {QStringLiteral("1,13"), 116, meltRows, 44, 5, Align::Centre},
        {QStringLiteral("Расчет стока поливомоечных вод"), 0, wash + 9, 160, 6},
        {QStringLiteral("1,6"), 84, wash + 16, 23, 6, Align::Centre},
        {QStringLiteral("150"), 74, wash + 23, 23, 6, Align::Centre},
        {QStringLiteral("10 * q * N * 0,5 * Sп * (1 - r/100%)"), 95.3, wash + 30, 65, 4.8, Align::Centre},
        {QStringLiteral("Объем"), 0.3, wash + 36.6, 81, 5},
        {QStringLiteral("89,1"), 81.5, wash + 36.6, 30, 5, Align::Centre},
        {QStringLiteral("Vп * Сп"), 113, wash + 43.3, 16, 5, Align::Centre},
        {QStringLiteral("0,089"), 116, washRows, 44, 5, Align::Centre},
        {QStringLiteral("0,0013"), 116, washRows + 5, 44, 5, Align::Centre},
        {QStringLiteral("Расчет общего стока"), 0, total + 9, 160, 6},
        {QStringLiteral("1891,4"), 48, total + 16, 32, 5, Align::Centre},
        {QStringLiteral("ПДС, т"), 122, total + 33, 38, 9, Align::Centre},
        {QStringLiteral("Взвешенные"), 26, totalRows, 57, 5},
        {QStringLiteral("1,59"), 83, totalRows, 39, 5, Align::Centre},
        {QStringLiteral("0,95"), 122, totalRows, 38, 5, Align::Centre},
        {QStringLiteral("0,011"), 122, totalRows + 5, 38, 5, Align::Centre},
    };
}

// The manual-volumes template: title 11, period line 5, source data heading 6 and record 25, rain
// 41, melt 46, washing 45, total 42, each runoff heading followed by its two table rows.
QList<Expected> manualLayout()
{
    // Same sums for the manual template: source 11 + 5 = 16, record 16 + 6 = 22, rain 22 + 25 =
    // 47, and rain rows 47 + 41 = 88.
    const double title = 0, period = 11, source = 16, rec = 22;
    const double rain = 47, rainRows = rain + 41;
    const double melt = rainRows + 10, meltRows = melt + 46;
    const double wash = meltRows + 10, washRows = wash + 45;
    const double total = washRows + 10, totalRows = total + 42;
    return {
        {QStringLiteral("РАСЧЕТ МАССЫ НЕОРГАНИЗОВАННОГО СБРОСА"), 8, title, 144, 10, Align::Centre},
        {QStringLiteral("за"), 81, period, 6, 5, Align::Left, false, true},
        {QStringLiteral("3"), 87, period, 14, 5, Align::Centre, false, true},
        {QStringLiteral("квартал"), 104, period, 17, 5, Align::Left, false, true},
        {QStringLiteral("2024"), 123, period, 26, 5, Align::Centre, false, true},
        {QStringLiteral("года"), 149, period, 11, 5, Align::Right, false, true},
        {QStringLiteral("Исходные данные"), 0, source, 160, 5},
        {QStringLiteral("Селитебная"), 33, rec + 1, 127, 5, Align::Centre},
        {QStringLiteral("Тип предприятия"), 0, rec + 7, 33, 5},
        {QStringLiteral("Автобаза"), 33, rec + 7, 127, 5, Align::Centre},
        {QStringLiteral("Для"), 0, rec + 13, 160, 10, Align::Left, false, true},
        {QStringLiteral("Расчет дождевого стока"), 0, rain + 1, 160, 6},
        {QStringLiteral("1234,5"), 65, rain + 8, 49, 5, Align::Centre, true},
        {QStringLiteral("Vд * Сд"), 103, rain + 14, 17, 5, Align::Centre},
        {QStringLiteral("Результаты"), 0, rain + 21, 138, 9},
        // "Концентрация Сд, мг/л" as one text, wrapped by the cell's width.
        {QStringLiteral("Концентрация"), 88, rain + 32, 28, 9, Align::Centre},
        {QStringLiteral("001"), 0, rainRows, 22, 5, Align::Centre},
        {QStringLiteral("300"), 88, rainRows, 28, 5, Align::Centre},
        {QStringLiteral("0,37"), 116, rainRows, 44, 5, Align::Centre},
        {QStringLiteral("Расчет талого стока"), 0, melt + 9, 160, 6},
        {QStringLiteral("567,8"), 60, melt + 16, 42, 5, Align::Centre},
        {QStringLiteral("Vт * Ст"), 96, melt + 22, 17, 5, Align::Centre},
        {QStringLiteral("Нефтепродукты"), 26, meltRows + 5, 62, 5},
        {QStringLiteral("0,0114"), 116, meltRows + 5, 44, 5, Align::Centre},
        {QStringLiteral("Расчет стока поливомоечных вод"), 0, wash + 9, 160, 6},
        {QStringLiteral("89,1"), 77, wash + 16, 30, 5, Align::Centre},
        {QStringLiteral("Vп * Сп"), 117, wash + 22, 18, 5, Align::Centre},
        {QStringLiteral("Результаты"), 0, wash + 28.4, 190, 6},
        {QStringLiteral("0,089"), 116, washRows, 44, 5, Align::Centre},
        {QStringLiteral("Расчет общего стока"), 0, total + 7, 160, 6},
        {QStringLiteral("1891,4"), 48, total + 14, 32, 5, Align::Centre},
        {QStringLiteral("Взвешенные"), 26, totalRows, 66, 5},
        {QStringLiteral("1,59"), 92, totalRows, 34, 5, Align::Centre},
        {QStringLiteral("0,95"), 126, totalRows, 34, 5, Align::Centre},
        {QStringLiteral("0,0275"), 92, totalRows + 5, 34, 5, Align::Centre},
    };
}

QString xmlUnescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // &amp; is replaced last, so an escaped "&amp;lt;" becomes the literal "&lt;" and is not
    // unescaped twice.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The words of the first page as `pdftotext -bbox` gives them (points, top left origin), in mm.
QList<Word> wordsOf(const QByteArray& html)
{
    // Expects the four coordinates in this order as unsigned decimals; a word element in any other
    // form is not matched and is dropped.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // One point is 1/72 inch, so 72 pt becomes 25.4 mm.
    constexpr double mmPerPoint = 25.4 / 72;
    QList<Word> out;
    // Words are kept in the order the output lists them, which findLine relies on when it reads
    // consecutive words as one line.
    for (auto it = word.globalMatch(QString::fromUtf8(html)); it.hasNext();) {
        const auto m = it.next();
        out.append({xmlUnescaped(m.captured(5)), m.captured(1).toDouble() * mmPerPoint,
                    m.captured(2).toDouble() * mmPerPoint, m.captured(3).toDouble() * mmPerPoint,
                    m.captured(4).toDouble() * mmPerPoint});
    }
    return out;
}

// Runs of consecutive words on one line that read `text`, as (first word, last word).
QList<std::pair<Word, Word>> findLine(const QList<Word>& words, const QString& text)
{
    // Splitting on spaces and dropping empty parts lets a double space in the expected text still
    // match single words.
    const QStringList wanted = text.split(u' ', Qt::SkipEmptyParts);
    QList<std::pair<Word, Word>> found;
    // Every start position is tried, so text printed at several places gives several runs.
    for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
        bool same = true;
        for (qsizetype k = 0; k < wanted.size() && same; ++k) {
            const Word& w = words.at(i + k);
            // Each word must equal its part exactly and lie within 0.5 mm of the first word's top,
            // which stops a run from spilling onto the next line.
            same = w.text == wanted.at(k) && std::abs(w.top - words.at(i).top) < 0.5;
        }
        if (same)
            found.append({words.at(i), words.at(i + wanted.size() - 1)});
    }
    return found;
}

// What the PDF has around a height, for the failure message.
std::string textNear(const QList<Word>& words, double top)
{
    QStringList near;
    for (const Word& w : words) {
        // Takes words within 3 mm above or below the height and prints each as text@(left,top)
        // with one decimal.
        if (std::abs(w.top - top) < 3)
            near << QStringLiteral("%1@(%2,%3)").arg(w.text).arg(w.left, 0, 'f', 1).arg(w.top, 0, 'f', 1);
    }
    return near.join(u' ').toStdString();
}

class Converted final
{
public:
    QString skipReason;
    QMap<QString, QList<Word>> words; // by template name

    // The conversion runs once, on the first call, and all four test instances share its words.
    static const Converted& instance()
    {
        static const Converted converted;
        return converted;
    }

private:
    // The member dir is constructed before this body runs, so convert can write into it.
    Converted() { convert(); }

    // ASSERTs return from here; the first test reports them, and the rest find no words.
    void convert()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // Missing tools are not a failure: a non-empty skipReason makes every test skip.
        if (soffice.isEmpty() || pdftotext.isEmpty()) {
            skipReason = QStringLiteral("LibreOffice (soffice) or poppler (pdftotext) is not installed; "
                                        "tools/install-deps.sh installs both");
            return;
        }
        // The temporary directory holds the RTFs, the PDFs and LibreOffice's profile, and is
        // removed with this object.
        ASSERT_TRUE(dir.isValid());
        // These names are the keys the tests look up, so each Case name must match one of them.
        // Quarterly renders show the period objects; annual ones hide them.
        const QList<std::tuple<QString, TemplateKind, bool>> kinds{
            {QStringLiteral("frxReport1"), TemplateKind::Full, true},
            {QStringLiteral("frxReport2"), TemplateKind::ManualVolumes, true},
            {QStringLiteral("frxReport1_annual"), TemplateKind::Full, false},
            {QStringLiteral("frxReport2_annual"), TemplateKind::ManualVolumes, false}};
        QStringList files;
        for (const auto& [name, kind, periodShown] : kinds) {
            QFile f(dir.filePath(name + QStringLiteral(".rtf")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(renderReport(reportTemplate(kind), record(), results(), periodShown));
            files << f.fileName();
        }
        // One start of LibreOffice for all files; its own profile keeps it apart from any other run.
        QProcess lo;
        // Merged channels put LibreOffice's error messages into loOutput for the failure messages
        // below.
        lo.setProcessChannelMode(QProcess::MergedChannels);
        // The profile path is passed as a file URL inside the temporary directory. All four RTFs
        // go to one process, and each PDF is written to the directory under its RTF's base name,
        // which the pdftotext loop below depends on.
        lo.start(soffice,
                 QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                             QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                             dir.path()} +
                     files);
        // 180000 ms is the three minutes named in the message.
        ASSERT_TRUE(lo.waitForFinished(180000)) << "LibreOffice did not finish in 3 minutes";
        const QByteArray loOutput = lo.readAll();
        ASSERT_EQ(lo.exitCode(), 0) << loOutput.constData();
        for (const auto& [name, kind, periodShown] : kinds) {
            QProcess p;
            // With "-" as the output file, the bbox output goes to standard output, where it is
            // read below.
            p.start(pdftotext,
                    {QStringLiteral("-bbox"), dir.filePath(name + QStringLiteral(".pdf")), QStringLiteral("-")});
            ASSERT_TRUE(p.waitForFinished(60000));
            ASSERT_EQ(p.exitCode(), 0) << loOutput.constData() << p.readAllStandardError().constData();
            // Stored under the template name; a failure before this line leaves that name absent
            // from the map.
            words.insert(name, wordsOf(p.readAllStandardOutput()));
        }
    }

    QTemporaryDir dir;
};

struct Case final
{
    // Both the test's name and the key into Converted::words.
    const char* name;
    // Builds the layout fresh for each run.
    QList<Expected> (*layout)();
    bool periodShown = true;
};

// Lets googletest print a parameter by its name.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ReportInLibreOffice : public testing::TestWithParam<Case>
{
};

TEST_P(ReportInLibreOffice, EveryCheckedObjectIsWhereThePaperFormHasIt)
{
    const Converted& converted = Converted::instance();
    if (!converted.skipReason.isEmpty())
        GTEST_SKIP() << qPrintable(converted.skipReason);
    // A name absent from the map gives an empty list, caught on the next line; a failed conversion
    // shows this way in the later tests.
    const QList<Word> words = converted.words.value(QString::fromLatin1(GetParam().name));
    ASSERT_FALSE(words.isEmpty()) << "no text in the PDF";

    for (const Expected& e : GetParam().layout()) {
        SCOPED_TRACE(e.words.toStdString() + " — near: " + textNear(words, topMargin + e.y));
        // The expected top of the object's first line, in mm from the page's top edge.
        const double top = topMargin + e.y;
        const auto runs = findLine(words, e.words);
        // In the annual cases the other objects are still checked at the same positions, which
        // shows that hiding moves nothing. A hidden object fails only if its words start within 1
        // mm of its top and lie inside its box widened by 1 mm, so the same words printed
        // elsewhere do not count.
        if (e.period && !GetParam().periodShown) {
            // Hidden: its place stays blank, and the objects below stay where they are (checked above
            // and below in this loop).
            for (const auto& [first, last] : runs)
                EXPECT_FALSE(std::abs(first.top - top) < 1 && first.left >= leftMargin + e.x - 1 &&
                             last.right <= leftMargin + e.x + e.w + 1)
                    << "a hidden period object is printed";
            continue;
        }
        // The run nearest to where the object's first line belongs.
        ASSERT_FALSE(runs.isEmpty()) << "not in the PDF; near that height: " << textNear(words, top);
        // Picks the run whose first word is nearest the expected top. "Взвешенные", for one, is
        // printed in several tables, and only the one in this band's row lies near.
        const auto nearest = *std::min_element(runs.begin(), runs.end(), [&](const auto& a, const auto& b) {
            return std::abs(a.first.top - top) < std::abs(b.first.top - top);
        });
        const double left = nearest.first.left;
        const double right = nearest.second.right;
        // For example, the full title at x 8 with width 144 must have its midpoint at 30 + 8 + 72
        // = 110 mm, and "года" at x 149 with width 11 must end at 30 + 149 + 11 − 0.5 = 189.5 mm.
        switch (e.align) {
        case Align::Left:
            EXPECT_NEAR(left, leftMargin + e.x + padding, tolerance) << "left edge of the text";
            break;
        case Align::Centre:
            EXPECT_NEAR((left + right) / 2, leftMargin + e.x + e.w / 2, tolerance) << "centre of the line";
            break;
        case Align::Right:
            EXPECT_NEAR(right, leftMargin + e.x + e.w - padding, tolerance) << "right edge of the text";
            break;
        }
        // For "1234,5" in the full layout, the top is 20 + 80 + 45 = 145 mm, so its line's centre
        // must be near 147.5 mm.
        if (e.middle)
            EXPECT_NEAR((nearest.first.top + nearest.first.bottom) / 2, top + e.h / 2, tolerance)
                << "vertical centre of the line";
        else
            EXPECT_NEAR(nearest.first.top, top, tolerance) << "top of the first line";
    }
}

// Quarterly (period objects shown) and annual (hidden) for each template.
INSTANTIATE_TEST_SUITE_P(BothTemplates, ReportInLibreOffice,
                         testing::Values(Case{"frxReport1", fullLayout}, Case{"frxReport2", manualLayout},
                                         Case{"frxReport1_annual", fullLayout, false},
                                         Case{"frxReport2_annual", manualLayout, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
