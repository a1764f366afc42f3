#pragma once

#include <QString>

namespace drenolit {

// The program's version as users read it ("1.0.0"): the CMake project version, shown in «О программе»,
// the splash, --version of both programs and every journal entry.
QString versionText();

} // namespace drenolit
