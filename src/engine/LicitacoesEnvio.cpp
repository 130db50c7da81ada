/*
 * Loads one entity's tenders into a read-only grid dataset with display texts for their states,
 * and writes a tender's send date back. abrir reads CADLIC and its lookups in a read-only
 * transaction into a local dataset, rebuilds the target's fields from scratch, and appends one
 * normalized row per tender in the query's order. gravarDataEnvio updates DTENVIO_TCE of one
 * tender, and campoDaPesquisa maps a grid column index to the field it searches. The two
 * textoSituacao functions turn stored codes into the labels shown in the grid.
 */
#include "engine/LicitacoesEnvio.h"

#include <array>
#include <vector>

#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace engine {

namespace {

// The texts of the states are made here rather than in the SQL, so that no accented literal
// has to travel through the statement text.
constexpr const char* kSqlLicitacoes =
    "SELECT COALESCE(C.EMPRESA, (SELECT FIRST 1 X.EMPRESA FROM CADCLI X)) AS EMPRESA, C.PROCLIC, "
    "(SELECT FIRST 1 X.VUVAD_NUMLIC FROM CADCLI X) AS NUMLIC_CLIENTE, "
    "SUBSTRING(E.LICITACAO FROM 1 FOR 10) AS LICITACAO, UPPER(C.LICIT) AS LICIT, C.DATAE, C.DTPUB, C.DTHOM, "
    "C.COMP, "
    "(SELECT FIRST 1 P.SITUACAOTCE FROM PUBLICLIC P WHERE P.NUMLIC = C.NUMLIC "
    " ORDER BY (CAST(P.DTPUB AS VARCHAR(24)) || COALESCE(P.HORPUB, '')) DESC) AS SITUACAOTCE, "
    "(SELECT COUNT(*) FROM PUBLICLIC P WHERE P.NUMLIC = C.NUMLIC) AS PUBLICACOES, "
    "C.DTENVIO_TCE, C.NUMLIC "
    "FROM CADLIC C LEFT JOIN CADLICITACAO E ON E.NUMLIC = C.NUMLIC "
    "WHERE C.EMPRESA = ? "
    "ORDER BY C.LICIT DESC";

// Parameters in order: the date, NUMLIC and the entity, as gravarDataEnvio binds them.
constexpr const char* kSqlDataEnvio =
    "UPDATE CADLIC C set C.DTENVIO_TCE = ? where C.NUMLIC = ? and Empresa = ?";

data::FieldDef somenteLeitura(data::FieldDef campo, const QString& titulo)
{
    // Takes the definition by value and returns the changed copy.
    campo.readOnly = true;
    campo.displayLabel = titulo;
    return campo;
}

} // namespace

QString LicitacoesEnvio::textoSituacaoLicitacao(const QString& comp)
{
    // Code 0 to 4 picks the label by index; any other value, such as "9", gives "9 - OUTROS" with
    // the code untrimmed.
    static constexpr std::array<const char*, 5> kTextos = {
        "0 - LICITAÇÃO INICIADA", "1 - LICITAÇÃO ABERTA", "2 - LICITAÇÃO CLASSIFICADA",
        "3 - LICITAÇÃO ENCERRADA", "4 - LICITAÇÃO ANULADA"};
    bool ok = false;
    const int valor = comp.trimmed().toInt(&ok);
    if (ok && valor >= 0 && valor < int(kTextos.size()))
        return QString::fromUtf8(kTextos[std::size_t(valor)]);
    return comp + QStringLiteral(" - OUTROS");
}

QString LicitacoesEnvio::textoSituacaoPublicacao(const QString& situacao)
{
    // Codes are 1-based, so "05" picks index 4; "0", "13" or text without a number gives the code
    // followed by " - OUTROS".
    static constexpr std::array<const char*, 12> kTextos = {"01 - ABERTURA",
                                                            "02 - RETIFICAÇÃO DO EDITAL DE ABERTURA",
                                                            "03 - CANCELAMENTO",
                                                            "04 - PRORROGAÇÃO",
                                                            "05 - HOMOLOGAÇÃO",
                                                            "06 - RETIFICAÇÃO DA HOMOLOGAÇÃO",
                                                            "07 - LICITAÇÃO FRACASSADA",
                                                            "08 - LICITAÇÃO DESERTA",
                                                            "09 - ANULAÇÃO",
                                                            "10 - REVOGAÇÃO",
                                                            "11 - SUSPENSÃO / PARALISAÇÃO",
                                                            "12 - ADESÃO À ATA DE REGISTRO DE PREÇO"};
    bool ok = false;
    const int valor = situacao.trimmed().toInt(&ok);
    if (ok && valor >= 1 && valor <= int(kTextos.size()))
        return QString::fromUtf8(kTextos[std::size_t(valor - 1)]);
    return situacao + QStringLiteral(" - OUTROS");
}

QString LicitacoesEnvio::campoDaPesquisa(int indiceColuna)
{
    // Indexes 0 to 7 map to these names, which skip EMPRESA, NUMLICIT and NUMLIC; any other index
    // gives an empty name.
    static constexpr std::array<const char*, 8> kCampos = {"PROCLIC", "LICIT", "DATAE",   "DTPUB",
                                                           "DTHOM",   "COMP",  "TIPOPUB", "DTENVIO_TCE"};
    if (indiceColuna < 0 || indiceColuna >= int(kCampos.size()))
        return {};
    return QString::fromLatin1(kCampos[std::size_t(indiceColuna)]);
}

void LicitacoesEnvio::abrir(data::ClientDataSet& cds, int entidade)
{
    data::ClientDataSet fonte;
    {
        // The query runs and commits before cds is touched, so a failing query leaves the target
        // dataset as it was.
        db::Transaction transacao(m_conexao, db::Transaction::Mode::ReadOnly);
        fonte.openFromQuery(transacao, QString::fromLatin1(kSqlLicitacoes), {QString::number(entidade)});
        transacao.commit();
    }

    // The filter is turned off and the fields are cleared, so each call rebuilds the structure
    // instead of adding to an older one.
    cds.setFiltered(false);
    cds.close();
    cds.clearFields();
    cds.addField(somenteLeitura(data::integerField(QStringLiteral("EMPRESA")), QStringLiteral("Emp.")));
    cds.addField(
        somenteLeitura(data::stringField(QStringLiteral("PROCLIC"), 9), QStringLiteral("Nº Licitação")));
    cds.addField(
        somenteLeitura(data::stringField(QStringLiteral("NUMLICIT"), 10), QStringLiteral("Nº Proc.")));
    cds.addField(somenteLeitura(data::stringField(QStringLiteral("LICIT"), 30),
                                QStringLiteral("Descrição da Licitação")));
    cds.addField(somenteLeitura(data::typedField(QStringLiteral("DATAE"), data::FieldType::Date),
                                QStringLiteral("Data Edital")));
    cds.addField(somenteLeitura(data::typedField(QStringLiteral("DTPUB"), data::FieldType::Date),
                                QStringLiteral("Data Public.")));
    cds.addField(somenteLeitura(data::typedField(QStringLiteral("DTHOM"), data::FieldType::Date),
                                QStringLiteral("Data Hom.")));
    cds.addField(
        somenteLeitura(data::stringField(QStringLiteral("COMP"), 26), QStringLiteral("Sit. Licitação")));
    cds.addField(somenteLeitura(data::stringField(QStringLiteral("TIPOPUB"), 38),
                                QStringLiteral("Situação Publicação")));
    // The only column left editable.
    data::FieldDef envio = data::typedField(QStringLiteral("DTENVIO_TCE"), data::FieldType::Date);
    envio.displayLabel = QStringLiteral("Data Geração");
    cds.addField(envio);
    cds.addField(somenteLeitura(data::stringField(QStringLiteral("NUMLIC"), 10), QStringLiteral("NUMLIC")));
    cds.createDataSet();
    cds.setLogChanges(false);

    for (fonte.first(); !fonte.eof(); fonte.next()) {
        // NUMLIC_CLIENTE "M" takes the first ten characters of CADLICITACAO.LICITACAO; otherwise
        // the first six of PROCLIC, so "123456/2019" gives "123456".
        const bool pelaLicitacao = fonte.value(QStringLiteral("NUMLIC_CLIENTE")).toString() == u"M";
        const QString procLic = fonte.value(QStringLiteral("PROCLIC")).toString();
        // A tender with no publication row gets the marker text instead of a publication state.
        const bool semPublicacao = fonte.value(QStringLiteral("PUBLICACOES")).toInt() == 0;
        // The values must follow the order of the addField calls above, one per field. Dates are
        // turned into date values, and nulls stay null.
        std::vector<db::Value> linha{
            fonte.value(QStringLiteral("EMPRESA")),
            procLic,
            pelaLicitacao ? fonte.value(QStringLiteral("LICITACAO")) : db::Value(procLic.left(6)),
            fonte.value(QStringLiteral("LICIT")),
            fonte.value(QStringLiteral("DATAE")).isNull()
                ? db::Value()
                : db::Value(fonte.value(QStringLiteral("DATAE")).toDate()),
            fonte.value(QStringLiteral("DTPUB")).isNull()
                ? db::Value()
                : db::Value(fonte.value(QStringLiteral("DTPUB")).toDate()),
            fonte.value(QStringLiteral("DTHOM")).isNull()
                ? db::Value()
                : db::Value(fonte.value(QStringLiteral("DTHOM")).toDate()),
            textoSituacaoLicitacao(fonte.value(QStringLiteral("COMP")).toString()),
            semPublicacao ? QStringLiteral("### SEM PUBLICAÇÃO REGISTRADA ###")
                          : textoSituacaoPublicacao(fonte.value(QStringLiteral("SITUACAOTCE")).toString()),
            fonte.value(QStringLiteral("DTENVIO_TCE")),
            fonte.value(QStringLiteral("NUMLIC")).toString(),
        };
        // Stored as a loader stores them: the read-only columns are filled here only.
        for (int i = 0; i < int(linha.size()); ++i)
            linha[std::size_t(i)] = cds.normalizedValue(i, linha[std::size_t(i)]);
        cds.appendStoredRow(std::move(linha));
    }
    // Leaves the cursor on the first row for the grid.
    cds.first();
}

bool LicitacoesEnvio::gravarDataEnvio(const QString& numlic, const QString& empresa, const QDate& data)
{
    // An invalid date writes NULL, clearing the send date; the result is ExecutaSQL's.
    const db::Value valor = data.isValid() ? db::Value(data) : db::Value();
    return core::ExecutaSQL(m_conexao, QString::fromLatin1(kSqlDataEnvio), {valor, numlic, empresa});
}

} // namespace engine
