#pragma once

#include <QByteArray>
#include <QString>

// The files the report and the export write: the reports folder, the file names and the write
// that either replaces a file whole or leaves it as it was.
namespace drenolit::reports {

// "Отчеты", a folder in the current working directory, like every file the program uses.
QString reportsFolderName();
// Its absolute path.
QString reportsFolderPath();
// Creates the reports folder (one level) unless it is there. Throws drenolit::Error naming the
// folder and saying why when it cannot be made.
void makeReportsFolder();
// The same for callers that go on without the folder: false when it is not there afterwards.
bool tryMakeReportsFolder();
// The path of a file in the reports folder.
QString reportsFilePath(const QString& fileName);

// Empty for an annual calculation; " " + quarter + "кв. " + year + "г" for a quarterly one.
// Quarter and year are taken exactly as their sources hold them, and only when they are a
// quarter (1 to 4) and a year of four digits: anything else would end up in the file name.
QString periodSuffix(bool quarterly, const QString& quarter, const QString& year);
// The one rule for a label in a file name: characters a file name cannot hold (controls and
// \ / : * ? " < > |) become '_', blanks and dots at the ends go, and the label is cut, on a
// character boundary, so that `reservedBytes` more bytes (in UTF-8) still fit in the 255 bytes a
// file system allows a name. Empty for a label of nothing but blanks.
QString labelInFileName(const QString& label, qsizetype reservedBytes);
// `fileName` with " " + the label before its extension, cut to fit.
QString withLabel(const QString& fileName, const QString& label);

QString reportFileName(const QString& suffix); // "Отчет дренолит" + suffix + ".rtf"
QString xmlFileName(const QString& suffix);    // "Дренолит" + suffix + ".xml"

} // namespace drenolit::reports
