/*
 * Names and locates the files the report and the export write: the reports folder under the
 * current working directory, file names with their optional period suffix, and labels made fit for
 * a name. withLabel measures in UTF-8 what the name around a label already takes, and
 * labelInFileName cleans and cuts the label to the rest of the 255 bytes.
 */
#include "reports/ReportFiles.h"

#include "store/Error.h"
#include "store/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace drenolit::reports {

namespace {

bool digitsOnly(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString reportsFolderName()
{
    return QStringLiteral("Отчеты");
}

QString reportsFolderPath()
{
    return QDir::current().absoluteFilePath(reportsFolderName());
}

bool tryMakeReportsFolder()
{
    // A folder that is there already (also through a link) is left as it is; anything else in its
    // place makes the creation fail.
    return QFileInfo(reportsFolderPath()).isDir() || QDir().mkdir(reportsFolderPath());
}

void makeReportsFolder()
{
    if (tryMakeReportsFolder())
        return;
    // errno is read at once, before building the message can change it.
    const int error = errno;
    throw Error(QStringLiteral("Папка отчетов «%1» не создана: %2")
                    .arg(files::shown(reportsFolderPath()), files::reason(reportsFolderPath(), error, true)));
}

QString reportsFilePath(const QString& fileName)
{
    // The path is relative, so it names the same place as reportsFolderPath only while the working
    // directory stays unchanged.
    return QDir(reportsFolderName()).filePath(fileName);
}

QString periodSuffix(bool quarterly, const QString& quarter, const QString& year)
{
    // An empty year passes digitsOnly but fails the size check. Quarter "5" or a two-digit year
    // gives no suffix, just as an annual calculation does.
    const bool valid =
        quarter.size() == 1 && quarter.at(0) >= u'1' && quarter.at(0) <= u'4' && year.size() == 4 && digitsOnly(year);
    if (!quarterly || !valid)
        return {};
    return QStringLiteral(" ") + quarter + QStringLiteral("кв. ") + year + QStringLiteral("г");
}

QString labelInFileName(const QString& label, qsizetype reservedBytes)
{
    // File systems count a name's bytes: 255 of them, in UTF-8 two for a Cyrillic letter.
    constexpr qsizetype nameBytes = 255;
    QString cleaned;
    cleaned.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        const QChar c = label.at(i);
        // Half of a pair without its other half has no UTF-8 form.
        const bool paired = (c.isHighSurrogate() && i + 1 < label.size() && label.at(i + 1).isLowSurrogate()) ||
                            (c.isLowSurrogate() && i > 0 && label.at(i - 1).isHighSurrogate());
        const bool forbidden =
            c < u' ' || c == QChar(0x7F) || (c.isSurrogate() && !paired) || QStringLiteral("\\/:*?\"<>|").contains(c);
        cleaned += forbidden ? QChar(u'_') : c;
    }
    const auto trimEnds = [](QString& text) {
        while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'.'))
            text.remove(0, 1);
        while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'.'))
            text.chop(1);
    };
    // Trimmed before the cut so that end blanks use none of the budget, and again after it,
    // because the cut can leave a blank or dot at the end.
    trimEnds(cleaned);
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < cleaned.size()) {
        // A character outside the basic plane is a pair of halves: both or none.
        const qsizetype width = cleaned.at(end).isHighSurrogate() && end + 1 < cleaned.size() ? 2 : 1;
        const qsizetype charBytes = cleaned.mid(end, width).toUtf8().size();
        // With 40 bytes reserved, 215 are left: 107 Cyrillic letters take 214, and the 108th would
        // need 216, so the cut comes before it.
        if (bytes + charBytes + reservedBytes > nameBytes)
            break;
        bytes += charBytes;
        end += width;
    }
    cleaned.truncate(end);
    trimEnds(cleaned);
    return cleaned;
}

QString withLabel(const QString& fileName, const QString& label)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    // For "Дренолит.xml" the stem takes 16 bytes, the blank 1 and ".xml" 4, which leaves 234 for
    // the label.
    const QString part = labelInFileName(label, (stem + u' ' + extension).toUtf8().size());
    // A label that cleans to nothing leaves the name as it was, with no stray blank.
    return part.isEmpty() ? fileName : stem + u' ' + part + extension;
}

QString reportFileName(const QString& suffix)
{
    return QStringLiteral("Отчет дренолит") + suffix + QStringLiteral(".rtf");
}

QString xmlFileName(const QString& suffix)
{
    return QStringLiteral("Дренолит") + suffix + QStringLiteral(".xml");
}

} // namespace drenolit::reports
