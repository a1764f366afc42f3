#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Дренолит"));
    drenolit::Database db(drenolit::ConnectionSettings::load());
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Silvanter. Модуль Дренолит"));
    w.resize(956, 506);
    w.show();
    try {
        db.connection();
    } catch (const drenolit::Error& e) {
        QMessageBox::critical(&w, QStringLiteral("Дренолит"), e.text());
    }
    return app.exec();
}
