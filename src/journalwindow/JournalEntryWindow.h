#pragma once

#include "journal/Snapshot.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableView;

namespace drenolit {

// A kept calculation, read-only, laid out as the main window shows results: title, territory
// line, the results columns and the four volume boxes.
class JournalEntryWindow final : public QWidget
{
    Q_OBJECT

public:
    JournalEntryWindow(const journal::Snapshot& snapshot, QWidget* parent);
    Q_DISABLE_COPY_MOVE(JournalEntryWindow)

    int entryId() const { return m_id; }

private:
    int m_id;
};

} // namespace drenolit
