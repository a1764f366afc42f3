#pragma once

#include "print/ReportSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace drenolit::outputs {

// The signature block of the printed report and its charts page, kept in [Report] of drenolit.ini.
class ReportSettingsDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit ReportSettingsDialog(QString fileName, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ReportSettingsDialog)

    print::ReportSettings settings() const;
    void setSettings(const print::ReportSettings& settings);

    // Writes the settings to the file; a failure throws drenolit::Error.
    void save() const;

    void accept() override;

private:
    QString m_fileName;
    QLineEdit* m_organisation = nullptr;
    QLineEdit* m_position = nullptr;
    QLineEdit* m_executor = nullptr;
    QLineEdit* m_date = nullptr;
    QCheckBox* m_charts = nullptr;
};

} // namespace drenolit::outputs
