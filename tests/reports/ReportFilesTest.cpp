// The files of the report and the export: the reports folder, the file names with their period,
// and writing a file whole or not at all, with the reason of a failure, also on a full disk.

#include "reports/ReportFiles.h"

#include "SmallDisk.h"
#include "TableRows.h"
#include "reports/Report.h"
#include "reports/XmlExport.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "support/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::reports;

namespace {

// Gives the absolute path with the platform's separators, the form the expected error texts quote
// a file in, so expectations built from relative or slash-separated paths still match.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Reads the whole file, or yields an empty array when it cannot be opened, so a missing file
// compares equal to an empty one.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of the error `f` throws; empty when it throws none.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.text();
    }
    return {};
}

// One naming case: label becomes the test's name, quarter and year are passed as typed, and report
// and xml are the file names expected for them.
struct NameCase
{
    const char* label;
    bool quarterly;
    QString quarter;
    QString year;
    QString report;
    QString xml;
};

class ReportFileNames : public testing::TestWithParam<NameCase>
{
};

// The suffix is computed once and shared by both names; the last check expects the report path to
// be relative, under the "Отчеты" folder.
TEST_P(ReportFileNames, CarryThePeriod)
{
    const NameCase& c = GetParam();
    const QString suffix = periodSuffix(c.quarterly, c.quarter, c.year);
    EXPECT_EQ(reportFileName(suffix).toStdString(), c.report.toStdString());
    EXPECT_EQ(xmlFileName(suffix).toStdString(), c.xml.toStdString());
    EXPECT_EQ(reportsFilePath(reportFileName(suffix)).toStdString(),
              QString(QStringLiteral("Отчеты/") + c.report).toStdString());
}

// Expected whenever the report is annual or the period is rejected, since then the suffix adds
// nothing to either name.
const QString annualReport = QStringLiteral("Отчет дренолит.rtf");
const QString annualXml = QStringLiteral("Дренолит.xml");

// A quarter or year that is not one stays out of the file name (a pasted "20x1" or a path).
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFileNames,
    testing::Values(
        NameCase{"annual", false, QStringLiteral("2"), QStringLiteral("2011"), annualReport, annualXml},
        NameCase{"secondQuarter2011", true, QStringLiteral("2"), QStringLiteral("2011"),
                 QStringLiteral("Отчет дренолит 2кв. 2011г.rtf"), QStringLiteral("Дренолит 2кв. 2011г.xml")},
        NameCase{"thirdQuarter2012", true, QStringLiteral("3"), QStringLiteral("2012"),
                 QStringLiteral("Отчет дренолит 3кв. 2012г.rtf"), QStringLiteral("Дренолит 3кв. 2012г.xml")},
        NameCase{"noQuarter", true, QString(), QStringLiteral("2012"), annualReport, annualXml},
        NameCase{"fifthQuarter", true, QStringLiteral("5"), QStringLiteral("2012"), annualReport, annualXml},
        NameCase{"quarterZero", true, QStringLiteral("0"), QStringLiteral("2012"), annualReport, annualXml},
        NameCase{"quarterWithBlank", true, QStringLiteral(" 1"), QStringLiteral("2012"), annualReport, annualXml},
        NameCase{"noYear", true, QStringLiteral("1"), QString(), annualReport, annualXml},
        NameCase{"yearWithLetter", true, QStringLiteral("3"), QStringLiteral("20x1"), annualReport, annualXml},
        NameCase{"fiveDigitYear", true, QStringLiteral("3"), QStringLiteral("20111"), annualReport, annualXml},
        NameCase{"yearAsPath", true, QStringLiteral("3"), QStringLiteral("../.."), annualReport, annualXml},
        NameCase{"arabicIndicDigits", true, QStringLiteral("3"), QStringLiteral("٢٠١١"), annualReport, annualXml}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// A label in a file name: what a name cannot hold goes, and the cut keeps the whole name within
// the 255 bytes of a file system's name, on a character boundary.
struct LabelCase
{
    // label names the test; reserved is the bytes the rest of the file name takes, so the label
    // may use at most 255 minus reserved bytes of UTF-8.
    const char* label;
    QString text;
    qsizetype reserved;
    QString expected;
};

class LabelsInFileNames : public testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelsInFileNames, FitTheFileSystem)
{
    const LabelCase& c = GetParam();
    const QString part = labelInFileName(c.text, c.reserved);
    EXPECT_EQ(part.toStdString(), c.expected.toStdString());
    // The count is of UTF-8 bytes, where each 'ж' takes 2 bytes and the emoji 4.
    EXPECT_LE(part.toUtf8().size() + c.reserved, 255);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the check fails if any
    // appears in the encoded label.
    EXPECT_FALSE(part.toUtf8().contains("\xEF\xBF\xBD")) << "no half of a character";
}

const QString cyrillic200 = QString(200, QChar(u'ж'));       // 400 bytes
const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two halves, 4 bytes

// Worked cuts: reserved 55 leaves 200 bytes, exactly 100 'ж'; 56 leaves 199, so 99 'ж' fit and one
// byte stays unused. With 125 'ж' (250 bytes), reserved 3 leaves 2 bytes, too few for a 4-byte
// emoji, so the pair is dropped whole; reserved 1 leaves 4, so one emoji fits. A lone half of a
// pair is replaced with "_" like the forbidden characters. Blanks and dots are trimmed only at the
// ends, so ".." leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelsInFileNames,
    testing::Values(LabelCase{"plain", QStringLiteral("Цех 1"), 30, QStringLiteral("Цех 1")},
                    LabelCase{"forbiddenCharacters", QStringLiteral("ООО \"Ромашка\", площадка 2/3 <a|b>*?:\\"), 30,
                              QStringLiteral("ООО _Ромашка_, площадка 2_3 _a_b_____")},
                    LabelCase{"controlCharacters", QStringLiteral("a\tb\nc"), 30, QStringLiteral("a_b_c")},
                    LabelCase{"blanksAndDotsAtTheEnds", QStringLiteral(" ..скрытый. "), 30, QStringLiteral("скрытый")},
                    LabelCase{"onlyDots", QStringLiteral(".."), 30, QString()},
                    LabelCase{"cyrillicCutByBytes", cyrillic200, 55, QString(100, QChar(u'ж'))},
                    LabelCase{"oddByteLeftOver", cyrillic200, 56, QString(99, QChar(u'ж'))},
                    LabelCase{"pairNotSplit", QString(125, QChar(u'ж')) + emoji + emoji, 3, QString(125, QChar(u'ж'))},
                    LabelCase{"pairKept", QString(125, QChar(u'ж')) + emoji, 1, QString(125, QChar(u'ж')) + emoji},
                    LabelCase{"loneHalf", QStringLiteral("a") + emoji.left(1) + QStringLiteral("b"), 0,
                              QStringLiteral("a_b")}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.label); });

TEST(LabelsInFileNames, GoBeforeTheExtension)
{
    // The label goes before the extension after one blank; a label of blanks only leaves the name
    // unchanged.
    EXPECT_EQ(withLabel(QStringLiteral("Отчет дренолит.rtf"), QStringLiteral("Цех 1")).toStdString(),
              std::string("Отчет дренолит Цех 1.rtf"));
    EXPECT_EQ(withLabel(QStringLiteral("Дренолит.xml"), QStringLiteral("  ")).toStdString(),
              std::string("Дренолит.xml"));
    // The base name takes 35 bytes plus the blank, so 219 remain for the label; 219 is odd, so 109
    // 'ж' (218 bytes) fit and the whole name is 254 bytes, not 255.
    const QByteArray longest = withLabel(QStringLiteral("Дренолит 2кв. 2024г.xlsx"), cyrillic200).toUtf8();
    EXPECT_TRUE(longest.size() == 254 && longest.endsWith(".xlsx")) << longest.size();
}

// Each test gets its own temporary folder; "Отчеты" inside it is where reportsFolderPath is
// expected to point.
class ReportFiles : public testing::Test
{
public:
    // An ASSERT in SetUp stops the test before its body when the temporary folder could not be
    // made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString folder() const { return m_dir.filePath(QStringLiteral("Отчеты")); }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }

    // m_dir is declared before m_cwd, so the folder exists before m_cwd is built from its path and
    // outlives it, since members are destroyed in reverse order.
    QTemporaryDir m_dir;
    test::WorkingFolder m_cwd{m_dir.path()};
};

TEST_F(ReportFiles, TheFolderIsMadeAndFilesAreReplaced)
{
    // An empty suffix gives the annual name; writing it before the folder exists must throw and
    // leave no file behind.
    const QString path = reportsFilePath(reportFileName(QString()));
    EXPECT_THROW(files::write(path, "x"), Error) << "no folder yet";
    EXPECT_FALSE(QFile::exists(path));

    EXPECT_EQ(reportsFolderPath().toStdString(), folder().toStdString());
    ASSERT_NO_THROW(makeReportsFolder());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    // Making the folder twice is accepted: on an existing folder the call neither throws nor
    // returns false.
    EXPECT_NO_THROW(makeReportsFolder()) << "an existing folder is fine";
    EXPECT_TRUE(tryMakeReportsFolder());

    // A second write replaces the file rather than appending, so only "second" remains.
    files::write(path, "first");
    files::write(path, "second");
    EXPECT_EQ(contents(path), QByteArray("second"));
}

TEST_F(ReportFiles, AFileInTheFoldersPlaceIsNamedWithTheReason)
{
    // An empty plain file with the folder's name occupies its place, so the folder cannot be made
    // there.
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(tryMakeReportsFolder());
    // The message quotes the absolute native path of the folder, as native() builds it.
    EXPECT_EQ(errorOf([] { makeReportsFolder(); }).toStdString(),
              QStringLiteral("Папка отчетов «%1» не создана: на ее месте находится файл с тем же именем. Переименуйте "
                             "или удалите его и повторите.")
                  .arg(native(folder()))
                  .toStdString());
}

TEST_F(ReportFiles, AFailedWriteNamesTheFileAndTheReason)
{
    // arrange prepares the folder state for a case; reason is the text after "не записан: " in the
    // expected message.
    struct Case
    {
        const char* label;
        std::function<void(const ReportFiles&)> arrange;
        QString reason;
    };
    const QList<Case> cases{
        {"noFolder", [](const ReportFiles&) {},
         QStringLiteral("папка «%1» не найдена. Проверьте, что она есть на диске, и повторите.").arg(native(folder()))},
        {"folderInTheFilesPlace", [](const ReportFiles& t) { QDir().mkpath(t.file(annualXml)); },
         QStringLiteral("на его месте находится папка с тем же именем. Переименуйте или удалите ее и повторите.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The folder is removed before each case so no case sees what the previous one left.
        QDir(folder()).removeRecursively();
        c.arrange(*this);
        const QString path = file(annualXml);
        // Both cases write the same annual XML path; only the reason differs.
        EXPECT_EQ(errorOf([&] { files::write(path, "x"); }).toStdString(),
                  QStringLiteral("Файл «%1» не записан: %2").arg(native(path), c.reason).toStdString());
    }
}

// A working folder on a disk that cannot be written: neither the folder nor a file in it is made.
TEST_F(ReportFiles, AReadOnlyDiskIsNamedAsSuch)
{
    // The disk is mounted at a subfolder; when mounting is not possible the test is skipped with
    // the reason SmallDisk reports.
    const QString readOnly = m_dir.filePath(QStringLiteral("диск"));
    const test::SmallDisk disk(readOnly, 64 * 1024, test::SmallDisk::Access::ReadOnly);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    // While cwd lives, relative paths below resolve on the read-only disk, so both failures name
    // paths on it.
    const test::WorkingFolder cwd(readOnly);

    const QString reason = QStringLiteral("диск доступен только для чтения. Запустите программу из папки, в которую "
                                          "можно записывать, или выберите другую папку.");
    EXPECT_EQ(errorOf([] { makeReportsFolder(); }).toStdString(),
              QStringLiteral("Папка отчетов «%1» не создана: %2")
                  .arg(native(QDir(readOnly).filePath(QStringLiteral("Отчеты"))), reason)
                  .toStdString());
    // A relative file name is reported with its absolute path on the disk, and the reason is the
    // same read-only text as for the folder.
    EXPECT_EQ(errorOf([] { files::write(QStringLiteral("x.xml"), "x"); }).toStdString(),
              QStringLiteral("Файл «%1» не записан: %2")
                  .arg(native(QDir(readOnly).filePath(QStringLiteral("x.xml"))), reason)
                  .toStdString());
}

// Qt 6.4's QSaveFile renames its file into place even when the last buffered write failed: on a
// full disk the earlier export became an empty file and the export claimed success.
TEST_F(ReportFiles, AFullDiskKeepsTheEarlierFileAndSaysSo)
{
    // The reports folder itself is a 64 KiB disk, so the earlier export is written there before
    // fill() takes the remaining space.
    const test::SmallDisk disk(folder(), 64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = file(annualXml);
    files::write(path, "the earlier export");
    disk.fill();

    EXPECT_EQ(errorOf([&] { files::write(path, QByteArray(2000, 'x')); }).toStdString(),
              QStringLiteral("Файл «%1» не записан: на диске недостаточно места. Освободите место и повторите.")
                  .arg(native(path))
                  .toStdString());
    // The earlier content survives the failed write unchanged.
    EXPECT_EQ(contents(path), QByteArray("the earlier export"));
    // Hidden files are listed too, so a leftover temporary file from the failed write would show;
    // only "filler" and the export may remain.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("filler"), annualXml}))
        << "no new file left behind";
}

// A writer handed an open file does not stop at its buffer: the write reaches the disk or fails.
TEST_F(ReportFiles, WritersToAFileOnAFullDiskFail)
{
    const test::SmallDisk disk(folder(), 64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    disk.fill();

    // noRows has no columns and no rows; results holds one row for the four columns given.
    const test::TableRows noRows({}, {});
    const test::TableRows results(
        {QStringLiteral("subs_code"), QStringLiteral("name"), QStringLiteral("massa"), QStringLiteral("PDS")},
        {{101, QStringLiteral("Цинк"), 0.5, 0.5}});
    // Each writer is handed an already open QFile on the full disk rather than a path, and must
    // still throw.
    const QList<std::pair<const char*, std::function<void(QIODevice*)>>> writers{
        {"xml", [&](QIODevice* d) { writeXml(d, results); }},
        {"report", [&](QIODevice* d) { writeReport(d, reportTemplate(TemplateKind::Full), noRows, noRows, true); }},
    };
    for (const auto& [label, write] : writers) {
        SCOPED_TRACE(label);
        // The target file is named after the writer's label, so each writer gets its own file.
        QFile target(file(QString::fromLatin1(label)));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        EXPECT_THROW(write(&target), Error);
    }
}

} // namespace
