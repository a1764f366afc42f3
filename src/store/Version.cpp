/*
 * Returns the text of the DRENOLIT_VERSION macro as a QString.
 */
#include "store/Version.h"

namespace drenolit {

QString versionText()
{
    return QStringLiteral(DRENOLIT_VERSION);
}

} // namespace drenolit
