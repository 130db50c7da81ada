#pragma once

// The annex data module: one print routine (the frame) runs every annex report from a
// descriptor of the annex. How to add an annex:
//
//  1. Write its descriptor (DescritorAnexo) in the file of its family (AnexosMovimentos.cpp
//     holds I, IV, V, VI, IX and X): Roman and Arabic number, title, the entity-filter column
//     ("B.EMPRESA"; empty when the annex has no such filter), whether its method runs inside
//     the error wrapper, the SQL, and its columns (ColunaAnexo: caption, field, width in mm,
//     display format, alignment, memo) or, for a layout that is not a table, `corpo`.
//  2. The SQL is written with SqlAnexo, which binds instead of quoting: `s << "text"` joins
//     text, `s.mes()` puts the month (a bound text, as the quoted '03' it replaces),
//     `s.filtro()` the entity clause ("AND <column> = ? " or nothing for "0"),
//     `s.valor(v)` any other value. The year stays the sub-select of CADCLI. Where the SQL
//     gives no order, end it with an ORDER BY over its grouped or key columns.
//  3. Totals of the summary: `rotuloTotal` and `camposTotal` (sums under their columns).
//  4. Where the annex differs from the frame: `layoutGuardado` false skips the stored layout
//     (step 1), `aposDados` runs between the data and the header (per-source tables and the
//     like), `comPrazo` gives the SQL the last day of the month (SqlAnexo::prazo).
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
// ppRegionDIR_N over the pipeline "DBPAssinatura". A stored layout (TdmRelatorios) may replace
// it; the frame then shows what the stored layout has and leaves alone what it lacks.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "data/ClientDataSet.h"
#include "db/Value.h"
#include "report/DataSetPipeline.h"
#include "report/Report.h"

namespace core {
class TDM;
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
};

// A column from its caption, field, width (mm), display format, alignment and memo flag.
ColunaAnexo colunaAnexo(const char* titulo, const char* campo, double largura, QString formato = {},
                        report::HAlign alinhamento = report::HAlign::Left, bool memo = false);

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
    QString formatoTotal = QStringLiteral("#,0.00;-#,0.00");
    // A layout that is not a table (Anexo I): fills the detail band and the column titles.
    std::function<void(report::ReportLayout&, double topoTitulos)> corpo;
    QString nomePipeline; // empty: "Anexo" + romano
    bool layoutGuardado = true;
    // Runs with the annex's dataset open, before the header is filled.
    std::function<void(data::ClientDataSet&)> aposDados;

    QString relatorio() const { return QStringLiteral("RelAnexo") + romano; }
    QString pipeline() const
    {
        return nomePipeline.isEmpty() ? QStringLiteral("Anexo") + romano : nomePipeline;
    }
};

// A descriptor built once, on first use.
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
    // The data-entry chains: a new row gets CODIGO 0 (the database gives the key), except in
    // CdsXLII, whose table has no CODIGO.
    static void ligarNovoRegistro(data::ClientDataSet& cds);
    // The data-entry chain of an annex table (CdsXXIII ...), made on first use with its new-row
    // rule; its select is sqlDigitacao.
    data::ClientDataSet& digitacao(const QString& romano);
    // "SELECT * FROM VUVAD_ANX_XXIII ORDER BY CODIGO ASC" and the like; XLII by month, year and
    // entity.
    static QString sqlDigitacao(const QString& romano);

    // The client dataset of an annex's report (cdsAnexoIV), made on first print.
    data::ClientDataSet* dados(const QString& romano);
    report::Report* relatorio(const QString& romano);

private:
    struct Cadeia;
    Cadeia& cadeia(const DescritorAnexo& anexo);

    core::TDM& m_dm;
    TdmRelatorios& m_relatorios;
    Saida m_saida;
    report::DataSetPipeline m_cabecalho;
    report::DataSetPipeline m_assinatura;
    std::map<QString, std::unique_ptr<Cadeia>> m_cadeias;
    std::map<QString, std::unique_ptr<data::ClientDataSet>> m_digitacao;
};

// The descriptors of the annexes of responsibles and financial movements.
const DescritorAnexo& anexoI();
const DescritorAnexo& anexoIV();
const DescritorAnexo& anexoV();
const DescritorAnexo& anexoVI();
const DescritorAnexo& anexoIX();
const DescritorAnexo& anexoX();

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
