#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace drenolit {

class ResultsGrid;

// The results area of the main window: the title and territory line, the results grid and the
// four runoff volume boxes.
class ResultsView final : public QWidget
{
    Q_OBJECT

public:
    enum class Volume
    {
        Rain,
        Melt,
        Washing,
        Total
    }; // sEdit5, sEdit6, sEdit7, sEdit8

    explicit ResultsView(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ResultsView)

    ResultsGrid& grid() const { return *m_grid; }

    QString title() const;
    void setTitle(const QString& text);
    QString territoryLine() const;
    void setTerritoryLine(const QString& text);

    QString volumeText(Volume box) const;
    void setVolumeText(Volume box, const QString& text);

private:
    QLineEdit* volumeBox(Volume box) const;

    QLabel* m_title = nullptr;     // sLabel5
    QLabel* m_territory = nullptr; // sLabel7
    ResultsGrid* m_grid = nullptr;
    QLineEdit* m_volumes[4] = {};
};

namespace results {

// The title of the stored results: by quarter when Quarterly is 1, for the year when 0,
// nothing (the title stays) for any other value.
std::optional<QString> storedTitle(int quarterly, const QString& quarter, const QString& year);

} // namespace results

} // namespace drenolit
