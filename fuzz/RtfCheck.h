#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace drenolit::fuzz {

// What an RTF reader needs of a document, checked without the project's own RTF code: 7-bit
// bytes, one outer group, balanced braces, every control word and symbol well formed, every \u
// in 16-bit range with its one fallback character (\uc1). On success `cellTexts` holds the text
// of every table cell as a reader would show it (\line as '\n'); on failure `problem` says what.
struct RtfCheck final
{
    bool ok = false;
    QString problem;
    QStringList cellTexts;
};

RtfCheck checkRtf(const QByteArray& document);

} // namespace drenolit::fuzz
