/*
 * Builds, as XML packets, the court's reference tables and a plan-execution data file for a
 * synthetic municipality. Every table is made through tabela as an empty dataset, filled with
 * appendRecord and written with savePacket into the given folder. The revenue codes and the plan
 * actions come from the database through read-only transactions; the other tables are fixed lists
 * or numeric ranges. gravarTabelasTribunal writes seven tables, one of them with no rows.
 * gravarPastaDados writes PPAExecucao.XML, which repeats every action once for each of three
 * months.
 */
#include "TabelasTribunal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QDir>
#include <QSet>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace sintetico {

namespace {

// Creates the dataset with the given fields and turns change logging off, so the records appended
// afterwards are not logged as changes.
data::ClientDataSet tabela(std::vector<data::FieldDef> campos)
{
    data::ClientDataSet ds(std::move(campos));
    ds.createDataSet();
    ds.setLogChanges(false);
    return ds;
}

// Every level code of the revenue table, in the court's form, as the revenue writers look
// them up; `sinteticos` receives the codes that are the ancestor of another (the others are
// analytic).
QStringList codigosDeReceita(db::Connection& conexao, QSet<QString>& sinteticos)
{
    // Reads through a read-only transaction, so the query cannot alter the database.
    db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11 FROM RECTAB"));
    q.execute();
    QSet<QString> vistos;
    QStringList codigos;
    while (q.next()) {
        // Column 10 is N11, the deepest level of the row.
        const QString ultimo = q.value(10).toString().trimmed();
        for (int i = 0; i < 11; ++i) {
            const QString codigo = q.value(i).toString().trimmed();
            // A code is marked synthetic when it sits in a row at a place whose value differs from
            // that row's N11. A code that only ever appears as some row's N11 stays analytic. When
            // N11 is empty, every non-empty level of that row is marked.
            if (!codigo.isEmpty() && codigo != ultimo)
                sinteticos.insert(codigo);
            // `vistos` keeps each code once, however many rows and columns repeat it.
            if (!codigo.isEmpty() && !vistos.contains(codigo)) {
                vistos.insert(codigo);
                codigos.append(codigo);
            }
        }
    }
    // Sorts the codes as strings, so the revenue table is written in that order.
    codigos.sort();
    return codigos;
}

} // namespace

void gravarTabelasTribunal(db::Connection& conexao, const QString& pasta)
{
    // Creates the folder and any missing parents; an existing folder is left as it is.
    QDir().mkpath(pasta);
    // Every file name below is appended to this absolute path with its trailing slash.
    const QString base = QDir(pasta).absolutePath() + u'/';

    data::ClientDataSet banco = tabela({data::stringField(QStringLiteral("BCO_CODIGO"), 3),
                                        data::stringField(QStringLiteral("BCO_OFICIAL"), 1)});
    // The official flag comes from the first character: '0' or '1' gives "S" (001, 104), anything
    // else gives "N" (237, 341, 756).
    for (const char* codigo : {"001", "104", "237", "341", "756"})
        banco.appendRecord({QString::fromLatin1(codigo),
                            QString::fromLatin1(codigo[0] == '0' || codigo[0] == '1' ? "S" : "N")});
    data::savePacket(banco, base + QStringLiteral("banco.xml"));

    // Each code from codigosDeReceita becomes a record with the type "S" when it is synthetic and
    // "A" otherwise.
    data::ClientDataSet receita = tabela({data::stringField(QStringLiteral("ESPRC_CODIGO"), 30),
                                          data::stringField(QStringLiteral("ESPRC_DESCRICAO"), 100),
                                          data::stringField(QStringLiteral("ESPRC_TIPO_CONTA"), 1)});
    QSet<QString> sinteticos;
    for (const QString& codigo : codigosDeReceita(conexao, sinteticos))
        receita.appendRecord({codigo, QStringLiteral("RECEITA ") + codigo,
                              sinteticos.contains(codigo) ? QStringLiteral("S") : QStringLiteral("A")});
    // Only this table is written with PacketFormat::AnsiXml; the others use savePacket's default
    // form.
    data::savePacket(receita, base + QStringLiteral("ESPECIFICACAO_RECEITA_2019.xml"),
                     data::PacketFormat::AnsiXml);

    // The sub-elements table holds its single field and no rows.
    data::ClientDataSet subelementos = tabela({data::stringField(QStringLiteral("SELDE_Codigo"), 2)});
    data::savePacket(subelementos, base + QStringLiteral("SUBELEMENTO_DESPESA.xml"));

    data::ClientDataSet municipio = tabela({data::stringField(QStringLiteral("MUN_CODIGO"), 6),
                                            data::stringField(QStringLiteral("MUN_NOME"), 60)});
    // Both municipalities are stored with their six-character codes as given.
    municipio.appendRecord({QStringLiteral("510340"), QStringLiteral("Cuiabá")});
    municipio.appendRecord({QStringLiteral("510790"), QStringLiteral("São José do Rio Claro")});
    data::savePacket(municipio, base + QStringLiteral("MUNICIPIO.XML"));

    // The positions the synthetic per diems cite (stored as six digits, written "dddd.dd").
    data::ClientDataSet cargos = tabela({data::stringField(QStringLiteral("CFPESS_CODIGO"), 7),
                                         data::stringField(QStringLiteral("CFPESS_DESCRICAO"), 60)});
    // The codes keep their dot and fit the field width of 7.
    for (const char* codigo : {"1010.01", "1010.02", "2030.10", "3050.20", "4100.01"})
        cargos.appendRecord(
            {QString::fromLatin1(codigo), QStringLiteral("CARGO ") + QString::fromLatin1(codigo)});
    data::savePacket(cargos, base + QStringLiteral("CARGO_FUNCAO_PESSOAL.xml"));

    data::ClientDataSet sancao = tabela({data::integerField(QStringLiteral("TPEN_CODIGO")),
                                         data::stringField(QStringLiteral("TPEN_DESCRICAO"), 60)});
    // Eight sanction types, with codes 1 to 8 and descriptions "Sanção 1" to "Sanção 8".
    for (int codigo = 1; codigo <= 8; ++codigo)
        sancao.appendRecord({db::Value(codigo), QStringLiteral("Sanção %1").arg(codigo)});
    data::savePacket(sancao, base + QStringLiteral("TIPO_SANCAO.XML"));

    // The court's bidding document types; those of the notices must be published.
    data::ClientDataSet tiposDocumento =
        tabela({data::integerField(QStringLiteral("PLICTDOC_CODIGO")),
                data::stringField(QStringLiteral("PLICTDOC_PUBLICACAOOBRIGATORIA"), 1)});
    // Codes 1 to 30; only 6 through 12 (seven codes) are marked "S" for mandatory publication.
    for (int codigo = 1; codigo <= 30; ++codigo)
        tiposDocumento.appendRecord(
            {db::Value(codigo), QString::fromLatin1(codigo >= 6 && codigo <= 12 ? "S" : "N")});
    data::savePacket(tiposDocumento, base + QStringLiteral("PROC_LICIT_TIPO_DOCUMENTO.XML"));
}

// Reads the plan actions, then writes one record per action for each of the months 04, 08 and 12
// into PPAExecucao.XML.
void gravarPastaDados(db::Connection& conexao, const QString& pasta)
{
    QDir().mkpath(pasta);
    // Text fields are given the "FixedChar" subtype.
    const auto texto = [](const char* nome, int tamanho) {
        data::FieldDef f = data::stringField(QString::fromLatin1(nome), tamanho);
        f.subtype = QStringLiteral("FixedChar");
        return f;
    };
    // Values, goals and percentages are Float fields.
    const auto real = [](const char* nome) {
        return data::typedField(QString::fromLatin1(nome), data::FieldType::Float);
    };
    // appendRecord below supplies the values in exactly this field order.
    data::ClientDataSet execucao =
        tabela({data::typedField(QStringLiteral("Empresa"), data::FieldType::Integer), texto("FN_Codigo", 2),
                texto("SFN_Codigo", 3), texto("PRG_Codigo", 4), texto("PRAT_Numero", 5),
                texto("PPA_Exercicio", 4), texto("PPA_Competencia", 2), real("PPA_VALOR"), real("PPA_META"),
                real("PPAEX_PercMetaFinanceira"), real("PPAEX_PercMetaFisica")});

    // Every action of the plan in force for 2019 (its second year), with its value and goal of
    // the year, as the register computes them.
    struct Acao {
        int entidade;
        QString funcao, subfuncao, programa, projeto;
        double valor, meta;
    };
    std::vector<Acao> acoes;
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        // Groups the actions by entity, function, subfunction, program and project. ANO2 and META2
        // are summed only from 'NV' rows, so a group that has only 'IN' rows still appears, with 0
        // for both.
        db::Query q(t, QStringLiteral(
                           "SELECT A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, B.PROGRAMA, A.PROJATIV, "
                           "SUM(IIF(A.TIPO_LANC = 'NV', A.ANO2, 0)), SUM(IIF(A.TIPO_LANC = 'NV', A.META2, 0)) "
                           "FROM PPA_ACOES A JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG "
                           "WHERE B.PPA = 'S' AND A.TIPO_LANC IN ('IN', 'NV') "
                           "GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5"));
        q.execute();
        while (q.next())
            acoes.push_back({int(q.value(0).toInt()), q.value(1).toString().trimmed(),
                             q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                             q.value(4).toString().trimmed(), q.value(5).toDouble(), q.value(6).toDouble()});
        // Commits before the dataset is filled; the query's rows are already copied into `acoes`.
        t.commit();
    }
    // The percentages reached by April, August and December: the share of the year gone by,
    // some actions ahead of it and some behind, never past 100 %.
    int k = 0;
    for (const char* mes : {"04", "08", "12"}) {
        // The share of the year elapsed: "04" gives 33.33, "08" gives 66.67 and "12" gives 100.
        const double parte = QString::fromLatin1(mes).toDouble() / 12.0 * 100.0;
        for (const Acao& a : acoes) {
            ++k;
            const auto percentual = [&](int passo) {
                // The factor 70 + (k·passo) mod 41 lies between 70 and 110. The result is rounded
                // to two decimals and capped at 100. For example, with month 04, k = 1 and passo
                // 7: 33.333 × 77 = 2566.67, which rounds to 2567 and gives 25.67.
                return std::min(100.0, std::round(parte * (70 + (k * passo) % 41)) / 100.0);
            };
            // The financial percentage uses a step of 7 and the physical one a step of 13, so the
            // two differ for the same action.
            execucao.appendRecord({db::Value(a.entidade), a.funcao, a.subfuncao, a.programa, a.projeto,
                                   QStringLiteral("2019"), QString::fromLatin1(mes), db::Value(a.valor),
                                   db::Value(a.meta), db::Value(percentual(7)), db::Value(percentual(13))});
        }
    }
    data::savePacket(execucao, QDir(pasta).absolutePath() + QStringLiteral("/PPAExecucao.XML"));
}

} // namespace sintetico
