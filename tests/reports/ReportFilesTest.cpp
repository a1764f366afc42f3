// The files of the report and the export: the reports folder, the file names with their period,
// and writing a file whole or not at all, with the reason of a failure, also on a full disk.

#include "reports/ReportFiles.h"

#include "SmallDisk.h"
#include "TableRows.h"
#include "reports/Report.h"
#include "reports/XmlExport.h"
#include "store/Error.h"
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

QString native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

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

TEST_P(ReportFileNames, CarryThePeriod)
{
    const NameCase& c = GetParam();
    const QString suffix = periodSuffix(c.quarterly, c.quarter, c.year);
    EXPECT_EQ(reportFileName(suffix).toStdString(), c.report.toStdString());
    EXPECT_EQ(xmlFileName(suffix).toStdString(), c.xml.toStdString());
    EXPECT_EQ(reportsFilePath(reportFileName(suffix)).toStdString(),
              QString(QStringLiteral("Отчеты/") + c.report).toStdString());
}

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

class ReportFiles : public testing::Test
{
public:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString folder() const { return m_dir.filePath(QStringLiteral("Отчеты")); }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }

    QTemporaryDir m_dir;
    test::WorkingFolder m_cwd{m_dir.path()};
};

TEST_F(ReportFiles, TheFolderIsMadeAndFilesAreReplaced)
{
    const QString path = reportsFilePath(reportFileName(QString()));
    EXPECT_THROW(writeFile(path, "x"), Error) << "no folder yet";
    EXPECT_FALSE(QFile::exists(path));

    EXPECT_EQ(reportsFolderPath().toStdString(), folder().toStdString());
    ASSERT_NO_THROW(makeReportsFolder());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_NO_THROW(makeReportsFolder()) << "an existing folder is fine";
    EXPECT_TRUE(tryMakeReportsFolder());

    writeFile(path, "first");
    writeFile(path, "second");
    EXPECT_EQ(contents(path), QByteArray("second"));
}

TEST_F(ReportFiles, AFileInTheFoldersPlaceIsNamedWithTheReason)
{
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(tryMakeReportsFolder());
    EXPECT_EQ(errorOf([] { makeReportsFolder(); }).toStdString(),
              QStringLiteral("Папка отчетов «%1» не создана: на ее месте находится файл с тем же именем. Переименуйте "
                             "или удалите его и повторите.")
                  .arg(native(folder()))
                  .toStdString());
}

TEST_F(ReportFiles, AFailedWriteNamesTheFileAndTheReason)
{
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
        QDir(folder()).removeRecursively();
        c.arrange(*this);
        const QString path = file(annualXml);
        EXPECT_EQ(errorOf([&] { writeFile(path, "x"); }).toStdString(),
                  QStringLiteral("Файл «%1» не записан: %2").arg(native(path), c.reason).toStdString());
    }
}

// A working folder on a disk that cannot be written: neither the folder nor a file in it is made.
TEST_F(ReportFiles, AReadOnlyDiskIsNamedAsSuch)
{
    const QString readOnly = m_dir.filePath(QStringLiteral("диск"));
    const test::SmallDisk disk(readOnly, 64 * 1024, test::SmallDisk::Access::ReadOnly);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const test::WorkingFolder cwd(readOnly);

    const QString reason = QStringLiteral("диск доступен только для чтения. Запустите программу из папки, в которую "
                                          "можно записывать.");
    EXPECT_EQ(errorOf([] { makeReportsFolder(); }).toStdString(),
              QStringLiteral("Папка отчетов «%1» не создана: %2")
                  .arg(native(QDir(readOnly).filePath(QStringLiteral("Отчеты"))), reason)
                  .toStdString());
    EXPECT_EQ(errorOf([] { writeFile(QStringLiteral("x.xml"), "x"); }).toStdString(),
              QStringLiteral("Файл «%1» не записан: %2")
                  .arg(native(QDir(readOnly).filePath(QStringLiteral("x.xml"))), reason)
                  .toStdString());
}

// Qt 6.4's QSaveFile renames its file into place even when the last buffered write failed: on a
// full disk the earlier export became an empty file and the export claimed success.
TEST_F(ReportFiles, AFullDiskKeepsTheEarlierFileAndSaysSo)
{
    const test::SmallDisk disk(folder(), 64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = file(annualXml);
    writeFile(path, "the earlier export");
    disk.fill();

    EXPECT_EQ(errorOf([&] { writeFile(path, QByteArray(2000, 'x')); }).toStdString(),
              QStringLiteral("Файл «%1» не записан: на диске недостаточно места. Освободите место и повторите.")
                  .arg(native(path))
                  .toStdString());
    EXPECT_EQ(contents(path), QByteArray("the earlier export"));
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

    const test::TableRows noRows({}, {});
    const test::TableRows results(
        {QStringLiteral("subs_code"), QStringLiteral("name"), QStringLiteral("massa"), QStringLiteral("PDS")},
        {{101, QStringLiteral("Цинк"), 0.5, 0.5}});
    const QList<std::pair<const char*, std::function<void(QIODevice*)>>> writers{
        {"xml", [&](QIODevice* d) { writeXml(d, results); }},
        {"report", [&](QIODevice* d) { writeReport(d, reportTemplate(TemplateKind::Full), noRows, noRows, true); }},
    };
    for (const auto& [label, write] : writers) {
        SCOPED_TRACE(label);
        QFile target(file(QString::fromLatin1(label)));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        EXPECT_THROW(write(&target), Error);
    }
}

} // namespace
