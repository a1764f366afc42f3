#pragma once

#include <QString>

namespace drenolit::print {

// The signature block of the printed report and whether the charts page follows it. Kept in
// the [Report] section of drenolit.ini; an unset value prints as a blank line to fill in by hand.
struct ReportSettings final
{
    QString organisation;
    QString position; // the executor's position
    QString executor; // the executor's name
    QString date;
    bool chartsPage = false;

    static ReportSettings load(const QString& fileName);
    // Replaces the [Report] section of the file and keeps every other line as it was, comments
    // included. A failed write throws drenolit::Error.
    void save(const QString& fileName) const;

    friend bool operator==(const ReportSettings&, const ReportSettings&) = default;
};

} // namespace drenolit::print
