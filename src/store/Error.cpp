/*
 * Defines the constructor of the core's one failure type, keeping its text in UTF-8 as well for
 * what().
 */
#include "store/Error.h"

namespace drenolit {

// m_text is declared before m_utf8, so it is already moved in when converted; what() then points
// into the stored bytes.
Error::Error(QString text, Cause cause) : m_text(std::move(text)), m_utf8(m_text.toUtf8()), m_cause(cause) {}

} // namespace drenolit
