/*
 * Runs the Python reader script on a workbook and parses what it prints on standard output as one
 * JSON object.
 */
#include "support/ReadBack.h"

#include <QJsonDocument>
#include <QProcess>

namespace drenolit::test {

QJsonObject readWorkbook(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(DRENOLIT_READ_XLSX), path});
    // A timeout, crash or non-zero exit gives an empty object, with the script's standard error as
    // the warning.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace drenolit::test
