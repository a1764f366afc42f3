#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <exception>
#include <optional>

class QWidget;

// The one seam between the windows and the desktop: simple message boxes, the error display,
// and handing folders, documents and links to the shell. Tests install a Recorder, which takes
// the calls instead, so that no modal box ever blocks a test and no program is started.
namespace drenolit::ui {

// The program's name as the title of its message boxes and the application display name.
QString applicationTitle();

// The platform's simple modal message box: application title as caption, one OK button.
void showMessage(const QString& text, QWidget* parent = nullptr);

// The default error display: the same box with the error icon.
void showError(const QString& text, QWidget* parent = nullptr);

// The error display for anything thrown: the text of a drenolit::Error or a standard exception.
void showException(const std::exception_ptr& error);

// Opens a local file or folder with the program associated with it. False when that failed:
// the target is missing or nothing could open it.
bool openPath(const QString& path);

// Opens a link in the default web browser. False when that failed.
bool openUrl(const QUrl& url);

// What the user did with the box that announces a written file.
enum class SavedChoice
{
    Close,
    OpenFile,
    OpenFolder,
};

// The box that announces a written file: `text`, then the file's absolute path, and the buttons
// «Открыть» (the file), «Открыть папку» (its folder) and «OK». An open the shell refuses is
// reported as an error.
void showSaved(const QString& text, const QString& path, QWidget* parent = nullptr);

// A question with Yes and No (and Cancel when asked for).
enum class Answer
{
    Yes,
    No,
    Cancel,
};
Answer ask(const QString& text, QWidget* parent = nullptr, bool withCancel = false);
// A question whose Yes destroys something: «Нет» is the default button, so that Enter keeps it.
Answer askDestructive(const QString& text, QWidget* parent = nullptr);

// The platform's file dialogs; an empty text when the user cancelled.
QString openFileName(QWidget* parent, const QString& caption, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter);

// One line of text asked for, starting from `initial`; nullopt when the user cancelled.
std::optional<QString> askText(const QString& prompt, const QString& initial, QWidget* parent = nullptr);

struct Recorder final
{
    QStringList messages;            // showMessage texts, in order; showSaved's too, with their paths
    QStringList saved;               // absolute native paths announced by showSaved, in order
    QList<SavedChoice> savedChoices; // given to showSaved in order; when none is left: Close
    QStringList errors;              // showError texts, in order
    QStringList opened;              // paths and links handed to the shell
    bool shellSucceeds = true;
    QStringList questions;  // ask and askText texts, in order
    QList<Answer> answers;  // given to ask in order; when none is left: Cancel, or No without Cancel
    QList<Answer> defaults; // the default button of each question, in order
    QStringList fileNames;  // given to the file dialogs in order; when none is left: cancelled
    QStringList texts;      // answers to askText, taken in order; none left cancels
    int escaped = 0;        // errors that escaped a handler's boundary and reached the application's last resort
};

// While a recorder is installed every call above is recorded in it and nothing is shown.
void setRecorder(Recorder* recorder);
Recorder* recorder();

} // namespace drenolit::ui
