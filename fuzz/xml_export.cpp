// The XML export with any text in any field: libxml2 reads the file as well-formed windows-1251
// XML with CRLF lines, finds one element per row in order, and every value comes back character
// for character, tabs and line breaks included; only a character XML cannot hold at all (most
// C0 controls, unpaired surrogates, U+FFFE, U+FFFF) comes back as U+FFFD.

#include "FuzzCheck.h"
#include "FuzzRows.h"
#include "reports/RowSource.h"
#include "reports/XmlExport.h"
#include "store/Error.h"

#include <QHash>
#include <QStringDecoder>
#include <fuzzer/FuzzedDataProvider.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

using namespace drenolit;
using namespace drenolit::reports;
using drenolit::fuzz::anyText;
using drenolit::fuzz::FuzzRows;

namespace {

const QStringList fields{QStringLiteral("subs_code"), QStringLiteral("name"), QStringLiteral("massa"),
                         QStringLiteral("pds")};
const char* const attributes[] = {"code", "name", "massa", "PDS"};

// Code points of a UTF-16 text; an unpaired surrogate stays itself.
QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
            ++i;
        } else {
            out.append(u);
        }
    }
    return out;
}

bool xmlCanHold(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// What a reader must get back for `written`.
QList<char32_t> expectedBack(const QList<char32_t>& written)
{
    QList<char32_t> out;
    for (const char32_t c : written)
        out.append(xmlCanHold(c) ? c : char32_t(0xFFFD));
    return out;
}

// libxml2 gives UTF-8; a leading U+FEFF is a character of the value here, not a byte-order mark.
QString fromXml(const xmlChar* utf8)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(reinterpret_cast<const char*>(utf8));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    xmlInitParser();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    FuzzRows rows;
    const int count = in.ConsumeIntegralInRange(0, 4);
    for (int r = 0; r < count; ++r) {
        QHash<QString, QString> row;
        for (const QString& f : fields)
            row.insert(f, anyText(in, 48));
        rows.rows.append(row);
    }

    const QByteArray bytes = exportXml(rows);
    FUZZ_CHECK(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\""),
               QString::fromLatin1(bytes.left(60)));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n')
            FUZZ_CHECK(i > 0 && bytes.at(i - 1) == '\r', QStringLiteral("a line feed without its carriage return"));
        if (bytes.at(i) == '\r')
            FUZZ_CHECK(i + 1 < bytes.size() && bytes.at(i + 1) == '\n',
                       QStringLiteral("a carriage return without its line feed"));
    }
    FUZZ_CHECK(bytes.endsWith("\r\n"), QStringLiteral("the last line has no CRLF"));

    xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "export.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        FUZZ_CHECK(doc, QStringLiteral("not well-formed: ") +
                            (error && error->message ? QString::fromUtf8(error->message).trimmed() : QString()));
    }

    // REPORT / F Program / F Version / F Environment / one F per row.
    const auto firstElement = [](xmlNodePtr parent) {
        xmlNodePtr child = parent ? parent->children : nullptr;
        while (child && child->type != XML_ELEMENT_NODE)
            child = child->next;
        return child;
    };
    xmlNodePtr environment = xmlDocGetRootElement(doc);
    for (int level = 0; level < 3; ++level)
        environment = firstElement(environment);
    FUZZ_CHECK(environment, QStringLiteral("no F Environment element"));
    xmlNodePtr node = firstElement(environment);
    int row = 0;
    for (xmlNodePtr e = node; e; e = e->next) {
        if (e->type != XML_ELEMENT_NODE)
            continue;
        FUZZ_CHECK(row < count, QStringLiteral("more elements than rows"));
        for (int f = 0; f < 4; ++f) {
            xmlChar* value = xmlGetProp(e, reinterpret_cast<const xmlChar*>(attributes[f]));
            FUZZ_CHECK(value, QStringLiteral("row %1 has no %2").arg(row).arg(QLatin1String(attributes[f])));
            const QString written = rows.rows.at(row).value(fields.at(f));
            const QString read = fromXml(value);
            xmlFree(value);
            FUZZ_CHECK(codePoints(read) == expectedBack(codePoints(written)),
                       fuzz::shown(written) + QStringLiteral(" reads back as ") + fuzz::shown(read));
        }
        ++row;
    }
    FUZZ_CHECK(row == count, QStringLiteral("%1 elements for %2 rows").arg(row).arg(count));
    xmlFreeDoc(doc);
    return 0;
}
