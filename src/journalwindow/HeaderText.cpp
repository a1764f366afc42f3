/*
 * Breaks a title into lines greedily, word by word, keeping the runs of blanks out of the result.
 */
#include "journalwindow/HeaderText.h"

#include <QStringList>

namespace drenolit {

QString wrappedTitle(const QString& title, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : title.split(QChar(u' '), Qt::SkipEmptyParts)) {
        // A word longer than width still gets a line of its own. With width 14, "Общая масса, т"
        // (12 + 1 + 1 = 14) stays on one line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QChar(u'\n'));
}

} // namespace drenolit
