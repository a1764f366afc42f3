// Attaches the file named on the command line as the program does, which upgrades it; the
// upgrade test kills this process at chosen moments.
#include "store/Database.h"
#include "store/Error.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    try {
        drenolit::ConnectionSettings s;
        s.database = QString::fromLocal8Bit(argv[1]);
        drenolit::Database db(s);
        db.connection();
    } catch (const drenolit::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
