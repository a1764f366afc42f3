#pragma once

#include <QDialog>

class QLabel;

namespace drenolit {

// The program's message box: a bold headline and a detail line. It is not modal: showMessage
// returns at once and the box stays usable even while the input form is shown modally.
class TForm8 final : public QDialog
{
    Q_OBJECT

public:
    explicit TForm8(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TForm8)

    // Replaces both texts, shows the box centred on the desktop and brings it to the front.
    void showMessage(const QString& headline, const QString& detail);

    QString headline() const;
    QString detail() const;

private:
    void showText(QLabel* label, const QString& text);
    void escapeModalBlocking();

    QLabel* m_headline = nullptr; // Label1
    QLabel* m_detail = nullptr;   // sLabel1
    QString m_headlineText;
    QString m_detailText;
};

// The name code outside the window uses; the window keeps its form name.
using MessageBox = TForm8;

} // namespace drenolit
