#pragma once

#include <QString>

namespace drenolit {

// A column title broken into lines at blanks, none much longer than `width` characters: table
// headers do not wrap by themselves.
QString wrappedTitle(const QString& title, int width = 14);

} // namespace drenolit
