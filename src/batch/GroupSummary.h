#pragma once

#include "batch/Outputs.h"

#include <QStringList>

namespace drenolit::batch {

// --summary: the calculated cases of every group (column "group") added up per pollutant, as the
// program's summary adds up journal entries. CSV, one line per group and pollutant
// "group;code;name;massa;PDS;d_massa;t_massa;p_massa;Vd;Vt;Vp;V", or a workbook when the name ends
// in .xlsx. A group whose periods do not add up is left out and named in refusals().
class GroupSummary final : public Output
{
public:
    // A workbook at `xlsxPath`.
    explicit GroupSummary(QString xlsxPath);
    // CSV on `csv`, called `name` in messages, with a byte-order mark when `bom`.
    GroupSummary(QIODevice& csv, QString name, bool bom);
    ~GroupSummary() override;
    Q_DISABLE_COPY_MOVE(GroupSummary)

    QString write(const CaseResult& result, const QByteArray& text) override;
    void finish() override;

    // The groups left out, with why; and what a group short of a quarter sums instead.
    const QStringList& refusals() const { return m_refusals; }
    const QStringList& notes() const { return m_notes; }

private:
    struct Groups;
    QString m_path;
    QIODevice* m_csv = nullptr;
    QString m_name;
    bool m_bom = false;
    std::unique_ptr<Groups> m_groups;
    QStringList m_refusals;
    QStringList m_notes;
};

// The summary file's columns.
const QStringList& summaryColumns();

} // namespace drenolit::batch
