/*
 * Routes every message box, question, file picker, text prompt and shell opening through one
 * place. When a Recorder has been set, each call appends its text to the recorder's lists and
 * takes its answer, file name, text or saved-file choice from the front of the recorder's queues,
 * so no dialog is shown; otherwise it shows the matching Qt dialog or calls the desktop services.
 * The recorder is held as a raw pointer and is not owned, so it must be reset with
 * setRecorder(nullptr) before it is destroyed.
 */
#include "widgets/Ui.h"

#include "store/Error.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace drenolit::ui {

namespace {

// Global for the whole program and changed only through setRecorder.
Recorder* currentRecorder = nullptr;

// Modal: returns only when the user closes the box.
void box(QMessageBox::Icon icon, const QString& text, QWidget* parent)
{
    QMessageBox mb(icon, applicationTitle(), text, QMessageBox::Ok, parent);
    mb.setObjectName(QStringLiteral("MessageBox"));
    mb.exec();
}

} // namespace

QString applicationTitle()
{
    return QStringLiteral("Дренолит");
}

void setRecorder(Recorder* recorder)
{
    currentRecorder = recorder;
}

Recorder* recorder()
{
    return currentRecorder;
}

void showMessage(const QString& text, QWidget* parent)
{
    if (currentRecorder) {
        currentRecorder->messages << text;
        return;
    }
    box(QMessageBox::NoIcon, text, parent);
}

void showError(const QString& text, QWidget* parent)
{
    if (currentRecorder) {
        currentRecorder->errors << text;
        return;
    }
    box(QMessageBox::Critical, text, parent);
}

void showSaved(const QString& text, const QString& path, QWidget* parent)
{
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    // E.g. text "Saved" with path out/a.txt gives two lines: "Saved", then the file's absolute
    // path with native separators.
    const QString message = text + QStringLiteral("\n") + shown;
    SavedChoice choice = SavedChoice::Close;
    if (currentRecorder) {
        currentRecorder->messages << message;
        currentRecorder->saved << shown;
        // With the choice queue empty, the recorded run behaves like pressing OK: nothing is
        // opened.
        if (!currentRecorder->savedChoices.isEmpty())
            choice = currentRecorder->savedChoices.takeFirst();
    } else {
        QMessageBox mb(QMessageBox::Information, applicationTitle(), message, QMessageBox::NoButton, parent);
        mb.setObjectName(QStringLiteral("SavedBox"));
        QPushButton* open = mb.addButton(QStringLiteral("Открыть"), QMessageBox::ActionRole);
        open->setObjectName(QStringLiteral("savedOpen"));
        QPushButton* folder = mb.addButton(QStringLiteral("Открыть папку"), QMessageBox::ActionRole);
        folder->setObjectName(QStringLiteral("savedOpenFolder"));
        mb.addButton(QMessageBox::Ok);
        mb.exec();
        // OK, or closing the box, leaves the choice at Close.
        if (mb.clickedButton() == open)
            choice = SavedChoice::OpenFile;
        else if (mb.clickedButton() == folder)
            choice = SavedChoice::OpenFolder;
    }
    if (choice == SavedChoice::Close)
        return;
    // Open folder opens the directory that contains the file, not the file.
    const QString target = choice == SavedChoice::OpenFile ? file.absoluteFilePath() : file.absolutePath();
    // The failure goes through showError, so a recorder receives it too.
    if (!openPath(target))
        showError(QStringLiteral("Не удалось открыть «%1»: файл не найден или для него нет программы.")
                      .arg(QDir::toNativeSeparators(target)),
                  parent);
}

bool openPath(const QString& path)
{
    // A missing target fails as the shell would, recorded or not.
    if (!QFileInfo::exists(path))
        return false;
    if (currentRecorder) {
        currentRecorder->opened << path;
        // shellSucceeds lets a recorded run make an existing file fail to open.
        return currentRecorder->shellSucceeds;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openUrl(const QUrl& url)
{
    if (currentRecorder) {
        currentRecorder->opened << url.toString();
        return currentRecorder->shellSucceeds;
    }
    return QDesktopServices::openUrl(url);
}

void showException(const std::exception_ptr& error)
{
    QString text;
    try {
        // Rethrowing is the only way to learn the stored exception's type; the catch clauses try
        // the program's Error first, then any standard exception, whose what() is decoded as local
        // 8-bit text.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        text = e.text();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Something that is not an error object: shown as an error with an empty text.
    }
    // Shown with no parent widget.
    showError(text);
}

namespace {

Answer question(const QString& text, QWidget* parent, bool withCancel, Answer byDefault)
{
    if (currentRecorder) {
        currentRecorder->questions << text;
        // The default answer is recorded as well, so a recorded run can check which button the
        // dialog would have preselected.
        currentRecorder->defaults << byDefault;
        if (!currentRecorder->answers.isEmpty())
            return currentRecorder->answers.takeFirst();
        // An empty answer queue acts as closing the box: Cancel when offered, otherwise No.
        return withCancel ? Answer::Cancel : Answer::No;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox mb(QMessageBox::Question, applicationTitle(), text, buttons, parent);
    mb.setObjectName(QStringLiteral("MessageBox"));
    mb.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    mb.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    if (withCancel)
        mb.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Any default other than No preselects Yes; askDestructive passes No so Enter does not confirm
    // a destructive step.
    mb.setDefaultButton(byDefault == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    switch (mb.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Escape or the close button ends here: Cancel when offered, else No.
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

} // namespace

Answer ask(const QString& text, QWidget* parent, bool withCancel)
{
    return question(text, parent, withCancel, Answer::Yes);
}

Answer askDestructive(const QString& text, QWidget* parent)
{
    return question(text, parent, false, Answer::No);
}

QString openFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    // Both file pickers take from one fileNames queue in call order; an empty queue gives an empty
    // name, as a cancelled dialog does.
    if (currentRecorder)
        return currentRecorder->fileNames.isEmpty() ? QString() : currentRecorder->fileNames.takeFirst();
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter)
{
    if (currentRecorder)
        return currentRecorder->fileNames.isEmpty() ? QString() : currentRecorder->fileNames.takeFirst();
    return QFileDialog::getSaveFileName(parent, caption, fileName, filter);
}

std::optional<QString> askText(const QString& prompt, const QString& initial, QWidget* parent)
{
    if (currentRecorder) {
        // The prompt goes into the same questions list as ask's texts, so the list keeps the order
        // in which all of them were asked.
        currentRecorder->questions << prompt;
        if (currentRecorder->texts.isEmpty())
            return std::nullopt;
        return currentRecorder->texts.takeFirst();
    }
    bool ok = false;
    const QString text = QInputDialog::getText(parent, applicationTitle(), prompt, QLineEdit::Normal, initial, &ok);
    // Cancelling gives nullopt, so a cancelled prompt stays distinct from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace drenolit::ui
