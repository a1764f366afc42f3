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

protected:
    explicit UiRecordingTest(ShownErrors shownErrors) : m_shownErrors(shownErrors) {}

    ui::Recorder m_recorder;

private Q_SLOTS:
    void init();
    void cleanup();

private:
    ShownErrors m_shownErrors;
};

} // namespace drenolit::test
