#include "support/UiRecordingTest.h"

#include <QTest>
#include <utility>

namespace drenolit::test {

void UiRecordingTest::init()
{
    ui::setRecorder(&m_recorder);
}

void UiRecordingTest::cleanup()
{
    // Cleared before the check, so that a failed test function leaves nothing to the next one.
    const QStringList errors = std::exchange(m_recorder, {}).errors;
    ui::setRecorder(nullptr);
    if (m_shownErrors == ShownErrors::FailTheTest)
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
}

} // namespace drenolit::test
