#pragma once

#include "journal/Snapshot.h"

#include <QColor>
#include <QWidget>

namespace drenolit {

// Two kept calculations side by side: for every pollutant the figures of both and their
// difference, and every input, coefficient and volume of both with those that differ marked.
class JournalCompareWindow final : public QWidget
{
    Q_OBJECT

public:
    // `first` is shown as "А", `second` as "Б"; differences are Б − А.
    JournalCompareWindow(const journal::Snapshot& first, const journal::Snapshot& second, QWidget* parent);
    Q_DISABLE_COPY_MOVE(JournalCompareWindow)

    // The background of what differs; cells that differ also hold true in differsRole.
    static QColor differenceColour() { return {255, 226, 125}; }
    static constexpr int differsRole = Qt::UserRole + 1;
};

} // namespace drenolit
