#pragma once

#include <QString>

namespace drenolit::installation {

// An installed program (a package, or an unpacked package tree) keeps its delivered files in
// <bin>/../share/drenolit beside its executable, and each user's database, settings and reports
// in a folder of their own. Run from the build tree it has no such folder and works, as always,
// in the current folder.

// The delivered files' folder of the program in `executableFolder`: empty unless it holds the
// delivered BASE.FDB.
QString sharedFolder(const QString& executableFolder);

// sharedFolder() of the running program.
QString sharedFolder();

// The user's data folder: $XDG_DATA_HOME/drenolit, by default ~/.local/share/drenolit.
QString userFolder();

// Makes `user` ready to work in: creates it (open to its owner only) and copies the delivered
// BASE.FDB and drenolit.ini from `shared` when it lacks them. A file the user has is never
// replaced: a newer program brings an older database up to date when it attaches it. The copies
// appear whole or not at all, and drenolit.ini, which holds the database password, is readable by
// its owner only. Throws drenolit::Error with a message for the user when the folder cannot be
// made ready.
void prepareUserFolder(const QString& shared, const QString& user);

// For an installed program: the user's folder, made ready. Empty when run from the build tree.
QString preparedUserFolder();

// The methodology document the help menu opens: the one in the current folder, or else the
// delivered one of an installed program.
QString methodologyPath();

} // namespace drenolit::installation
