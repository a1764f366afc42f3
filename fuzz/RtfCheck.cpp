#include "RtfCheck.h"

namespace drenolit::fuzz {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Builds a failing result, leaving ok false and appending the offset, as in "an 8-bit byte at byte
// 12".
RtfCheck failed(const QString& problem, qsizetype at)
{
    RtfCheck r;
    r.problem = problem + QStringLiteral(" at byte ") + QString::number(at);
    return r;
}

} // namespace

RtfCheck checkRtf(const QByteArray& d)
{
    if (!d.startsWith("{\\rtf1"))
        return failed(QStringLiteral("no {\\rtf1 header"), 0);
    RtfCheck result;
    int depth = 0;
    int fallbackDue = 0; // characters still to skip after \u
    bool inCell = false; // after \intbl of a cell paragraph, until \cell
    QString cell;
    qsizetype i = 0;
    const qsizetype n = d.size();
    // Every visible character passes through here, and a fallback character that is due is
    // swallowed instead of being added to the cell.
    const auto text = [&](QChar c) {
        if (fallbackDue > 0) {
            --fallbackDue;
            return;
        }
        if (inCell)
            cell += c;
    };
    while (i < n) {
        const char c = d.at(i);
        if (static_cast<unsigned char>(c) >= 0x80)
            return failed(QStringLiteral("an 8-bit byte"), i);
        if (c == '{') {
            // A '{' at depth 0 is allowed only at offset 0, so a second top-level group is
            // refused.
            if (depth == 0 && i != 0)
                return failed(QStringLiteral("text after the document's group"), i);
            ++depth;
            ++i;
        } else if (c == '}') {
            if (fallbackDue > 0)
                return failed(QStringLiteral("a group ends where the fallback of \\u belongs"), i);
            // Depth is lowered before the test, so "{}}" fails at offset 2.
            if (--depth < 0)
                return failed(QStringLiteral("a closing brace without its group"), i);
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i; // line ends carry no meaning in RTF
        } else if (static_cast<unsigned char>(c) < 0x20) {
            return failed(QStringLiteral("a control character"), i);
        } else if (c != '\\') {
            if (depth == 0)
                return failed(QStringLiteral("text after the document's group"), i);
            text(QChar::fromLatin1(c));
            ++i;
        } else if (i + 1 >= n) {
            return failed(QStringLiteral("a lone backslash at the end"), i);
        } else if (d.at(i + 1) == '\\' || d.at(i + 1) == '{' || d.at(i + 1) == '}') {
            text(QChar::fromLatin1(d.at(i + 1)));
            i += 2;
        } else if (d.at(i + 1) == '\'') {
            if (i + 3 >= n || !isHex(d.at(i + 2)) || !isHex(d.at(i + 3)))
                return failed(QStringLiteral("\\' without two hex digits"), i);
            if (fallbackDue > 0)
                --fallbackDue;
            else
                return failed(QStringLiteral("a code-page byte outside a \\u fallback"), i);
            i += 4;
        } else if (isLetter(d.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isLetter(d.at(j)))
                ++j;
            // The word's letters run from i+1 to j, an optional minus and digits follow as its
            // parameter, and one trailing space is swallowed.
            const QByteArray word = d.mid(i + 1, j - i - 1);
            if (word.size() > 32)
                return failed(QStringLiteral("a control word longer than 32 letters"), i);
            const qsizetype numberStart = j;
            if (j < n && d.at(j) == '-')
                ++j;
            while (j < n && isDigit(d.at(j)))
                ++j;
            const QByteArray number = d.mid(numberStart, j - numberStart);
            // A lone minus is refused, while an empty parameter is allowed.
            if (number == "-")
                return failed(QStringLiteral("a minus without digits"), i);
            if (j < n && d.at(j) == ' ')
                ++j; // the delimiter belongs to the word
            if (fallbackDue > 0)
                return failed(QStringLiteral("a control word where the fallback of \\u belongs"), i);
            if (word == "u") {
                bool ok = false;
                const int value = number.toInt(&ok);
                if (!ok || value < -32768 || value > 32767)
                    return failed(QStringLiteral("\\u out of the 16-bit range"), i);
                if (inCell)
                    cell += QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value));
                // Exactly one fallback is then due, and the next plain character, escaped symbol
                // or \' byte consumes it.
                fallbackDue = 1;
            } else if (word == "intbl") {
                // \intbl starts a fresh cell text even if one was already open.
                inCell = true;
                cell.clear();
            } else if (word == "cell") {
                if (!inCell)
                    return failed(QStringLiteral("\\cell outside a cell paragraph"), i);
                result.cellTexts.append(cell);
                inCell = false;
            } else if (word == "line") {
                if (inCell)
                    cell += u'\n';
            } else if (word == "par" || word == "row" || word == "pard") {
                // \pard is accepted inside a cell but \par and \row are not, and any other control
                // word is skipped.
                if (inCell && word != "pard")
                    return failed(QStringLiteral("a paragraph ends inside a cell"), i);
            }
            i = j;
        } else {
            return failed(QStringLiteral("a backslash before ") + QChar::fromLatin1(d.at(i + 1)), i);
        }
    }
    // At the end every group must be closed and no fallback may still be due, and these failures
    // report the offset n, the document's length.
    if (depth != 0)
        return failed(QStringLiteral("unclosed groups: ") + QString::number(depth), n);
    if (fallbackDue > 0)
        return failed(QStringLiteral("\\u without its fallback"), n);
    result.ok = true;
    return result;
}

} // namespace drenolit::fuzz
