#pragma once

// The import of active-debt write-offs from revenue entries of past debt years: the "Baixada"
// search on the accounting database, the marks of the result with their totals in exact
// decimals, and the import checks with the one write-off they append. Tax and non-tax differ
// only by data (Destino). Values reach the database only as bound parameters.

#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "port/Decimal.h"

namespace core {
class CanalDataSnap;
class TDM;
} // namespace core

namespace data {
class ClientDataSet;
}

namespace registers {

// One entry of the search result (a row of CdsGrade).
struct EntradaBaixa {
    bool importar = false;
    qint64 ficha = 0;
    QString codRec;
    QDate dataMovim;
    QString conta;
    QString nomeRec;
    port::Decimal totalBruto;
    qint64 anoDivida = 0;
    qint64 inscricaoDiv = 0;
};

// The tax or non-tax side of the import.
struct Destino {
    bool tributaria = true;
    static Destino tributario() { return {true}; }
    static Destino naoTributario() { return {false}; }
};

// The "Baixada" search text: entries of past debt years of tax revenues (non-tax: every other
// revenue), the eleventh code character '3' or '4'; with `comPeriodo` two "?" for the dates.
QString sqlBaixadas(const Destino& destino, bool comPeriodo);

// The typed period: both dates, or none when either is blank. A text that is no date shows
// "Data de Movimento inválida!!!" and answers nothing to search.
struct Periodo {
    std::optional<QDate> de;
    std::optional<QDate> ate;
};
std::optional<Periodo> lerPeriodo(const QString& de, const QString& ate);
// Which typed date of the period is no date: 0 the first, 1 the second, -1 neither.
int dataInvalidaDoPeriodo(const QString& de, const QString& ate);

// The "Baixada" search; nothing (after its message) for a period that is no date.
std::optional<std::vector<EntradaBaixa>> pesquisarBaixadas(core::TDM& dm, const Destino& destino,
                                                           const QString& de, const QString& ate);

// The "Cancelada" search: a new TdtmFinanceiroClient over the open channel for each search,
// asked with the entity, three empty texts, the two dates as typed, 'TRIB' or 'NTRIB' and 'C';
// its packet is loaded into `cdsVis` and its rows answered. A typed date that is no date is
// refused first ("Data de Movimento inválida!!!") and nothing is asked. A packet without one of
// the result's fields, or with an amount that the write-off's columns cannot hold, throws
// core::Erro naming the server's answer (the channel's own failures pass through as they are).
std::optional<std::vector<EntradaBaixa>> pesquisarCanceladas(core::CanalDataSnap& canal,
                                                             const Destino& destino, const QString& empresa,
                                                             const QString& de, const QString& ate,
                                                             data::ClientDataSet& cdsVis);

// The rows of a search result dataset (the fields of CdsGrade).
std::vector<EntradaBaixa> entradasDe(const data::ClientDataSet& dados);

// The marks and their totals: a revenue code beginning "1913" counts as charges, any other as
// gross; the last marked row gives the write-off's date (and, non-tax, its year and revenue).
class MarcacaoBaixas {
public:
    MarcacaoBaixas() = default;
    explicit MarcacaoBaixas(std::vector<EntradaBaixa> linhas);

    const std::vector<EntradaBaixa>& linhas() const { return m_linhas; }
    // A click on the row's "IMPORTAR ?" cell.
    void alternar(size_t linha);
    // "Marcar Opções" / "Desmarcar Opções" for the sheet typed ("" does nothing).
    void marcarFicha(const QString& ficha, bool marcar);

    const port::Decimal& totalBruto() const { return m_bruto; }
    const port::Decimal& totalEncargos() const { return m_encargos; }
    QDate dataMovim() const { return m_data; }
    QString anoRef() const { return m_anoRef; }
    QString codRec() const { return m_codRec; }
    void zerarTotais();

private:
    void marcar(EntradaBaixa& e, bool sim);

    std::vector<EntradaBaixa> m_linhas;
    port::Decimal m_bruto;
    port::Decimal m_encargos;
    QDate m_data;
    QString m_anoRef;
    QString m_codRec;
};

// The totals as the labels show them ('###,###,##0.00').
QString textoTotal(const port::Decimal& valor);

// The import options typed.
struct OpcoesImportacao {
    QString modalidade;
    QString motivo;
    QString lei;
    QString anoLei;
};

// The inscription that receives the write-off (the current row of the inscriptions grid).
struct InscricaoAlvo {
    std::optional<qint64> codigo;
    std::optional<qint64> empresa;
};

// "Importar": the checks in order (message and focus), then one write-off of the marked totals.
// Answers true after a write-off was added; a gross total of 0 or less warns and adds nothing.
// `foco` receives the field that takes the focus after a failed check.
bool importarBaixa(core::TDM& dm, const Destino& destino, const InscricaoAlvo& inscricao,
                   const OpcoesImportacao& opcoes, MarcacaoBaixas& marcas, QString* foco = nullptr);

} // namespace registers
