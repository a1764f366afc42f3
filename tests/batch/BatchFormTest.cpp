// The same cases through the real input form and through drenolit-batch: the same numbers in the
// grid and the volume boxes, the same report and export bytes, and every refusal of the form with
// the same message, the same fields and its line number.

#include "BatchProcess.h"
#include "app/Exports.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/TForm10.h"
#include "batch/CaseInput.h"
#include "batch/Columns.h"
#include "batch/Outputs.h"
#include "input/TForm2.h"
#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "support/AppFixture.h"
#include "support/TestDatabase.h"
#include "support/UiRecordingTest.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/TForm8.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace drenolit;

namespace {

// The territory type that FormCase uses when a case gives none.
const QString industrial = QStringLiteral("Промышленно-урбанизированные");

// One line of the input file, and what the form needs besides it: the territory type and the region
// the batch finds by itself from the kind and the city.
struct FormCase final
{
    // The territory defaults to the industrial type and the region to empty; fill uses both only
    // when the case has no obj_type or subj column.
    FormCase(QString l, QList<std::pair<QString, QString>> v, QString t = industrial, QString r = {})
        : label(std::move(l)), values(std::move(v)), territory(std::move(t)), region(std::move(r))
    {}

    // Written to the "case" column; it is also the key for matching the batch's output lines and
    // JSON entries.
    QString label;
    // Column and value pairs in file order; they become the case's cells in the input file.
    QList<std::pair<QString, QString>> values;
    QString territory;
    QString region;

    // Linear search for the first pair with this column; returns otherwise when the column is
    // absent.
    QString value(const QString& column, const QString& otherwise = {}) const
    {
        for (const auto& [c, v] : values) {
            if (c == column)
                return v;
        }
        return otherwise;
    }
    // True only when the column is present with a non-empty value.
    bool has(const QString& column) const { return !value(column).isEmpty(); }
};

// Sixteen cases: nine the form calculates and seven it refuses, which matches the count checked at
// the end. Decimals come both with a point and with a comma ("2,5", "0,69"). Cases without subj
// pass a territory and a region to the constructor, for the form to pick.
QList<FormCase> formCases()
{
    // c pairs a Latin-1 column name with its value; s turns a UTF-16 literal into a QString.
    const auto c = [](const char* column, const QString& v) { return std::pair{QString::fromLatin1(column), v}; };
    const auto s = [](const char16_t* text) { return QString::fromUtf16(text); };
    const QString leningrad = s(u"Ленинградская область");
    return {
        {s(u"Машиностроение"),
         {c("obj_type", industrial), c("obj_name", s(u"Машиностроительное предприятие")), c("subj", leningrad),
          c("subj_name", s(u"Новая Ладога")), c("S", s(u"10")), c("Spall", s(u"5")), c("Sp", s(u"2")),
          c("mtv", s(u"1000")), c("q", s(u"1.2")), c("Np", s(u"100"))}},
        // The same kind with other concentrations and groups in the same run: rows of its own.
        {s(u"Машиностроение минимум"),
         {c("obj_name", s(u"Машиностроительное предприятие")), c("subj", leningrad), c("subj_name", s(u"Новая Ладога")),
          c("conc", s(u"min")), c("phonov_uchet", s(u"0")), c("S", s(u"10")), c("Spall", s(u"5")), c("Sp", s(u"2"))}},
        {s(u"Нефтебаза 2 кв"),
         {c("obj_name", s(u"Нефтебаза")), c("subj_name", s(u"Москва")), c("S", s(u"12.5")), c("Spall", s(u"5")),
          c("Sp", s(u"2")), c("vozvrat", s(u"20")), c("conc", s(u"MIN")), c("Quarterly", s(u"1")),
          c("QYear", s(u"2011")), c("quarter", s(u"2")), c("Np", s(u"50"))},
         industrial,
         s(u"Московская область")},
        {s(u"АЗС средние"),
         {c("obj_type", industrial), c("obj_name", s(u"Автозаправочная станция")),
          c("subj", s(u"Свердловская область")), c("conc", s(u"med")), c("phonov_uchet", s(u"0")),
          c("spec_uchet", s(u"1")), c("within_limits", s(u"1")), c("S", s(u"3")), c("Spall", s(u"2,5")),
          c("Sp", s(u"1"))}},
        {s(u"Химия вручную"),
         {c("obj_name", s(u"Химическое предприятие")), c("ruch", s(u"1")), c("Vd", s(u"1000.5")), c("Vt", s(u"200")),
          c("Vp", s(u"30")), c("Kq", s(u"0.75")), c("Kt", s(u"0,69")), c("Hd", s(u"380")), c("Ht", s(u"190"))}},
        {s(u"Птицефабрика"),
         {c("obj_type", s(u"Сельскохозяйственные производственного назначения")), c("obj_name", s(u"Птицефабрика")),
          c("subj", s(u"Республика Татарстан")), c("subj_name", s(u"Казань")), c("Kq", s(u"0.96")), c("S", s(u"7")),
          c("Spall", s(u"1")), c("Sp", s(u"0.5")), c("spec_uchet", s(u"0")), c("phonov_uchet", s(u"0"))},
         s(u"Сельскохозяйственные производственного назначения")},
        {s(u"Благоустройство"),
         {c("obj_type", s(u"Непромышленные")),
          c("obj_name", s(u"Застроенные участки с высоким уровнем благоустройства")), c("subj_name", s(u"Уфа")),
          c("S", s(u"4")), c("Spall", s(u"3")), c("Sp", s(u"2")), c("Np", s(u"30"))},
         s(u"Непромышленные"),
         s(u"Республика Башкортостан")},
        {s(u"Снег вывезен"),
         {c("obj_name", s(u"Нефтеперерабатывающее предприятие")), c("subj", s(u"Оренбургская область")),
          c("subj_name", s(u"Оренбург")), c("mtv", s(u"100000")), c("S", s(u"2"))}},
        {s(u"Металлургия 4 кв"),
         {c("obj_name", s(u"Металлургическое производство")), c("subj_name", s(u"Ижевск")), c("Quarterly", s(u"1")),
          c("QYear", s(u"2012")), c("quarter", s(u"4")), c("phonov_uchet", s(u"0")), c("spec_uchet", s(u"0")),
          c("S", s(u"5")), c("Spall", s(u"4"))},
         industrial,
         s(u"Удмуртская Республика")},
        // Refused by the form.
        {s(u"Год 2004"),
         {c("obj_name", s(u"Машиностроительное предприятие")), c("subj", leningrad), c("subj_name", s(u"Выборг")),
          c("QYear", s(u"2004"))}},
        {s(u"Площадь 0,0"),
         {c("obj_name", s(u"Машиностроительное предприятие")), c("subj", leningrad), c("S", s(u"0,0"))}},
        {s(u"Возврат 150"), {c("obj_name", s(u"Нефтебаза")), c("subj", leningrad), c("vozvrat", s(u"150"))}},
        {s(u"Без климата"), {c("obj_name", s(u"Нефтебаза")), c("S", s(u"2"))}},
        {s(u"Без квартала"), {c("obj_name", s(u"Нефтебаза")), c("subj", leningrad), c("Quarterly", s(u"1"))}},
        {s(u"Отрицательная"), {c("obj_name", s(u"Нефтебаза")), c("subj", leningrad), c("Sp", s(u"-5"))}},
        {s(u"Вручную без климата"), {c("obj_name", s(u"Нефтебаза")), c("ruch", s(u"1")), c("Vd", s(u"10"))}},
    };
}

// The header is "case" followed by every column in order of first appearance across all cases.
// Each row gives the label, then the case's value or an empty cell for each column; cells are
// joined with ';' and encoded as UTF-8. For example, the first case fixes
// case;obj_type;obj_name;…;Np, and the second appends conc and phonov_uchet. Case i ends up on
// line i+2.
QByteArray inputFile(const QList<FormCase>& cases)
{
    QStringList header{QStringLiteral("case")};
    for (const FormCase& fc : cases) {
        for (const auto& [column, v] : fc.values) {
            if (!header.contains(column))
                header << column;
        }
    }
    QByteArray text = header.join(u';').toUtf8() + '\n';
    for (const FormCase& fc : cases) {
        QStringList cells{fc.label};
        for (qsizetype i = 1; i < header.size(); ++i)
            cells << fc.value(header.at(i));
        text += cells.join(u';').toUtf8() + '\n';
    }
    return text;
}

// The fifteen edits the validation may highlight.
const QStringList& numericEdits()
{
    // Built once on first use: sEdit1 to sEdit15.
    static const QStringList edits = [] {
        QStringList e;
        for (int n = 1; n <= 15; ++n)
            e << QStringLiteral("sEdit%1").arg(n);
        return e;
    }();
    return edits;
}

// Drives the program's input form by the object names of its controls, as a user would.
class Form final
{
public:
    explicit Form(test::AppFixture& app) : m_app(app) {}

    TForm1& main() const { return m_app.main(); }
    TForm2& form() const { return m_app.program().inputForm(); }
    TForm8& messageBox() const { return m_app.program().messageBox(); }

    // A missing control stops the whole run with qFatal rather than failing one check.
    template <typename T> T* control(const QString& name) const
    {
        T* w = form().findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    // The match is exact and case-sensitive. setCurrentIndex does not emit activated, so the
    // signal is emitted by hand to run what the form connects to a user's choice.
    void pick(const QString& listName, const QString& text) const
    {
        auto* l = control<QComboBox>(listName);
        const int row = l->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row < 0)
            qFatal("no item %s in %s", qPrintable(text), qPrintable(listName));
        l->setCurrentIndex(row);
        Q_EMIT l->activated(row);
    }

    // setText bypasses the key filter, so the point-to-comma replacement is done here.
    void type(const QString& editName, const QString& text) const
    {
        // The key filter turns a typed point into a comma.
        control<QLineEdit>(editName)->setText(QString(text).replace(u'.', u','));
    }

    // Every control set as a fresh form would hold it after the user entered the case.
    void fill(const FormCase& fc) const
    {
        // The form is closed here; pressOk opens it again before pressing OK.
        form().closeForm();
        // The territory type comes from obj_type when given, otherwise from the case's territory;
        // the kind is picked after it.
        pick(QStringLiteral("sComboBox8"),
             fc.has(QStringLiteral("obj_type")) ? fc.value(QStringLiteral("obj_type")) : fc.territory);
        pick(QStringLiteral("sComboBox9"), fc.value(QStringLiteral("obj_name")));
        // Matched case-insensitively, so "MIN" counts as min. min picks sRadioButton5, med picks
        // sRadioButton7, and anything else, including the default max, picks sRadioButton6.
        const QString conc = fc.value(QStringLiteral("conc"), QStringLiteral("max")).toLower();
        control<QRadioButton>(conc == u"min"   ? QStringLiteral("sRadioButton5")
                              : conc == u"med" ? QStringLiteral("sRadioButton7")
                                               : QStringLiteral("sRadioButton6"))
            ->setChecked(true);
        // A box is checked only when the value, or the default given here, is exactly "1":
        // spec_uchet and phonov_uchet default to checked, the other three to unchecked.
        const auto flag = [&](const char* column, const char* box, const char* otherwise) {
            control<QCheckBox>(QString::fromLatin1(box))
                ->setChecked(fc.value(QString::fromLatin1(column), QString::fromLatin1(otherwise)) == u"1");
        };
        flag("spec_uchet", "sCheckBox2", "1");
        flag("phonov_uchet", "sCheckBox6", "1");
        flag("within_limits", "sCheckBox4", "0");
        flag("Quarterly", "sCheckBox5", "0");
        flag("ruch", "sCheckBox1", "0");
        // Without a QYear column the year is 2011, the same default the suffix uses further down.
        type(QStringLiteral("sEdit15"), fc.value(QStringLiteral("QYear"), QStringLiteral("2011")));
        auto* quarter = control<QComboBox>(QStringLiteral("sComboBox4"));
        // A quarter text not found in the list gives index -1, which leaves no quarter selected;
        // the "Без квартала" case checks the Quarterly box with no quarter.
        quarter->setCurrentIndex(quarter->findText(fc.value(QStringLiteral("quarter"))));

        // Maps each numeric column to its edit. Columns missing from the case take the defaults
        // below; Vd, Vt and Vp have none and stay empty.
        const std::pair<const char*, const char*> numbers[] = {
            {"S", "sEdit5"}, {"Spall", "sEdit14"}, {"Sp", "sEdit7"}, {"vozvrat", "sEdit6"}, {"mtv", "sEdit11"},
            {"q", "sEdit9"}, {"Np", "sEdit10"},    {"Vd", "sEdit8"}, {"Vt", "sEdit12"},     {"Vp", "sEdit13"}};
        const QHash<QString, QString> defaults{
            {QStringLiteral("S"), QStringLiteral("1")},   {QStringLiteral("Spall"), QStringLiteral("1")},
            {QStringLiteral("Sp"), QStringLiteral("1")},  {QStringLiteral("vozvrat"), QStringLiteral("0")},
            {QStringLiteral("mtv"), QStringLiteral("0")}, {QStringLiteral("q"), QStringLiteral("1,2")},
            {QStringLiteral("Np"), QStringLiteral("0")}};
        for (const auto& [column, edit] : numbers) {
            const QString name = QString::fromLatin1(column);
            type(QString::fromLatin1(edit), fc.value(name, defaults.value(name)));
        }

        // Checked by default; it is unchecked once, at the first climate column the case gives.
        control<QCheckBox>(QStringLiteral("sCheckBox3"))->setChecked(true);
        const QString region = fc.has(QStringLiteral("subj")) ? fc.value(QStringLiteral("subj")) : fc.region;
        // With no region, the region list loses its selection, the city list is emptied and the
        // four climate edits read 0. The "Без климата" and "Вручную без климата" cases take this
        // path.
        if (region.isEmpty()) {
            control<QComboBox>(QStringLiteral("sComboBox2"))->setCurrentIndex(-1);
            control<QComboBox>(QStringLiteral("sComboBox1"))->clear();
            for (const char* edit : {"sEdit1", "sEdit2", "sEdit3", "sEdit4"})
                type(QString::fromLatin1(edit), QStringLiteral("0"));
        } else {
            // The city is picked only when the case names one; otherwise the list keeps whatever
            // picking the region left in it.
            pick(QStringLiteral("sComboBox2"), region);
            if (fc.has(QStringLiteral("subj_name")))
                pick(QStringLiteral("sComboBox1"), fc.value(QStringLiteral("subj_name")));
        }
        const std::pair<const char*, const char*> climate[] = {
            {"Hd", "sEdit1"}, {"Ht", "sEdit2"}, {"Kq", "sEdit3"}, {"Kt", "sEdit4"}};
        // Tracks whether the box has been unchecked yet, so that happens only before the first
        // climate value is typed.
        bool typed = false;
        for (const auto& [column, edit] : climate) {
            if (!fc.has(QString::fromLatin1(column)))
                continue;
            if (!typed)
                control<QCheckBox>(QStringLiteral("sCheckBox3"))->setChecked(false);
            typed = true;
            type(QString::fromLatin1(edit), fc.value(QString::fromLatin1(column)));
        }
    }

    // "OK"; true when the calculation ran, false when the form refused it.
    bool pressOk() const
    {
        // A message left over from the previous refusal would otherwise be taken as this case's
        // answer.
        messageBox().hide();
        form().open();
        if (!QTest::qWaitFor([this] { return form().isVisible(); }))
            qFatal("the input form did not open");
        QTest::mouseClick(control<QPushButton>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
        // Either outcome ends the wait: the message box means a refusal, and a closed form means
        // the calculation ran.
        if (!QTest::qWaitFor([this] { return messageBox().isVisible() || !form().isVisible(); }))
            qFatal("the calculation neither ended nor was refused");
        return !form().isVisible();
    }

    // The grid's rows and the volume boxes as the batch writes them.
    QList<QStringList> shownLines(const QString& label) const
    {
        // Each grid row becomes the label, ten fields in this order, the four volume texts and
        // "ok": the same fields, in the same order, as a batch output line split on ';'.
        const ResultsView& results = main().results();
        const QAbstractItemModel* model = results.grid().table()->model();
        QList<QStringList> lines;
        const auto shownLine = [&](int r) {
            QStringList line{label};
            for (const char* field : {"SUBS_CODE", "NAME", "MASSA", "PDS", "D_MASSA", "T_MASSA", "P_MASSA",
                                      "TEMP_CONC_D", "TEMP_CONC_T", "TEMP_CONC_P"})
                line << (r < 0 ? QString()
                               : model->index(r, ResultsGrid::columnOf(QString::fromLatin1(field))).data().toString());
            line << results.volumeText(ResultsView::Volume::Rain) << results.volumeText(ResultsView::Volume::Melt)
                 << results.volumeText(ResultsView::Volume::Washing) << results.volumeText(ResultsView::Volume::Total)
                 << QStringLiteral("ok");
            return line;
        };
        for (int r = 0; r < model->rowCount(); ++r)
            lines << shownLine(r);
        // An empty grid: the batch's one line has the volumes.
        if (lines.isEmpty())
            lines << shownLine(-1);
        return lines;
    }

    // Collects the edits drawn in the highlight colour and maps each to its batch column name.
    // Sorting makes the comparison independent of order.
    QStringList highlightedColumns() const
    {
        QStringList columns;
        for (const QString& edit : numericEdits()) {
            if (form().editColour(edit) == TForm2::highlightColour())
                columns << batch::columnName(*batch::columnOfEdit(edit));
        }
        columns.sort();
        return columns;
    }

private:
    test::AppFixture& m_app;
};

} // namespace

class BatchFormTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    BatchFormTest() : UiRecordingTest(ShownErrors::FailTheTest) {}

private Q_SLOTS:
    void missingColumnsTakeTheValuesOfAFreshForm();
    void sameCasesGiveTheFormsNumbersReportsAndRefusals();
};

void BatchFormTest::missingColumnsTakeTheValuesOfAFreshForm()
{
    test::AppFixture app;
    // A design-only form stands for the form as it is freshly created.
    const TForm2 fresh(app.main().database(), app.main().results(), nullptr, TForm2::Creation::DesignOnly);
    const calc::CalculationInput form = fresh.values();
    const calc::CalculationInput batch = batch::formDefaults();
    // formValues is compared as a whole; autoFill, q20 and zone are compared on their own besides
    // it.
    QCOMPARE(batch::formValues(batch), batch::formValues(form));
    QCOMPARE(batch.autoFill, form.autoFill);
    QCOMPARE(batch.q20, form.q20);
    QCOMPARE(batch.zone, form.zone);
}

// The batch runs first, on its own database copy; then every case goes through the form in turn.
// Outcome, refusal message, grid, volumes, report and export are compared for each case.
void BatchFormTest::sameCasesGiveTheFormsNumbersReportsAndRefusals()
{
    const QList<FormCase> cases = formCases();

    // The batch on a copy of its own.
    test::TestDatabase batchDatabase;
    QVERIFY(batchDatabase.isValid());
    QTemporaryDir work;
    const QString input = work.filePath(QStringLiteral("cases.csv"));
    const QString json = work.filePath(QStringLiteral("cases.json"));
    const QString reportsFolder = work.filePath(QStringLiteral("reports"));
    QVERIFY(test::writeFile(input, inputFile(cases)));
    const test::BatchRun run =
        test::runBatch({QStringLiteral("--database"), batchDatabase.path(), QStringLiteral("--json"), json,
                        QStringLiteral("--reports"), reportsFolder, QStringLiteral("--quiet"), input},
                       work.path());
    // The run is expected to end with 1, as the input holds refused cases; otherwise its stderr
    // becomes the failure message.
    QVERIFY2(run.exitCode == 1, qPrintable(run.err));

    QHash<QString, QList<QStringList>> batchLines;
    // The first output line is a header and is skipped. Lines are grouped by their first field,
    // the case label, since one case may give several rows.
    for (const QByteArray& line : run.out.split('\n').mid(1)) {
        if (!line.isEmpty()) {
            const QStringList fields = QString::fromUtf8(line).split(u';');
            batchLines[fields.first()] << fields;
        }
    }
    QHash<QString, QJsonObject> batchCases;
    // One JSON object per case, keyed by its "case" field; the size check shows that every label
    // came back exactly once.
    for (const QJsonValue v : QJsonDocument::fromJson(test::readFile(json)).array())
        batchCases.insert(v[QStringLiteral("case")].toString(), v.toObject());
    QCOMPARE(batchCases.size(), cases.size());

    test::AppFixture app;
    Form form(app);
    int refusals = 0;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const FormCase& fc = cases.at(i);
        const int line = static_cast<int>(i) + 2;
        const QJsonObject batchCase = batchCases.value(fc.label);
        QCOMPARE(batchCase[QStringLiteral("line")].toInt(), line);

        form.fill(fc);
        const bool calculated = form.pressOk();
        QVERIFY2(calculated == batchCase[QStringLiteral("calculated")].toBool(), qPrintable(fc.label));
        if (!calculated) {
            ++refusals;
            const QJsonObject refusal = batchCase[QStringLiteral("refusal")].toObject();
            QCOMPARE(refusal[QStringLiteral("headline")].toString(), form.messageBox().headline());
            QCOMPARE(refusal[QStringLiteral("detail")].toString(), form.messageBox().detail());
            QStringList columns;
            for (const QJsonValue c : refusal[QStringLiteral("columns")].toArray())
                columns << c.toString();
            columns.sort();
            QCOMPARE(columns, form.highlightedColumns());
            const QString message = refusal[QStringLiteral("message")].toString();
            // The batch reports each refusal on stderr as "Строка N («label»): message".
            QVERIFY2(run.err.contains(QStringLiteral("Строка %1 («%2»): %3\n").arg(line).arg(fc.label, message)),
                     qPrintable(run.err));
            // tableColumns().size() - 1 empty fields, with the label in the first and "строка N:
            // message" appended as the last, so the refusal line has one field per table column.
            // With 16 columns, that is 15 slots plus the message.
            QStringList refused(batch::tableColumns().size() - 1);
            refused[0] = fc.label;
            refused << QStringLiteral("строка %1: %2").arg(line).arg(message);
            // A refused case gives exactly one output line.
            QCOMPARE(batchLines.value(fc.label), QList<QStringList>{refused});
            continue;
        }

        const QList<QStringList> shown = form.shownLines(fc.label);
        QVERIFY2(!shown.isEmpty(), qPrintable(fc.label));
        QCOMPARE(batchLines.value(fc.label), shown);

        // The report and the export of the calculation shown, byte for byte.
        writeCalculationReport(form.main(), app.program().exported());
        exportResultsXml(form.main(), app.program().exported());
        const QString suffix =
            reports::periodSuffix(fc.value(QStringLiteral("Quarterly")) == u"1", fc.value(QStringLiteral("quarter")),
                                  fc.value(QStringLiteral("QYear"), QStringLiteral("2011")));
        const QDir programReports(QDir::current().filePath(QStringLiteral("Отчеты")));
        const QDir batchReports(reportsFolder);
        const QByteArray rtf = test::readFile(programReports.filePath(reports::reportFileName(suffix)));
        QVERIFY(!rtf.isEmpty());
        QVERIFY2(rtf == test::readFile(batchReports.filePath(fc.label + QStringLiteral(".rtf"))), qPrintable(fc.label));
        const QByteArray xml = test::readFile(programReports.filePath(reports::xmlFileName(suffix)));
        QVERIFY(!xml.isEmpty());
        QVERIFY2(xml == test::readFile(batchReports.filePath(fc.label + QStringLiteral(".xml"))), qPrintable(fc.label));
        // Hidden so the dialog is not left open for the next case.
        app.program().exported().hide();
    }
    // Seven refused cases, as listed in formCases.
    QCOMPARE(refusals, 7);
}

QTEST_MAIN(BatchFormTest)
#include "BatchFormTest.moc"
