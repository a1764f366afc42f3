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
    const ui::Recorder recorded = std::exchange(m_recorder, {});
    ui::setRecorder(nullptr);
    if (m_shownErrors == ShownErrors::FailTheTest)
        QVERIFY2(recorded.errors.isEmpty(), qPrintable(recorded.errors.join(u'\n')));
    if (m_escapes == Escapes::FailTheTest)
        QVERIFY2(recorded.escaped == 0, "an error escaped a handler and reached the application's last resort");
}

} // namespace drenolit::test
