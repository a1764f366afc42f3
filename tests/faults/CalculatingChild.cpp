// The program as main.cpp starts it (termination signals, the engine's attach hook, the windows),
// which then presses the input form's OK once on its own: the many-pollutant kind with the worked
// example, argument "1" for a variant that differs in every stored result (arguments two and three,
// when given, name another territory type and kind). Prints "calculating"
// just before the click and "calculated" once the OK handler has returned, then runs the event
// loop until a signal or the window closes it.

#include "app/Application.h"
#include "app/Program.h"
#include "app/TerminationSignals.h"
#include "input/TForm2.h"
#include "store/Database.h"
#include "support/AppFixture.h"
#include "support/ManyPollutants.h"
#include "widgets/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace drenolit;

namespace {

void pick(QComboBox* list, const QString& text)
{
    const int row = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    list->setCurrentIndex(row);
    Q_EMIT list->activated(row);
}

void pressOk(TForm2& form, bool second, const QString& territory, const QString& kind)
{
    pick(form.findChild<QComboBox*>(QStringLiteral("sComboBox8")), territory);
    pick(form.findChild<QComboBox*>(QStringLiteral("sComboBox9")), kind);
    form.findChild<QCheckBox*>(QStringLiteral("sCheckBox1"))->setChecked(false);
    form.findChild<QCheckBox*>(QStringLiteral("sCheckBox5"))->setChecked(false);
    form.findChild<QCheckBox*>(QStringLiteral("sCheckBox3"))->setChecked(false);
    const std::pair<const char*, const char*> values[] = {{"sEdit5", second ? "12,5" : "10"},
                                                          {"sEdit14", "5"},
                                                          {"sEdit7", "2"},
                                                          {"sEdit6", second ? "20" : "0"},
                                                          {"sEdit11", "1000"},
                                                          {"sEdit9", "1,2"},
                                                          {"sEdit10", "100"},
                                                          {"sEdit3", "0,82"},
                                                          {"sEdit4", "0,56"},
                                                          {"sEdit1", "400"},
                                                          {"sEdit2", "150"}};
    for (const auto& [name, value] : values)
        form.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(value));
    form.open();
    std::puts("calculating");
    std::fflush(stdout);
    form.findChild<QPushButton*>(QStringLiteral("sBitBtn1"))->click();
    std::puts("calculated");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    style::apply(app);
    const bool second = argc > 1 && qstrcmp(argv[1], "1") == 0;
    const QString territory = argc > 3 ? QString::fromLocal8Bit(argv[2]) : test::ManyPollutants::territoryType();
    const QString kind = argc > 3 ? QString::fromLocal8Bit(argv[3]) : test::ManyPollutants::kindName();

    TerminationSignals termination;
    Database::setOpenAttemptHook(&TerminationSignals::install);
    std::unique_ptr<Program> program;
    try {
        program = std::make_unique<Program>(test::quickStart());
    } catch (...) {
        Application::showException(std::current_exception());
        return 1;
    }
    if (termination.isRequested())
        return 0;
    QObject::connect(&termination, &TerminationSignals::requested, &program->mainWindow(), &QWidget::close);
    QTimer::singleShot(0, &program->mainWindow(), [&] { pressOk(program->inputForm(), second, territory, kind); });
    Application::exec();
    return 0;
}
