#include "app/Exports.h"

#include "app/TForm1.h"
#include "app/TForm10.h"
#include "journal/EntryOutputs.h"
#include "journal/Snapshot.h"
#include "reports/ReportFiles.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "widgets/Ui.h"

#include <QFileInfo>

namespace drenolit {

// Both print the calculation the main window shows, as it was calculated (or, for a calculation
// stored without a journal entry, as the start-up load read it): neither reads the database at
// the click, so another desk's calculation in between changes neither file nor the grid.

void writeCalculationReport(TForm1& main, TForm10& done)
{
    const journal::Snapshot& shown = main.calculationShown();
    // The folder comes first, as before the report is prepared; why it is missing is told below.
    reports::tryMakeReportsFolder();
    const QString path = reports::reportsFilePath(reports::reportFileName(journal::periodSuffix(shown)));

    // A fault of the template or the data is no failure to create the file: it goes to the error
    // display. Success is the write itself: a file left from an earlier report does not count.
    const QByteArray rtf = journal::report(shown);
    try {
        reports::makeReportsFolder();
        files::write(path, rtf);
    } catch (const Error& e) {
        ui::showMessage(QStringLiteral("Не удалось создать файл отчета") + u'\n' + e.text());
        return;
    }
    done.showDialog();
}

void exportResultsXml(TForm1& main, TForm10& done)
{
    const journal::Snapshot& shown = main.calculationShown();
    const QByteArray xml = journal::exportXml(shown);

    reports::makeReportsFolder();
    const QString path = reports::reportsFilePath(reports::xmlFileName(journal::periodSuffix(shown)));
    files::write(path, xml);
    if (QFileInfo::exists(path))
        done.showDialog();
}

} // namespace drenolit
