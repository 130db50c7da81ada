#pragma once

// The annex data module: one print routine (the frame) runs every annex report from a
// descriptor of the annex. How to add an annex:
//
//  1. Write its descriptor (DescritorAnexo) in the file of its family (AnexosMovimentos.cpp
//     holds I, IV, V, VI, IX and X): Roman and Arabic number, title, the entity-filter column
//     ("B.EMPRESA"; empty when the annex has no such filter), whether its method runs inside
//     the error wrapper, the SQL, and its columns (ColunaAnexo: caption, field, width in mm,
//     display format, alignment, memo; built with `coluna`) or, for a layout that is not a
//     table, `corpo`. `campos` gives the dataset persistent fields (lookups) instead of the
//     query's own.
//  2. The SQL is written with SqlAnexo, which binds instead of quoting: `s << "text"` joins
//     text, `s.mes()` puts the month (a bound text, as the quoted '03' it replaces),
//     `s.filtro()` the entity clause ("AND <column> = ? " or nothing for "0"),
//     `s.valor(v)` any other value. The year stays the sub-select of CADCLI. Where the SQL
//     gives no order, end it with an ORDER BY over its grouped or key columns.
//  3. Totals of the summary: `rotuloTotal` and `camposTotal` (sums under their columns).
//  4. Where the annex differs from the frame: `layoutGuardado` false skips the stored layout
//     (step 1), `aposDados` runs between the data and the header (per-source tables and the
//     like), `comPrazo` gives the SQL the last day of the month (SqlAnexo::prazo), `comLogo`
//     reads the installation's logo for a header that prints it (at kLogo). An annex
//     that builds its own in-memory table from further queries and sets labels of its own
//     does it in `montar` (ContextoAnexo: the module, the report, the dataset, month, year and
//     entity); `retoque` changes the built-in layout (header, summary) after it is made.
//  5. Add the print method (a one-liner calling imprimir with the descriptor) and, in the
//     annex form, point its item at it (the item table at the head of UFrmAnexos.cpp); an
//     item without a method answers "Opção não disponível nesta versão.".
//  6. Test it through the PDF seam (setSaida(TdmAnexos::saidaPdf(folder))): the PDF's text
//     (pdftotext) shows "ANEXO N", the title, "Mês/Ano: MM/AAAA", the rows and totals.
//
// The common layout (layoutComum): A4 landscape; page header with the region holding
// "ANEXO N", the entity line (pipeline "Dados_Cabecalho"), the title and the period label
// "MesAnoN", then the column titles; footer with date, time and "page N of M"; summary with
// the totals, the long date and the hidden signature regions ppRegionESQ_N, ppRegionCEN_N and
// ppRegionDIR_N over the pipeline "DBPAssinatura". The values of the rows (title, detail, groups,
// summary, sub-reports) wrap inside their columns and grow their bands, so that no text is cut
// at a column's edge. A stored layout (TdmRelatorios) may replace it; the frame then shows what
// the stored layout has and leaves alone what it lacks.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QRectF>
#include <QString>
#include <QStringList>

#include "data/ClientDataSet.h"
#include "db/Value.h"
#include "port/Decimal.h"
#include "report/DataSetPipeline.h"
#include "report/Report.h"

namespace core {
class TDM;
}

namespace db {
class Transaction;
}

namespace annexes {

class TdmRelatorios;

// The SQL of one print, with its values bound in the order they appear.
class SqlAnexo {
public:
    SqlAnexo(QString mes, QString entidade, QString colunaEntidade, QString prazo = {});

    SqlAnexo& operator<<(const QString& texto);
    SqlAnexo& operator<<(const char* texto) { return *this << QString::fromUtf8(texto); }
    // The month as the two-digit text.
    SqlAnexo& mes() { return valor(m_mes); }
    // "AND <column> = ? " with the entity as text; nothing for "0" or an annex without filter.
    SqlAnexo& filtro();
    SqlAnexo& valor(const db::Value& v);

    const QString& prazo() const { return m_prazo; }
    const QString& entidade() const { return m_entidade; }
    const QString& mesTexto() const { return m_mes; }
    const QString& texto() const { return m_texto; }
    const std::vector<db::Value>& parametros() const { return m_parametros; }

private:
    QString m_mes;
    QString m_entidade;
    QString m_coluna;
    QString m_prazo;
    QString m_texto;
    std::vector<db::Value> m_parametros;
};

// One column of a tabular annex: a field (or, with `campoFim`, "field <ligacao> campoFim").
struct ColunaAnexo {
    QString titulo;
    QString campo;
    double largura = 20; // mm
    QString formato;     // display format
    report::HAlign alinhamento = report::HAlign::Left;
    bool memo = false;
    QString campoFim;
    QString ligacao;
    QString campoAbaixo; // a second field printed under the first, on a second line
};

class TdmAnexos;

// What an annex's own step (`montar`) works on.
struct ContextoAnexo {
    core::TDM& dm;
    report::Report& rel;
    data::ClientDataSet& cds;
    QString mes;
    QString ano;
    QString entidade;
    // A further in-memory table of the annex (cdsFR), made on first use with its pipeline
    // bound to the report under `pipeline`; it lives as long as the module.
    std::function<data::ClientDataSet&(const QString& nome, const QString& pipeline)> tabela;
};

// The display format of the annexes' amounts: "1.234,50", "-1.234,50".
inline const QString kValor = QStringLiteral("#,0.00;-#,0.00");

// The logo's place in the headers that print it, and where their entity lines start beside it.
inline constexpr QRectF kLogo{0, 0, 24, 13};
inline constexpr double kTextoAoLadoDoLogo = 26;

inline ColunaAnexo coluna(const char* titulo, const char* campo, double largura, QString formato = {},
                          report::HAlign alinhamento = report::HAlign::Left, bool memo = false)
{
    ColunaAnexo c;
    c.titulo = QString::fromUtf8(titulo);
    c.campo = QString::fromUtf8(campo);
    c.largura = largura;
    c.formato = std::move(formato);
    c.alinhamento = alinhamento;
    c.memo = memo;
    return c;
}

struct DescritorAnexo {
    QString romano;  // "IV"
    QString arabico; // "4"
    QString titulo;
    QString colunaEntidade; // empty: no entity filter
    bool comWrapper = true;
    bool comPrazo = false; // the SQL reads the last day of the month (SqlAnexo::prazo)
    std::function<void(SqlAnexo&)> sql;
    std::vector<ColunaAnexo> colunas;
    QString rotuloTotal;
    QStringList camposTotal;
    QString formatoTotal = kValor;
    // A layout that is not a table (Anexo I): fills the detail band and the column titles.
    std::function<void(report::ReportLayout&, double topoTitulos)> corpo;
    QString nomePipeline;  // empty: "Anexo" + romano
    QString nomeRelatorio; // empty: "RelAnexo" + romano
    QString rotuloErro;    // the wrapper's name of the report; empty: "Anexo " + romano
    QString nomeArquivo;   // the name a saved PDF is proposed under; empty: "Anexo " + romano
    bool layoutGuardado = true;
    // The header prints the installation's logo (LOGO of the pipeline "ppLogo"; an empty
    // space when the installation has none).
    bool comLogo = false;
    // Runs with the annex's dataset open, before the header is filled.
    std::function<void(data::ClientDataSet&)> aposDados;
    // Runs after aposDados, before the header: the annex's own tables and labels.
    std::function<void(ContextoAnexo&)> montar;
    // Changes the built-in layout once made.
    std::function<void(report::ReportLayout&)> retoque;
    // Persistent fields of the annex's dataset (lookups among them); empty: the query's.
    std::vector<data::FieldDef> campos;

    QString relatorio() const
    {
        return nomeRelatorio.isEmpty() ? QStringLiteral("RelAnexo") + romano : nomeRelatorio;
    }
    QString arquivo() const
    {
        return nomeArquivo.isEmpty() ? QStringLiteral("Anexo ") + romano : nomeArquivo;
    }
    QString pipeline() const
    {
        return nomePipeline.isEmpty() ? QStringLiteral("Anexo") + romano : nomePipeline;
    }
};

// One descriptor per annex, built on first use.
template <DescritorAnexo (*Fazer)()> const DescritorAnexo& descritorUnico()
{
    static const DescritorAnexo a = Fazer();
    return a;
}

class TdmAnexos {
public:
    // How a prepared report leaves the module: the modal preview, or a file in tests.
    using Saida = std::function<void(report::Report&, const DescritorAnexo&)>;

    TdmAnexos(core::TDM& dm, TdmRelatorios& relatorios);
    ~TdmAnexos();

    void setSaida(Saida saida) { m_saida = std::move(saida); }
    // Writes each report to <pasta>/<report name>.pdf.
    static Saida saidaPdf(const QString& pasta);

    // The signatory flags the annex form sets before each print.
    bool MostraAssinaturaESQ = false;
    bool MostraAssinaturaCEN = false;
    bool MostraAssinaturaDIR = false;

    void ImprimirAnexoI(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoIV(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoV(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoVI(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoIX(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoX(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexo10(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXVIII(const QString& MesAtual, const QString& Entidade);
    void ImprimirTermo(const QString& MesAtual, const QString& Entidade);
    // The current-account detail of the court accounts ContaDe .. ContaAte of one entity.
    void ImprimirDetalhamento(const QString& TipoCarga, const QString& MesAtual, const QString& Entidade,
                              const QString& ContaDe, const QString& ContaAte);
    // The trial balances of the financial (II) and budget (III) systems; outside the error
    // wrapper. `Analiticas`: only the financial system's analytic rows.
    void ImprimirAnexoII(const QString& MesAtual, const QString& Entidade, bool Analiticas);
    void ImprimirAnexoIII(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXVI(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXVII(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXVIII(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXIX(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXX(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXI(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXII(const QString& MesAtual, const QString& Entidade);
    // FiltroSQL is appended to the statement as it comes (the options form builds it from fixed
    // texts); the annex adds no entity filter of its own.
    void ImprimirAnexoXXVI(const QString& MesAtual, const QString& Entidade, const QString& FiltroSQL);
    void ImprimirAnexoXXVII(const QString& MesAtual, const QString& Entidade);
    // The annexes over the annex tables.
    void ImprimirAnexoVII(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoVIII(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXIII(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXIV(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXV(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXIX(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXX(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXXII(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXXIII(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXXXIV(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXLI(const QString& MesAtual, const QString& Entidade);
    void ImprimirAnexoXLII(const QString& MesAtual, const QString& Entidade);

    // The print frame: layout, signatures, year, period, entity filter, data, header, output.
    void imprimir(const DescritorAnexo& anexo, const QString& mes, const QString& entidade);

    // The built-in layout of an annex.
    static report::ReportLayout layoutComum(const DescritorAnexo& anexo);
    // The wrapper's text: "Ocorreu um erro durante a impressão do Anexo IV." CR "Erro: " + erro.
    static QString mensagemErro(const QString& romano, const QString& erro);
    // The same for a report named otherwise ("Relatório do Termo").
    static QString mensagemErroDe(const QString& relatorio, const QString& erro);
    // The month's name ("Marco" without cedilla), for 1 .. 12.
    static QString MesExtenso(const QString& Mes);
    // The data-entry chains: a new row gets CODIGO 0 (the database gives the key), except in
    // CdsXLII, whose table has no CODIGO.
    static void ligarNovoRegistro(data::ClientDataSet& cds);
    // The data-entry chain of an annex table (CdsXXIII ...), made on first use with its new-row
    // rule; its select is sqlDigitacao.
    data::ClientDataSet& digitacao(const QString& romano);
    // "SELECT * FROM VUVAD_ANX_XXIII ORDER BY CODIGO ASC" and the like; XLII by month, year and
    // entity.
    static QString sqlDigitacao(const QString& romano);
    // The select a data-entry chain opens with: sqlDigitacao, until a command set here (the
    // annex VII fill narrows CdsVII to the filled entity) holds for the rest of the module's life.
    struct ComandoDigitacao {
        QString sql;
        std::vector<db::Value> parametros;
    };
    ComandoDigitacao comandoDigitacao(const QString& romano) const;
    void setComandoDigitacao(const QString& romano, ComandoDigitacao comando);
    // Closes the chain and opens it with its command inside `t`.
    data::ClientDataSet& abrirDigitacao(const QString& romano, db::Transaction& t);

    // The balances up to the month per court account, read by both trial balances' lookups.
    data::ClientDataSet CdsSaldoAte;
    // Anexo II's running totals (exact sums) and the account classes already counted.
    port::Decimal TotAntDeb, TotAntCre, TotMovDebMes, TotMovDebAte, TotMovCreAte, TotMovCreMes, TotSalCre,
        TotSalDeb;
    QString Balco;
    bool vbControleBalco[8] = {};

    // The client dataset of an annex's report (cdsAnexoIV), made on first print.
    data::ClientDataSet* dados(const QString& romano);
    // A further table of an annex (ContextoAnexo::tabela), after its first print.
    data::ClientDataSet* tabela(const QString& romano, const QString& nome);
    report::Report* relatorio(const QString& romano);

private:
    struct Cadeia;
    void abrirSaldoAte(const QString& mes, const QString& entidade);
    DescritorAnexo anexoBalancete(bool financeiro, bool analiticas);
    void RelAnexoIIBeforePrint();
    void ppDetailBand2BeforePrint();

    Cadeia& cadeia(const DescritorAnexo& anexo);

    core::TDM& m_dm;
    TdmRelatorios& m_relatorios;
    Saida m_saida;
    report::DataSetPipeline m_cabecalho;
    report::DataSetPipeline m_assinatura;
    report::DataSetPipeline m_logo;
    std::map<QString, std::unique_ptr<Cadeia>> m_cadeias;
    std::map<QString, std::unique_ptr<data::ClientDataSet>> m_digitacao;
    std::map<QString, ComandoDigitacao> m_comandos;
};

// The font of an annex report's texts.
report::FontSpec fonteAnexo(double pontos, bool negrito = false);
// Fits the common layout to a wider left margin (the frame's is 6.35 mm): the elements that
// span the page narrow to the printable width, the centre and right signature regions move
// to its centre and its right edge.
void estreitar(report::ReportLayout& l, double margemEsquerda);

// The descriptors of the annexes of responsibles and financial movements.
const DescritorAnexo& anexoI();
const DescritorAnexo& anexoIV();
const DescritorAnexo& anexoV();
const DescritorAnexo& anexoVI();
const DescritorAnexo& anexoIX();
const DescritorAnexo& anexoX();
// Anexo XXXI, the bimester revenue comparison.
const DescritorAnexo& anexoXXXI();
// Anexo XXVIII, the bank accounts by resource source.
const DescritorAnexo& anexoXXVIII();
// The current-account detail (its SQL is given per print).
const DescritorAnexo& detalhamento();
// The cash verification statement ("Anexo XXXX").
const DescritorAnexo& termo();

// The descriptors of the annexes of bidding, contracts, agreements and assets.
const DescritorAnexo& anexoXVI();
const DescritorAnexo& anexoXVII();
const DescritorAnexo& anexoXVIII();
const DescritorAnexo& anexoXIX();
const DescritorAnexo& anexoXX();
const DescritorAnexo& anexoXXI();
const DescritorAnexo& anexoXXII();
// Anexo XXVI with the options form's filter appended to its statement.
DescritorAnexo anexoXXVI(const QString& filtroSql);
const DescritorAnexo& anexoXXVII();
// The court's text of a bidding modality code; empty for an unknown code.
QString textoModalidade(int codigo);

// The descriptors of the annexes over the annex tables.
const DescritorAnexo& anexoVII();
const DescritorAnexo& anexoVIII();
const DescritorAnexo& anexoXXIII();
const DescritorAnexo& anexoXXIV();
const DescritorAnexo& anexoXXV();
const DescritorAnexo& anexoXXIX();
const DescritorAnexo& anexoXXX();
const DescritorAnexo& anexoXXXII();
const DescritorAnexo& anexoXXXIII();
const DescritorAnexo& anexoXXXIV();
const DescritorAnexo& anexoXLI();
const DescritorAnexo& anexoXLII();

} // namespace annexes
