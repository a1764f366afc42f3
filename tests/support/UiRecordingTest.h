#pragma once

#include "widgets/Ui.h"

#include <QObject>

namespace drenolit::test {

// The base of a window test: each test function runs with a fresh ui::Recorder installed, so that
// no message box blocks it and nothing is handed to the shell.
class UiRecordingTest : public QObject
{
    Q_OBJECT

public:
    enum class ShownErrors
    {
        FailTheTest, // no test function expects one: an error shown is a fault
        AreChecked,  // the test functions check the recorded errors themselves
    };
    enum class Escapes
    {
        FailTheTest, // an error that reached the application's last resort left a handler unguarded
        AreChecked,  // the test functions are about the last resort itself
    };

protected:
    explicit UiRecordingTest(ShownErrors shownErrors, Escapes escapes = Escapes::FailTheTest)
        : m_shownErrors(shownErrors), m_escapes(escapes)
    {}

    ui::Recorder m_recorder;

private Q_SLOTS:
    void init();
    void cleanup();

private:
    ShownErrors m_shownErrors;
    Escapes m_escapes;
};

} // namespace drenolit::test
