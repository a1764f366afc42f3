#pragma once

#include "store/ConnectionSettings.h"

#include <QString>
#include <QTemporaryDir>

namespace drenolit::test {

// A private copy of the built BASE.FDB in a temporary folder, removed with the object.
// Every test works on its own copy: the embedded engine locks a file for one process.
class TestDatabase final
{
public:
    TestDatabase();
    // A copy of another file, such as the benchmarks' large database.
    explicit TestDatabase(const QString& source);

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

    // Runs one SQL statement on the copy over a short-lived connection of its own, for fixtures.
    // Returns the engine's message on failure, an empty string on success.
    QString exec(const QString& sql) const;

    static QString builtDatabase();

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_valid = false;
};

// The program's connection settings with the database file at `path`, the rest as by default.
ConnectionSettings settingsFor(const QString& path);

} // namespace drenolit::test
