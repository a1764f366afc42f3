#pragma once

#include "journal/Snapshot.h"

#include <QWidget>

namespace drenolit {

// The journal's changes, newest first: which entry was deleted, relabelled, marked final or
// unmarked, when by the engine's clock, and by which user of the system and of the database.
class JournalLogWindow final : public QWidget
{
    Q_OBJECT

public:
    JournalLogWindow(const QList<journal::LogEntry>& log, QWidget* parent);
    Q_DISABLE_COPY_MOVE(JournalLogWindow)
};

} // namespace drenolit
