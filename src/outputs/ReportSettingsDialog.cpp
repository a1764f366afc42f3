/*
 * Edits the report's signature block and its charts-page switch, stored in the given file. The
 * constructor builds four line edits and a check box, then fills them from ReportSettings::load
 * through setSettings. settings() reads the widgets back, trimmed. accept writes them to the file
 * and closes the dialog only when the write succeeds.
 */
#include "outputs/ReportSettingsDialog.h"

#include "store/Error.h"
#include "widgets/Ui.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace drenolit::outputs {

ReportSettingsDialog::ReportSettingsDialog(QString fileName, QWidget* parent)
    : QDialog(parent), m_fileName(std::move(fileName))
{
    setObjectName(QStringLiteral("ReportSettingsDialog"));
    setWindowTitle(QStringLiteral("Настройки отчета"));
    // Removes the title bar's help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMinimumWidth(320);
        return e;
    };
    m_organisation = edit(QStringLiteral("organisation"));
    m_position = edit(QStringLiteral("position"));
    m_executor = edit(QStringLiteral("executor"));
    m_date = edit(QStringLiteral("date"));
    // The date is kept as the text typed; nothing here parses it.
    m_date->setPlaceholderText(QStringLiteral("например, 15.01.2025"));
    m_charts = new QCheckBox(QStringLiteral("Добавить страницу с диаграммами"), this);
    m_charts->setObjectName(QStringLiteral("chartsPage"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Организация:"), m_organisation);
    form->addRow(QStringLiteral("Должность исполнителя:"), m_position);
    form->addRow(QStringLiteral("Ф.И.О. исполнителя:"), m_executor);
    form->addRow(QStringLiteral("Дата:"), m_date);
    form->addRow(m_charts);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReportSettingsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Пустые поля печатаются в отчете линиями для заполнения от руки."), this));
    layout->addLayout(form);
    layout->addWidget(buttons);

    // This is done last, because setSettings writes into the widgets made above.
    setSettings(print::ReportSettings::load(m_fileName));
}

print::ReportSettings ReportSettingsDialog::settings() const
{
    // Trimming turns a field of spaces into an empty one, which the report prints as a blank line.
    // The values are given in the order of ReportSettings' members.
    return {m_organisation->text().trimmed(), m_position->text().trimmed(), m_executor->text().trimmed(),
            m_date->text().trimmed(), m_charts->isChecked()};
}

void ReportSettingsDialog::setSettings(const print::ReportSettings& settings)
{
    m_organisation->setText(settings.organisation);
    m_position->setText(settings.position);
    m_executor->setText(settings.executor);
    m_date->setText(settings.date);
    m_charts->setChecked(settings.chartsPage);
}

void ReportSettingsDialog::save() const
{
    settings().save(m_fileName);
}

void ReportSettingsDialog::accept()
{
    // Only drenolit::Error is caught and shown; the dialog then stays open with what was typed.
    // Any other exception passes on to the caller.
    try {
        save();
    } catch (const Error& e) {
        ui::showError(e.text(), this);
        return;
    }
    QDialog::accept();
}

} // namespace drenolit::outputs
