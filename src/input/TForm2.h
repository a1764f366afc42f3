#pragma once

#include "calc/CalcState.h"
#include "calc/CalculationInput.h"
#include "journal/Snapshot.h"
#include "store/StatementCatalogue.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace drenolit {

class Statement;
class Database;
class ResultsView;
class TForm8;

// What the input form holds at one moment, as the calculation reads it.
using InputValues = calc::CalculationInput;

// The input form: the source data of one calculation. Created hidden right after the main window,
// restored from the calculation record, and shown window-modal over the main window; closing only
// hides it. It owns the program's calculation state and the statements of the input form.
//
// Heights: the form is designed with an outer height of 641 (all groups) or 380 (manual volume
// entry) for a 28-pixel caption; Qt sizes the client area, so these are client heights 613 and 352.
class TForm2 final : public QDialog
{
    Q_OBJECT

public:
    // Restore: the program's way, the constructor runs FormCreate and lets its errors out.
    // DesignOnly: the controls in their design state; the creator runs FormCreate when it can
    // show an error without losing the form.
    enum class Creation
    {
        Restore,
        DesignOnly
    };

    static constexpr int fullClientHeight = 613;
    static constexpr int manualClientHeight = 352;

    // The form works on the program's database and shows its calculation in the results view;
    // it is placed over its parent window.
    TForm2(Database& database, ResultsView& results, QWidget* parent, Creation creation = Creation::Restore);
    ~TForm2() override;
    Q_DISABLE_COPY_MOVE(TForm2)

    // Restores the controls and the main window's volume boxes from the calculation record.
    // Database errors are not caught here.
    void FormCreate();

    Database& database() const { return *m_database; }
    ResultsView& results() const { return *m_results; }
    CalcState& state() { return m_state; }
    // The message box the validation reports through; set once the box exists.
    void setMessageBox(TForm8* messageBox) { m_messageBox = messageBox; }
    const CalcState& state() const { return m_state; }

    // One of the twenty-one statements of the input form (catalogue numbers 4 to 24).
    Statement& statement(StatementId id) const;

    InputValues values() const;
    // Puts a set of values into the controls, lists refilled for the picked territory type and
    // region, as a calculation kept in the journal held them; nothing is calculated.
    void loadValues(const InputValues& values);

    // Background of an edit found by its name (sEdit1 ... sEdit15).
    void setEditColour(const QString& editName, const QColor& colour);
    QColor editColour(const QString& editName) const;
    // The validation's mark on a faulty edit.
    void highlight(const QString& editName);
    static QColor highlightColour() { return {255, 226, 125}; }

    // Hides the form with all its contents, as "Закрыть" does.
    void closeForm();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

Q_SIGNALS:
    // A calculation has run and its results are shown instead of the stored ones; `shown` is the
    // calculation as its journal entry keeps it, which every output of the main window prints.
    void calculationShown(const journal::Snapshot& shown);

private Q_SLOTS:
    void sBitBtn1Click();

private:
    void buildControls();
    void connectHandlers();
    QLineEdit* editNamed(const QString& name) const;

    void FormShow();
    void refreshLists();
    void sEdit5Change();
    void sEdit7Change();
    void sEdit14Change();
    void sCheckBox1Click();
    void sCheckBox5Click();
    void sCheckBox6Click();
    void sCheckBox3Click();
    void sButton2Click();

    void sComboBox2Select();
    void sComboBox2Change();
    void sComboBox2TextChanged();
    void sComboBox1Select();
    void sComboBox6Change();
    void sComboBox7Change();
    void sComboBox8Select();

    void sEdit3KeyPress(QChar& key);
    void sEdit4KeyPress(QChar& key);
    void sEdit15KeyPress(QChar& key);
    void sEdit15Change();

    void fillCities();
    void q20FollowsKq(const QString& kqText);
    void zoneFollowsKt(const QString& ktText);
    // One of the form's statements opened anew for the name in its parameter "nam".
    Statement& openFor(StatementId id, const QString& name);
    QString cityCoefficient(StatementId id, double& number);
    void setClientHeight(int height);

    Database* m_database;
    ResultsView* m_results;
    CalcState m_state;
    TForm8* m_messageBox = nullptr;
    std::vector<std::unique_ptr<Statement>> m_statements;
    bool m_regionChangePending = false;

    QGroupBox* m_sGroupBox1 = nullptr; // territory type and kind of enterprise
    QComboBox* m_sComboBox8 = nullptr; // "Тип территории "
    QComboBox* m_sComboBox9 = nullptr; // "Тип предприятия", filled for the territory type

    QGroupBox* m_sGroupBox8 = nullptr; // "Использовать концентрации:" and the substance groups
    QRadioButton* m_sRadioButton6 = nullptr; // "максимальные"
    QRadioButton* m_sRadioButton7 = nullptr; // "средние"
    QRadioButton* m_sRadioButton5 = nullptr; // "минимальные"
    QCheckBox* m_sCheckBox2 = nullptr;       // "Учет специфических веществ"
    QCheckBox* m_sCheckBox6 = nullptr;       // "Учет фоновых веществ"
    QCheckBox* m_sCheckBox4 = nullptr;       // "В пределах разрешения"

    QGroupBox* m_sGroupBox3 = nullptr; // quarterly calculation
    QCheckBox* m_sCheckBox5 = nullptr; // "Квартальный расчет "
    QLabel* m_yearLabel = nullptr;     // "Год:"
    QLineEdit* m_sEdit15 = nullptr;    // the year
    QLabel* m_quarterLabel = nullptr;  // "Квартал:"
    QComboBox* m_sComboBox4 = nullptr; // the quarter, "1" to "4"

    QFrame* m_sPanel2 = nullptr;       // the manual entry switch
    QCheckBox* m_sCheckBox1 = nullptr; // "Ручной ввод объемов стока"

    QGroupBox* m_sGroupBox2 = nullptr; // hand-typed volumes, shown instead of the areas
    QLineEdit* m_sEdit8 = nullptr;     // Vd "Объем стока дождевый вод:", м3
    QLineEdit* m_sEdit12 = nullptr;    // Vt "Объем стока талых:", м3
    QLineEdit* m_sEdit13 = nullptr;    // Vp "Объем стока поливомоечных вод:", м3

    QGroupBox* m_sGroupBox4 = nullptr; // areas and snow
    QLineEdit* m_sEdit5 = nullptr;     // S "Общая площадь территории, га"
    QLineEdit* m_sEdit14 = nullptr; // Spall "Общая площадь водонепраницаемых покрытий, га"
    QLineEdit* m_sEdit7 = nullptr; // Sp "Площадь водонепроницаемых покрытий, подвергающихся мокрой уборке, га"
    QLineEdit* m_sEdit6 = nullptr; // vozvrat "Отводится через канализацию, %"
    QLineEdit* m_sEdit11 = nullptr; // mtv "Масса вывезенного с территории снега, т"

    QGroupBox* m_sGroupBox6 = nullptr; // watering
    QLineEdit* m_sEdit9 = nullptr;     // q "Расход воды на одну мойку, л/кв.м"
    QLineEdit* m_sEdit10 = nullptr;    // Np "Количество моек в год, шт"

    QGroupBox* m_sGroupBox9 = nullptr; // "Субъект РФ и город, в котором находится объект природопользования:"
    QComboBox* m_sComboBox2 = nullptr; // region
    QComboBox* m_sComboBox1 = nullptr; // city, filled for the region
    QComboBox* m_sComboBox6 = nullptr; // q20, "... продолжительностью 20 мин (q20)"
    QLineEdit* m_sEdit3 = nullptr;     // "Kq"
    QComboBox* m_sComboBox7 = nullptr; // "Зона по условиям весеннего стока талых вод"
    QLineEdit* m_sEdit4 = nullptr;     // "Kt"
    QLineEdit* m_sEdit1 = nullptr;     // Hd "Слой осадков за теплый период", мм
    QLineEdit* m_sEdit2 = nullptr;     // Ht "Слой осадков за холодный период", мм
    QCheckBox* m_sCheckBox3 = nullptr; // "Автозаполение" of the climate values from the city

    QFrame* m_sPanel1 = nullptr;       // the button band
    QPushButton* m_sBitBtn1 = nullptr; // "OK": runs the calculation
    QPushButton* m_sButton2 = nullptr; // "Закрыть"
};

// The name code outside the window uses; the window keeps its form name.
using InputForm = TForm2;

} // namespace drenolit
