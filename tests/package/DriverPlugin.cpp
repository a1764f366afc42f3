// Drives the installed drenolit as a user does, from inside its own process: a Qt generic plugin
// that the package test loads into the unpacked program (QT_QPA_GENERIC_PLUGINS=drenolitdriver),
// so the program under test is the packaged executable itself, not a build of the tests. It links
// Qt only and finds every window and control by its object name.
//
// It waits for the main window with the stored results, records them, enters a calculation in the
// input form (the area from DRENOLIT_DRIVER_AREA, 12,5 by default) and presses "OK", records the new results, writes
// the RTF report, the PDF and the Excel workbook, and ends the program with SIGTERM, as a desktop session does. What it
// saw goes, line by line, to the file named by DRENOLIT_DRIVER_LOG; "done" is its last line when all went well.

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

class Driver final : public QObject
{
public:
    Driver()
    {
        m_log.setFileName(qEnvironmentVariable("DRENOLIT_DRIVER_LOG"));
        m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        m_clock.start();
        // The first step waits for the event loop: the program creates its windows after this.
        QTimer::singleShot(100, this, [this] { step(); });
    }

private:
    void say(const QString& line) { m_log.write(line.toUtf8() + '\n'); }

    [[noreturn]] void fail(const QString& why)
    {
        say(QStringLiteral("failed: ") + why);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            QStringList texts;
            for (const QLabel* l : w->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    texts << l->text();
            say(QStringLiteral("visible: %1 «%2» %3")
                    .arg(w->objectName(), w->windowTitle(), texts.join(QStringLiteral(" | "))));
        }
        std::_Exit(3);
    }

    static QWidget* window(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }

    template <typename T> T* in(QWidget* w, const char* name)
    {
        T* child = w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
        if (!child)
            fail(QStringLiteral("no %1").arg(QLatin1String(name)));
        return child;
    }

    // The main window's grid, one line of display texts per row.
    QStringList gridRows()
    {
        auto* grid = in<QTableView>(window("TForm1"), "DBGridEh1");
        const QAbstractItemModel* model = grid->model();
        QStringList rows;
        for (int r = 0; model && r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    cells << model->index(r, c).data().toString();
            rows << cells.join(u';');
        }
        return rows;
    }

    // A message box the program shows (an error at start) is written down and answered with OK.
    void answerMessageBoxes()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                say(QStringLiteral("message: ") + box->text());
                box->accept();
            }
        }
    }

    // Waits for `ready`, then does `then`; a step that never becomes ready fails the run.
    void await(const QString& what, std::function<bool()> ready, std::function<void()> then)
    {
        QElapsedTimer waited;
        waited.start();
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, what, ready = std::move(ready), then = std::move(then), waited, poll]() {
            if (ready()) {
                then();
                return;
            }
            if (waited.elapsed() > 60000)
                fail(QStringLiteral("timed out waiting for ") + what);
            QTimer::singleShot(50, this, *poll);
        };
        QTimer::singleShot(0, this, *poll);
    }

    void pick(QComboBox* list, const QString& text)
    {
        const int row = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row < 0)
            fail(QStringLiteral("no «%1» in %2").arg(text, list->objectName()));
        list->setCurrentIndex(row);
        Q_EMIT list->activated(row);
    }

    void step()
    {
        await(
            QStringLiteral("the main window with results"),
            [this] {
                answerMessageBoxes();
                return window("TForm1") && !window("TForm16");
            },
            [this] {
                const QStringList rows = gridRows();
                for (const QString& row : rows)
                    say(QStringLiteral("start: ") + row);
                QWidget* main = window("TForm1");
                say(QStringLiteral("volumes: %1;%2;%3")
                        .arg(in<QLineEdit>(main, "sEdit5")->text(), in<QLineEdit>(main, "sEdit6")->text(),
                             in<QLineEdit>(main, "sEdit7")->text()));
                m_before = rows;
                QAbstractButton* input = in<QAbstractButton>(main, "sSpeedButton1");
                // The input form is modal: it is clicked from the event loop, and the steps go on in its loop.
                QTimer::singleShot(0, input, &QAbstractButton::click);
                await(
                    QStringLiteral("the input form"), [] { return window("TForm2") != nullptr; },
                    [this] { calculate(); });
            });
    }

    void calculate()
    {
        QWidget* form = window("TForm2");
        pick(in<QComboBox>(form, "sComboBox8"), QStringLiteral("Промышленно-урбанизированные"));
        pick(in<QComboBox>(form, "sComboBox9"), QStringLiteral("Машиностроительное предприятие"));
        in<QRadioButton>(form, "sRadioButton6")->setChecked(true);
        const std::pair<const char*, bool> checks[] = {{"sCheckBox1", false}, {"sCheckBox2", true},
                                                       {"sCheckBox3", false}, {"sCheckBox4", false},
                                                       {"sCheckBox5", false}, {"sCheckBox6", true}};
        for (const auto& [name, on] : checks) {
            QCheckBox* box = in<QCheckBox>(form, name);
            if (box->isChecked() != on)
                box->click();
        }
        const QByteArray area = qgetenv("DRENOLIT_DRIVER_AREA");
        const std::pair<const char*, const char*> values[] = {{"sEdit5", area.isEmpty() ? "12,5" : area.constData()},
                                                              {"sEdit14", "5"},
                                                              {"sEdit7", "2"},
                                                              {"sEdit6", "20"},
                                                              {"sEdit11", "1000"},
                                                              {"sEdit9", "1,2"},
                                                              {"sEdit10", "100"},
                                                              {"sEdit3", "0,82"},
                                                              {"sEdit4", "0,56"},
                                                              {"sEdit1", "400"},
                                                              {"sEdit2", "150"}};
        for (const auto& [name, value] : values)
            in<QLineEdit>(form, name)->setText(QString::fromUtf8(value));
        QTimer::singleShot(0, in<QAbstractButton>(form, "sBitBtn1"), &QAbstractButton::click);
        await(
            QStringLiteral("the calculation's results"),
            [this] { return !window("TForm2") && window("TForm1") && gridRows() != m_before; },
            [this] {
                for (const QString& row : gridRows())
                    say(QStringLiteral("calculated: ") + row);
                outputs();
            });
    }

    void outputs()
    {
        QWidget* main = window("TForm1");
        struct Output
        {
            const char* trigger; // a button or an action of the main window
            QString file;
        };
        const QList<Output> files{{"sSpeedButton8", QStringLiteral("Отчеты/Отчет дренолит.rtf")},
                                  {"actionPdf", QStringLiteral("Отчеты/Отчет дренолит.pdf")},
                                  {"actionXlsx", QStringLiteral("Отчеты/Дренолит.xlsx")}};
        auto next = std::make_shared<std::function<void(int)>>();
        *next = [this, main, files, next](int i) {
            if (i == files.size()) {
                say(QStringLiteral("folder: ") + QDir::currentPath());
                say(QStringLiteral("done"));
                ::kill(::getpid(), SIGTERM);
                return;
            }
            const Output& o = files.at(i);
            if (auto* button = main->findChild<QAbstractButton*>(QLatin1String(o.trigger)))
                QTimer::singleShot(0, button, &QAbstractButton::click);
            else
                QTimer::singleShot(0, in<QAction>(main, o.trigger), &QAction::trigger);
            const QString path = QDir::current().filePath(o.file);
            await(
                o.file, [path] { return QFileInfo(path).size() > 0; },
                [this, path, i, next] {
                    say(QStringLiteral("file: ") + path);
                    (*next)(i + 1);
                });
        };
        (*next)(0);
    }

    QFile m_log;
    QElapsedTimer m_clock;
    QStringList m_before;
};

} // namespace

class DriverPlugin final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")

public:
    QObject* create(const QString& key, const QString& /*parameters after the key*/) override
    {
        return key.compare(QLatin1String("drenolitdriver"), Qt::CaseInsensitive) == 0 ? new Driver : nullptr;
    }
};

#include "DriverPlugin.moc"
