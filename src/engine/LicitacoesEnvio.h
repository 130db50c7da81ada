#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}
namespace data {
class ClientDataSet;
}

namespace engine {

// Columns of the bidding send-date picker's list, in the grid's order.
enum class ColunaLicit {
    EMPRESA,
    PROCLIC,
    NUMLICIT,
    LICIT,
    DATAE,
    DTPUB,
    DTHOM,
    COMP,
    TIPOPUB,
    DTENVIO_TCE,
    NUMLIC
};

// The biddings of an entity with their court send date, as the picker lists them, and the
// one change the picker makes: CADLIC.DTENVIO_TCE of one bidding. Values are bound; a
// cleared date is stored as no date. Throws db::DbError on a failed query. UI thread only.
class LicitacoesEnvio {
public:
    explicit LicitacoesEnvio(db::Connection& conexao) : m_conexao(conexao) {}

    // Fills `cds` (fields made here) with the entity's biddings, description descending.
    void abrir(data::ClientDataSet& cds, int entidade);
    // Stores the send date of a bidding (an invalid date stores none); false when the database
    // refused it (nothing is shown here: the picker reports it).
    [[nodiscard]] bool gravarDataEnvio(const QString& numlic, const QString& empresa, const QDate& data);

    // The state texts of the list ("0 - LICITAÇÃO INICIADA", "04 - PRORROGAÇÃO" ...).
    static QString textoSituacaoLicitacao(const QString& comp);
    static QString textoSituacaoPublicacao(const QString& situacao);

    // Field of a column, for the search ("Nº da Licitação" searches PROCLIC).
    static QString campoDaPesquisa(int indiceColuna);

private:
    db::Connection& m_conexao;
};

} // namespace engine
