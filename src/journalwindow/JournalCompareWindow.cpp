#include "journalwindow/JournalCompareWindow.h"

#include "journal/Inputs.h"
#include "journalwindow/HeaderText.h"
#include "reports/RowSource.h"
#include "store/NumberText.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace drenolit {

namespace {

struct Figure final
{
    const char16_t* field;
    const char16_t* title;
};

constexpr Figure figures[] = {{u"massa", u"Общая масса, т"},
                              {u"PDS", u"ПДС, т"},
                              {u"d_massa", u"Масса в дождевом стоке, т"},
                              {u"t_massa", u"Масса в талом стоке, т"},
                              {u"p_massa", u"Масса в поливомоечном стоке, т"}};

std::optional<double> parsed(const QString& text)
{
    bool ok = false;
    const double v = QString(text).replace(QChar(u','), QChar(u'.')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QStandardItem* cell(const QString& text, bool differs = false)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    if (differs) {
        item->setBackground(JournalCompareWindow::differenceColour());
        item->setData(true, JournalCompareWindow::differsRole);
    }
    return item;
}

QString side(const journal::Snapshot& s, const QString& letter)
{
    QString text = letter + QStringLiteral(": ") + s.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!s.label.isEmpty())
        text += QStringLiteral(" — ") + s.label;
    return text;
}

// Results rows by pollutant code, in the order they first appear in either calculation.
QStandardItemModel* resultsModel(const journal::Snapshot& a, const journal::Snapshot& b, QObject* parent)
{
    const QStringList& fields = reports::resultFields();
    const qsizetype code = fields.indexOf(QStringLiteral("subs_code"));
    const qsizetype name = fields.indexOf(QStringLiteral("name"));
    QStringList codes;
    for (const auto* s : {&a, &b}) {
        for (const QStringList& row : s->results) {
            if (!codes.contains(row.value(code)))
                codes << row.value(code);
        }
    }
    const auto rowOf = [code](const journal::Snapshot& s, const QString& c) -> const QStringList* {
        for (const QStringList& row : s.results) {
            if (row.value(code) == c)
                return &row;
        }
        return nullptr;
    };

    auto* model = new QStandardItemModel(parent);
    QStringList headers{QStringLiteral("Код"), QStringLiteral("Загрязняющие вещества")};
    for (const Figure& f : figures) {
        const QString title = QString::fromUtf16(f.title);
        headers << title + QStringLiteral(" А") << title + QStringLiteral(" Б") << QStringLiteral("Разница");
    }
    for (QString& h : headers)
        h = wrappedTitle(h);
    model->setHorizontalHeaderLabels(headers);
    for (const QString& c : codes) {
        const QStringList* ra = rowOf(a, c);
        const QStringList* rb = rowOf(b, c);
        QList<QStandardItem*> items{cell(c), cell((ra ? ra : rb)->value(name))};
        for (const Figure& f : figures) {
            const qsizetype i = fields.indexOf(QString::fromUtf16(f.field));
            const QString ta = ra ? ra->value(i) : QString();
            const QString tb = rb ? rb->value(i) : QString();
            const auto na = parsed(ta);
            const auto nb = parsed(tb);
            QString difference;
            bool differs = ta != tb;
            if (na && nb) {
                difference = number::generalText(*nb - *na);
                differs = *na != *nb;
            }
            items << cell(ta, differs) << cell(tb, differs) << cell(difference, differs);
        }
        model->appendRow(items);
    }
    return model;
}

void addRow(QStandardItemModel* model, const QString& caption, const QString& a, const QString& b)
{
    const bool differs = a != b;
    model->appendRow({cell(caption, differs), cell(a, differs), cell(b, differs)});
}

QString valueOf(const QList<journal::NamedValue>& values, const QString& key)
{
    for (const journal::NamedValue& v : values) {
        if (v.name == key)
            return v.value;
    }
    return {};
}

QStandardItemModel* inputsModel(const journal::Snapshot& a, const journal::Snapshot& b, QObject* parent)
{
    auto* model = new QStandardItemModel(parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Исходные данные"), QStringLiteral("А"), QStringLiteral("Б")});
    for (const journal::InputField& f : journal::inputFields())
        addRow(model, f.caption, valueOf(a.inputs, f.key), valueOf(b.inputs, f.key));
    QStringList keys;
    for (const auto* s : {&a, &b}) {
        for (const journal::NamedValue& v : s->coefficients) {
            if (!keys.contains(v.name))
                keys << v.name;
        }
    }
    for (const QString& key : keys)
        addRow(model, QStringLiteral("Использовано: ") + key, valueOf(a.coefficients, key),
               valueOf(b.coefficients, key));
    const QString volumes[4] = {QStringLiteral("Объем дождевых вод, м3"), QStringLiteral("Объем талых вод, м3"),
                                QStringLiteral("Объем поливомоечных вод, м3"), QStringLiteral("Общий объем, м3")};
    for (std::size_t i = 0; i < 4; ++i)
        addRow(model, volumes[i], a.volumes[i], b.volumes[i]);
    return model;
}

QTableView* table(QWidget* parent, const QString& name, QStandardItemModel* model)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->resizeColumnsToContents();
    return view;
}

} // namespace

JournalCompareWindow::JournalCompareWindow(const journal::Snapshot& first, const journal::Snapshot& second,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("JournalCompareWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Сравнение расчетов"));
    resize(1100, 700);

    auto* layout = new QVBoxLayout(this);
    auto* header =
        new QLabel(side(first, QStringLiteral("А")) + QStringLiteral("\n") + side(second, QStringLiteral("Б")), this);
    header->setObjectName(QStringLiteral("compareHeader"));
    layout->addWidget(header);
    layout->addWidget(table(this, QStringLiteral("compareResults"), resultsModel(first, second, this)), 3);
    layout->addWidget(table(this, QStringLiteral("compareInputs"), inputsModel(first, second, this)), 2);
}

} // namespace drenolit
