/*
 * Holds the program's catalogue of SQL statements as one ordered, numbered list and offers two
 * ways into it: by statement id through statementDef, and by parameter name within one statement
 * through StatementDef::param. statementCatalogue builds the list on its first call and returns
 * the same reference afterwards. statementDef finds an entry by position rather than by search,
 * which works only because each entry sits at index number minus one, a rule checked in debug
 * builds. Nothing here touches a database: the texts and parameter types are data for Statement to
 * prepare, bind and run.
 */
#include "store/StatementCatalogue.h"

namespace drenolit {

// Returns the first parameter whose name equals name without regard to case, or nullptr when none
// does; for CityKq, param("NAM") and param("nam") both give the Text parameter "nam", while
// param("x") gives nullptr. The pointer points into this definition's params list, so it is usable
// only while that list is neither destroyed nor changed; for definitions taken from
// statementCatalogue that is the whole run of the program.
const ParamDef* StatementDef::param(const QString& name) const
{
    // A linear scan in list order: the lists are short, the longest being SaveRecord's. If two
    // parameters had names that differ only in case, the earlier one would always be found and the
    // later one never.
    for (const ParamDef& p : params) {
        // compare returns 0 on equality, and Qt::CaseInsensitive folds case before comparing, so a
        // caller writing "OID" still finds the catalogue's lower-case "oid".
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    // No such parameter: callers must test for nullptr before dereferencing, since an unknown name
    // is an ordinary outcome here and not an error.
    return nullptr;
}

// Each entry gives, in order, the id, the window class and component that hold the statement,
// whether it is a select, the SQL text with :name parameters, and its parameters with one type
// each. select is true for texts that return rows, AnnounceVersion included since it selects one
// row from rdb$database, and false for update texts. A component name alone does not identify a
// statement: ADOQuery1 and ADOQueryForReport occur under both TForm1 and TForm2, so lookups go by
// id. MainRecordForReport and InputRecordForReport carry the same text yet stay separate entries.
const QList<StatementDef>& statementCatalogue()
{
    // The concentration selects (10 to 13) also return Concentration.subs_id, so that results pair
    // with rows by pollutant rather than by the order the engine happens to return. The climate
    // selects (6 to 9) also take the region: two regions may have cities of the same name.
    // Every connection tells the file which structure version its program knows (32): the file
    // refuses a calculation from a program that does not (data/upgrades/050).
    // The texts are kept exactly as written, blanks included: they are part of the data format
    // that stored databases and reports were made with. The results of a calculation (ADOQuery3,
    // ADOQuery8) read the pollutant's name by the row's key after the sort: the engine sorts whole
    // selected rows, and the name's declared 1000 bytes made that sort most of the select's time.
    static const QList<StatementDef> catalogue = [] {
        // One statement a row, its text on one line: the catalogue reads as a table.
        // clang-format off
        QList<StatementDef> c{
        {StatementId::MainLoad, QStringLiteral("TForm1"), QStringLiteral("ADOQueryLd"), true,
         QStringLiteral("select obj_name, obj_type, conc, spec_uchet, quarter, QYear, Quarterly, phonov_uchet from temp where id=1"),
         {}},
        {StatementId::MainRecordForReport, QStringLiteral("TForm1"), QStringLiteral("ADOQueryForReport"), true,
         QStringLiteral("select obj_name, obj_type, Hd, Ht, Kt, Kq, S, Sp, Spall,quarter, QYear, Quarterly, mtv, vozvrat, q, Np, Vd, Vt, Vp, V, conc, spec_uchet, Pin, q20, Kin,ruch from temp where id=1"),
         {}},
        {StatementId::MainResults, QStringLiteral("TForm1"), QStringLiteral("ADOQuery1"), true,
         QStringLiteral("SELECT substance.subs_code, DirWater.name,  Concentration.min_conc, Concentration.max_conc,Concentration.med_conc, Concentration.massa,  Concentration.d_massa,Concentration.t_massa,Concentration.p_massa, Concentration.d_conc,Concentration.t_conc,Concentration.p_conc,Concentration.temp_conc_d,Concentration.temp_conc_t,Concentration.temp_conc_p, Concentration.PDS,Concentration.phonov  FROM ((substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id) INNER JOIN DirWater ON substance.subs_code = DirWater.code1) INNER JOIN temp ON objects.obj_id = temp.obj_id where temp.obj_name=:nam AND (Concentration.phonov=:ph OR Concentration.phonov=:ph1 OR  Concentration.phonov=:ph2) ORDER BY Concentration.phonov, substance.subs_id"),
         {{QStringLiteral("nam"), ParamType::Text}, {QStringLiteral("ph"), ParamType::Integer}, {QStringLiteral("ph1"), ParamType::Integer}, {QStringLiteral("ph2"), ParamType::Integer}}},
        {StatementId::EnterpriseKinds, QStringLiteral("TForm2"), QStringLiteral("ADOQuery2"), true,
         QStringLiteral("select obj_name from objects where objtype=:nam"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::Cities, QStringLiteral("TForm2"), QStringLiteral("ADOQuery7"), true,
         QStringLiteral("select subj_name from subjects where subj=:nam"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::CityKq, QStringLiteral("TForm2"), QStringLiteral("ADOQuery1"), true,
         QStringLiteral("select Kq from subjects where subj_name=:nam and subj=:sub"),
         {{QStringLiteral("nam"), ParamType::Text}, {QStringLiteral("sub"), ParamType::Text}}},
        {StatementId::CityKt, QStringLiteral("TForm2"), QStringLiteral("ADOQuery_Kt"), true,
         QStringLiteral("select Kt from subjects where subj_name=:nam and subj=:sub"),
         {{QStringLiteral("nam"), ParamType::Text}, {QStringLiteral("sub"), ParamType::Text}}},
        {StatementId::CityHt, QStringLiteral("TForm2"), QStringLiteral("ADOQuery_Ht"), true,
         QStringLiteral("select Ht from subjects where subj_name=:nam and subj=:sub"),
         {{QStringLiteral("nam"), ParamType::Text}, {QStringLiteral("sub"), ParamType::Text}}},
        {StatementId::CityHd, QStringLiteral("TForm2"), QStringLiteral("ADOQuery_Hd"), true,
         QStringLiteral("select Hd from subjects where subj_name=:nam and subj=:sub"),
         {{QStringLiteral("nam"), ParamType::Text}, {QStringLiteral("sub"), ParamType::Text}}},
        {StatementId::ConcentrationsMin, QStringLiteral("TForm2"), QStringLiteral("ADOQuery_Min"), true,
         QStringLiteral("SELECT Concentration.min_conc,Concentration.phonov, substance.specific,Concentration.d_conc,Concentration.t_conc,Concentration.p_conc,Concentration.subs_id FROM substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id where objects.obj_name=:nam"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::ConcentrationsMax, QStringLiteral("TForm2"), QStringLiteral("ADOQuery_Max"), true,
         QStringLiteral("SELECT Concentration.max_conc,Concentration.phonov, substance.specific,Concentration.d_conc,Concentration.t_conc,Concentration.p_conc,Concentration.subs_id FROM substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id where objects.obj_name=:nam"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::ConcentrationsMed, QStringLiteral("TForm2"), QStringLiteral("ADOQuery_Med"), true,
         QStringLiteral("SELECT Concentration.med_conc, Concentration.phonov,substance.specific,Concentration.d_conc,Concentration.t_conc,Concentration.p_conc,Concentration.subs_id FROM substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id where objects.obj_name=:nam"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::ConcentrationsNonIndustrial, QStringLiteral("TForm2"), QStringLiteral("ADOQuery_Nepr"), true,
         QStringLiteral("SELECT Concentration.d_conc,Concentration.t_conc,Concentration.p_conc,Concentration.subs_id FROM substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id where objects.obj_name=:nam"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::KindKey, QStringLiteral("TForm2"), QStringLiteral("ADOQuery5"), true,
         QStringLiteral("select obj_id from objects where obj_name=:onam "),
         {{QStringLiteral("onam"), ParamType::Text}}},
        {StatementId::KindPollutants, QStringLiteral("TForm2"), QStringLiteral("ADOQuery6"), true,
         QStringLiteral("select subs_id from concentration where obj_id=:oid"),
         {{QStringLiteral("oid"), ParamType::Integer}}},
        {StatementId::WriteTotals, QStringLiteral("TForm2"), QStringLiteral("ADOCommand1"), false,
         QStringLiteral("update concentration set massa=:nam, PDS=:pds, temp_conc_d=:tcd, temp_conc_t=:tct,temp_conc_p=:tcp where obj_id=:oid AND subs_id=:sid "),
         {{QStringLiteral("nam"), ParamType::Float}, {QStringLiteral("pds"), ParamType::Float}, {QStringLiteral("tcd"), ParamType::Float}, {QStringLiteral("tct"), ParamType::Float}, {QStringLiteral("tcp"), ParamType::Float}, {QStringLiteral("oid"), ParamType::Integer}, {QStringLiteral("sid"), ParamType::Integer}}},
        {StatementId::WriteRainMass, QStringLiteral("TForm2"), QStringLiteral("ADOCommand2"), false,
         QStringLiteral("update concentration set d_massa=:nam where obj_id=:oid AND subs_id=:sid"),
         {{QStringLiteral("nam"), ParamType::Float}, {QStringLiteral("oid"), ParamType::Integer}, {QStringLiteral("sid"), ParamType::Integer}}},
        {StatementId::WriteMeltMass, QStringLiteral("TForm2"), QStringLiteral("ADOCommand3"), false,
         QStringLiteral("update concentration set t_massa=:nam where obj_id=:oid AND subs_id=:sid"),
         {{QStringLiteral("nam"), ParamType::Float}, {QStringLiteral("oid"), ParamType::Integer}, {QStringLiteral("sid"), ParamType::Integer}}},
        {StatementId::WriteWashingMass, QStringLiteral("TForm2"), QStringLiteral("ADOCommand4"), false,
         QStringLiteral("update concentration set p_massa=:nam where obj_id=:oid AND subs_id=:sid"),
         {{QStringLiteral("nam"), ParamType::Float}, {QStringLiteral("oid"), ParamType::Integer}, {QStringLiteral("sid"), ParamType::Integer}}},
        {StatementId::ResultsExceptGroup, QStringLiteral("TForm2"), QStringLiteral("ADOQuery3"), true,
         QStringLiteral("SELECT substance.subs_code, (SELECT d.name FROM DirWater d WHERE d.RDB$DB_KEY = DirWater.RDB$DB_KEY) AS name,  Concentration.min_conc, Concentration.max_conc,Concentration.med_conc, Concentration.massa,  Concentration.d_massa,Concentration.t_massa,Concentration.p_massa, Concentration.d_conc,Concentration.t_conc,Concentration.p_conc, Concentration.temp_conc_d,Concentration.temp_conc_t,Concentration.temp_conc_p, Concentration.PDS FROM (substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id) INNER JOIN DirWater ON substance.subs_code = DirWater.code1 where objects.obj_name=:nam AND Concentration.phonov !=:ph ORDER BY Concentration.phonov, substance.subs_id"),
         {{QStringLiteral("nam"), ParamType::Text}, {QStringLiteral("ph"), ParamType::Integer}}},
        {StatementId::ResultsOfGroup, QStringLiteral("TForm2"), QStringLiteral("ADOQuery8"), true,
         QStringLiteral("SELECT substance.subs_code, (SELECT d.name FROM DirWater d WHERE d.RDB$DB_KEY = DirWater.RDB$DB_KEY) AS name,  Concentration.min_conc, Concentration.max_conc,Concentration.med_conc, Concentration.massa,  Concentration.d_massa,Concentration.t_massa,Concentration.p_massa, Concentration.d_conc,Concentration.t_conc,Concentration.p_conc, Concentration.temp_conc_d,Concentration.temp_conc_t,Concentration.temp_conc_p, Concentration.PDS FROM (substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id) INNER JOIN DirWater ON substance.subs_code = DirWater.code1 where objects.obj_name=:nam AND Concentration.phonov =:ph ORDER BY Concentration.phonov, substance.subs_id"),
         {{QStringLiteral("nam"), ParamType::Text}, {QStringLiteral("ph"), ParamType::Integer}}},
        {StatementId::SaveRecord, QStringLiteral("TForm2"), QStringLiteral("ADOCommandSv"), false,
         QStringLiteral("update temp set obj_id=:oid, obj_name=:nam, obj_type=:typ, subj_name=:snam, subj=:sub, Hd=:hd, Ht=:ht, Kt=:kt, Kq=:kq, S=:s, Sp=:sp, mtv=:mtv, vozvrat=:vozv, q=:q, Np=:np, conc=:conc, spec_uchet=:spuch, phonov_uchet=:puch, Vd=:vd,Vt=:vt, Vp=:vp, V=:v, q20=:ky, Kin=:kin, Pin=:pn, Spall=:sl, Quarterly=:quar, QYear=:y, quarter=:qu, within_limits=:pds, ruch=:ruch where id=1"),
         {{QStringLiteral("oid"), ParamType::Integer}, {QStringLiteral("nam"), ParamType::Text}, {QStringLiteral("typ"), ParamType::Text}, {QStringLiteral("snam"), ParamType::Text}, {QStringLiteral("sub"), ParamType::Text}, {QStringLiteral("hd"), ParamType::Float}, {QStringLiteral("ht"), ParamType::Float}, {QStringLiteral("kt"), ParamType::Float}, {QStringLiteral("kq"), ParamType::Float}, {QStringLiteral("s"), ParamType::Float}, {QStringLiteral("sp"), ParamType::Float}, {QStringLiteral("mtv"), ParamType::Float}, {QStringLiteral("vozv"), ParamType::Float}, {QStringLiteral("q"), ParamType::Float}, {QStringLiteral("np"), ParamType::Integer}, {QStringLiteral("conc"), ParamType::Text}, {QStringLiteral("spuch"), ParamType::Integer}, {QStringLiteral("puch"), ParamType::Integer}, {QStringLiteral("vd"), ParamType::Float}, {QStringLiteral("vt"), ParamType::Float}, {QStringLiteral("vp"), ParamType::Float}, {QStringLiteral("v"), ParamType::Float}, {QStringLiteral("ky"), ParamType::Integer}, {QStringLiteral("kin"), ParamType::Float}, {QStringLiteral("pn"), ParamType::Float}, {QStringLiteral("sl"), ParamType::Float}, {QStringLiteral("quar"), ParamType::Integer}, {QStringLiteral("y"), ParamType::Integer}, {QStringLiteral("qu"), ParamType::Integer}, {QStringLiteral("pds"), ParamType::Integer}, {QStringLiteral("ruch"), ParamType::Integer}}},
        {StatementId::LoadRecord, QStringLiteral("TForm2"), QStringLiteral("ADOQueryLoad"), true,
         QStringLiteral("select obj_name, obj_type, subj, subj_name, Hd, Ht, Kt, Kq, S, Sp, mtv,vozvrat,q,Np,conc,spec_uchet,phonov_uchet, Vd,Vt,Vp,V,Spall,within_limits,Quarterly,QYear,quarter, ruch from TEMP where id=1"),
         {}},
        {StatementId::InputRecordForReport, QStringLiteral("TForm2"), QStringLiteral("ADOQueryForReport"), true,
         QStringLiteral("select obj_name, obj_type, Hd, Ht, Kt, Kq, S, Sp, Spall,quarter, QYear, Quarterly, mtv, vozvrat, q, Np, Vd, Vt, Vp, V, conc, spec_uchet, Pin, q20, Kin,ruch from temp where id=1"),
         {}},
        {StatementId::Regions, QStringLiteral("TForm2"), QStringLiteral("Regions"), true,
         QStringLiteral("select subj from subjects group by subj"),
         {}},
        {StatementId::WriteResults, QStringLiteral("calc"), QStringLiteral("WriteResults"), false,
         QStringLiteral("update concentration set massa=:nam, PDS=:pds, temp_conc_d=:tcd, temp_conc_t=:tct, temp_conc_p=:tcp, d_massa=:dm, t_massa=:tm, p_massa=:pm where obj_id=:oid AND subs_id=:sid"),
         {{QStringLiteral("nam"), ParamType::Float}, {QStringLiteral("pds"), ParamType::Float}, {QStringLiteral("tcd"), ParamType::Float}, {QStringLiteral("tct"), ParamType::Float}, {QStringLiteral("tcp"), ParamType::Float}, {QStringLiteral("dm"), ParamType::Float}, {QStringLiteral("tm"), ParamType::Float}, {QStringLiteral("pm"), ParamType::Float}, {QStringLiteral("oid"), ParamType::Integer}, {QStringLiteral("sid"), ParamType::Integer}}},
        {StatementId::KindResultRows, QStringLiteral("batch"), QStringLiteral("KindResultRows"), true,
         QStringLiteral("SELECT Concentration.subs_id, Concentration.phonov, substance.subs_code, DirWater.name, Concentration.min_conc, Concentration.max_conc, Concentration.med_conc, Concentration.d_conc, Concentration.t_conc, Concentration.p_conc FROM (substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON substance.subs_id = Concentration.subs_id) INNER JOIN DirWater ON substance.subs_code = DirWater.code1 where objects.obj_name=:nam ORDER BY Concentration.phonov, substance.subs_id"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::KindType, QStringLiteral("batch"), QStringLiteral("KindType"), true,
         QStringLiteral("select objtype from objects where obj_name=:nam"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::CityRegion, QStringLiteral("batch"), QStringLiteral("CityRegion"), true,
         QStringLiteral("select distinct subj from subjects where subj_name=:nam"),
         {{QStringLiteral("nam"), ParamType::Text}}},
        {StatementId::KindList, QStringLiteral("batch"), QStringLiteral("KindList"), true,
         QStringLiteral("select objtype, obj_name from objects order by objtype, obj_name"),
         {}},
        {StatementId::CityList, QStringLiteral("batch"), QStringLiteral("CityList"), true,
         QStringLiteral("select subj, subj_name from subjects order by subj, subj_name"),
         {}},
        {StatementId::AnnounceVersion, QStringLiteral("store"), QStringLiteral("AnnounceVersion"), true,
         QStringLiteral("select rdb$set_context('USER_SESSION', 'DRENOLIT_SCHEMA', :ver) from rdb$database"),
         {{QStringLiteral("ver"), ParamType::Integer}}},
        {StatementId::StoreEntry, QStringLiteral("calc"), QStringLiteral("StoreEntry"), false,
         QStringLiteral("update temp set journal_id=nullif(:jid, 0) where id=1"),
         {{QStringLiteral("jid"), ParamType::Integer}}},
        {StatementId::StoredEntry, QStringLiteral("TForm1"), QStringLiteral("StoredEntry"), true,
         QStringLiteral("select journal_id from temp where id=1"),
         {}},
        };
        // clang-format on
        for (qsizetype i = 0; i < c.size(); ++i)
            Q_ASSERT(c.at(i).number() == i + 1);
        // The loop above checks that entry i carries number i + 1, so the list is in id order from
        // 1 with no gaps, which statementDef relies on. Q_ASSERT is compiled out when QT_NO_DEBUG
        // is defined, so release builds skip the check and a new statement must be appended with
        // the next number. Some texts carry rules of their own: StoreEntry writes nullif(:jid, 0),
        // so jid 0 stores NULL while jid 7 stores 7, and ResultsExceptGroup and ResultsOfGroup
        // differ only in phonov != :ph against phonov = :ph, splitting one enterprise's rows by
        // that value.
        return c;
    }();
    // catalogue is a function-local static, so the lambda runs once, on the first call, and the
    // language guarantees that initialization happens once even when several threads make that
    // first call together. Every later call returns a reference to the same list, which lives
    // until the program ends and is not modified after it is built.
    return catalogue;
}

// Maps an id to its definition in constant time, without searching and without comparing names.
// The precondition is that the id's number is present in the catalogue; the enum's values start at
// 1, not 0, which is why one is subtracted before indexing.
const StatementDef& statementDef(StatementId id)
{
    // Example: StatementId::CityKq is 6, so this reads index 5, the sixth entry, which is the
    // CityKq row because the list is kept in id order. An id whose number minus one lies outside
    // the list would make QList::at read out of range, which asserts in debug builds and is
    // undefined behaviour otherwise.
    return statementCatalogue().at(static_cast<int>(id) - 1);
}

} // namespace drenolit
