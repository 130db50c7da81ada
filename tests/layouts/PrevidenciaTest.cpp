/*
 * Tests the pension-regime layouts on the dados_previdencia.sql data through CargaDeLayouts, a
 * base that takes this test class as its template argument. gerar fills a Rodada from its
 * arguments and runs executar. campo reads one field of a file in the folder `pasta`, so each
 * campo call checks the files of the latest gerar. The tests compare files with golden copies,
 * check the log per layout with conferirLog, and check which XML files exist after monthly,
 * initial and all-entity runs.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <QFile>

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using namespace engine;
using namespace cargas;

// kScript gives the base the SQL data script for this suite.
class PrevidenciaTest : public CargaDeLayouts<PrevidenciaTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_previdencia.sql";

protected:
    // semRegistros asks for files even when a layout has no records. ParcelamentoSemFonte shows
    // both outcomes.
    QString gerar(IndiceCarga carga, int mes, int entidade, const QStringList& layouts,
                  bool semRegistros = false)
    {
        Rodada r;
        r.carga = carga;
        r.mes = mes;
        r.entidade = entidade;
        r.layouts = layouts;
        r.semRegistros = semRegistros;
        return executar(r);
    }
    // Converts the Latin-1 names and joins the file name to `pasta`. Values come back one per
    // record, in file order, with "" for a field written without a value.
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

// The twenty monthly layouts. Not all of them write in March for entity 1; the golden list below
// shows which do.
const QStringList kMensais = {"RPPS_INVESTIMENTO",
                              "RPPS_INVESTIMENTO_DOCUMENTO",
                              "RPPS_INVESTIMENTO_MOVIMENTACAO",
                              "RPPS_TITULOS_PUBLICOS",
                              "RPPS_TITULOS_PUBL_DOCUMENTO",
                              "RPPS_TITULOS_PUBL_MOVIMENTACAO",
                              "RPPS_TITULOS_PUBL_CUSTODIANTE",
                              "RPPS_POLITICA_ANUAL_INVEST",
                              "RPPS_REL_AVALIACAO_INVEST",
                              "RPPS_RESPONSAVEL_INVESTIMENTO",
                              "RPPS_RESERVAS_CONSTITUIDAS",
                              "RPPS_RESULTADO_ATUARIAL",
                              "RPPS_PLANO_AMORTIZACAO",
                              "PREVIDENCIA_FOLHA_SEGURADO",
                              "PREVIDENCIA_ORIGEM_RECURSO",
                              "RPPS_CONTRIB_PREVID_DEVIDO",
                              "RPPS_CONTRIB_PREVID_PAGO",
                              "PREVIDENCIA_BENEFICIO",
                              "PREVIDENCIA_CONTRIBUICAO",
                              "RPPS_PARCELAMENTO"};

// The nine layouts of the initial load. Some, such as the returns and administrative expenses, are
// not in the monthly list.
const QStringList kIniciais = {
    "RPPS_INVESTIMENTO_DOCUMENTO", "RPPS_INVESTIMENTO_RENTABILIDAD", "RPPS_INVESTIMENTO_RENTABTOTAL",
    "RPPS_TITULOS_PUBLICOS",       "RPPS_TITULOS_PUBL_DOCUMENTO",    "RPPS_TITULOS_PUBL_MOVIMENTACAO",
    "RPPS_POLITICA_ANUAL_INVEST",  "RPPS_RESPONSAVEL_INVESTIMENTO",  "RPPS_DESPESAS_ADMINISTRATIVAS"};

// The March run of the prefecture: every register file of the month; the letter in the
// policy's document type is logged and its field left out, and the run goes on.
TEST_F(PrevidenciaTest, MarcoGoldenELog)
{
    // March run, entity 1, every monthly layout.
    gerar(IndiceCarga::Mensal, 3, 1, kMensais);
    // Sixteen files. RPPS_PLANO_AMORTIZACAO_DETALHE has no layout of its own in kMensais and comes
    // from the amortisation plan layout. Benefits, contributions and instalments write nothing
    // this month.
    conferirGolden(QStringLiteral("previdencia_mensal_03"),
                   {"PREVIDENCIA_FOLHA_SEGURADO.XML", "PREVIDENCIA_ORIGEM_RECURSO.XML",
                    "RPPS_INVESTIMENTO.XML", "RPPS_INVESTIMENTO_DOCUMENTO.XML",
                    "RPPS_INVESTIMENTO_MOVIMENTACAO.XML", "RPPS_PLANO_AMORTIZACAO.XML",
                    "RPPS_PLANO_AMORTIZACAO_DETALHE.XML", "RPPS_POLITICA_ANUAL_INVEST.XML",
                    "RPPS_REL_AVALIACAO_INVEST.XML", "RPPS_RESERVAS_CONSTITUIDAS.XML",
                    "RPPS_RESPONSAVEL_INVESTIMENTO.XML", "RPPS_RESULTADO_ATUARIAL.XML",
                    "RPPS_TITULOS_PUBLICOS.XML", "RPPS_TITULOS_PUBL_CUSTODIANTE.XML",
                    "RPPS_TITULOS_PUBL_DOCUMENTO.XML", "RPPS_TITULOS_PUBL_MOVIMENTACAO.XML"});
    // The only log line is the conversion error on record 1 of the policy layout.
    conferirLog(
        {{"RPPS_POLITICA_ANUAL_INVEST",
          {L("CONVERSAO.00001", "E", 1,
             "O valor \"A\" do campo PAINV_TipoDocumento do layout RPPS_POLITICA_ANUAL_INVEST não é um "
             "número inteiro; o campo foi gerado sem valor.")}}});
    // The same policy record keeps its other fields, such as the PDF name.
    EXPECT_EQ(campo("RPPS_POLITICA_ANUAL_INVEST.XML", "PAINV_NomeArqPDF"),
              QStringList{"PAINV_2019_00002.PDF"});
}

// Fees only without flag "3", terms only without flag "N" (a flag "S" without a term gives 0).
TEST_F(PrevidenciaTest, TaxasEPrazosDoInvestimento)
{
    // One run feeds every field check below.
    gerar(IndiceCarga::Mensal, 3, 1, {"RPPS_INVESTIMENTO"});
    const char* arquivo = "RPPS_INVESTIMENTO.XML";
    struct Caso {
        const char* campo;
        QStringList valores;
    };
    // Each list holds the values of the two investment records in file order. An empty string
    // means the field was written without a value.
    const Caso casos[] = {
        {"INVS_TaxaIngresso", {"", "0.50"}},
        {"INVS_TaxaSaida", {"0.50", ""}},
        {"INVS_TaxaPerformance", {"20.00", ""}},
        {"INVS_TaxaAdministracao", {"0.20", "1000.10"}},
        {"INVS_PrazoCarencia", {"", "0"}},
        {"INVS_PrazoCotizacao", {"0", "2"}},
        {"INVS_CNPJInstituicaoFinan", {"22.222.222/0001-22", ""}},
    };
    // SCOPED_TRACE names the field in a failure, since all cases share one loop.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(campo(arquivo, c.campo), c.valores);
    }
}

// Each operation type carries its own fields; a balance and a valuation the year's zero
// authorisation.
TEST_F(PrevidenciaTest, MovimentacaoDosTitulosPorTipo)
{
    // One record for each operation type 1 to 4, in that order. The position in each list below is
    // the type.
    gerar(IndiceCarga::Mensal, 3, 1, {"RPPS_TITULOS_PUBL_MOVIMENTACAO"});
    const char* arquivo = "RPPS_TITULOS_PUBL_MOVIMENTACAO.XML";
    struct Caso {
        const char* campo;
        QStringList valores; // types 1, 2, 3, 4
    };
    // Types 1 and 4 carry the year's zero authorisation, "00000/…". Only type 2 has a form, a
    // market price and a rate; only type 4 has a total value.
    const Caso casos[] = {
        {"TPARES_NumAPR", {"00000/2018", "00020/2019", "00021/2019", "00000/2017"}},
        {"TPARES_DataOperacao", {"31/03/2019", "20/03/2019", "21/03/2019", "31/03/2019"}},
        {"TPARES_FormaRealizacaoOperacao", {"", "2", "", ""}},
        {"TPARES_NumNotaNegociacaoTitulo", {"", "NOTA-2", "NOTA-3", ""}},
        {"TPARES_PUOperacao", {"1234.5678901234", "3100.1000000000", "3000.5000000000", ""}},
        {"TPARES_PUReferenciaMercado", {"", "3100.25", "", ""}},
        {"TPARES_Quantidade", {"100", "10", "5", ""}},
        {"TPARES_TaxaJurosOperacao", {"", "5.75", "", ""}},
        {"TPARES_ValorTotalOperacao", {"", "", "", "123.45"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(campo(arquivo, c.campo), c.valores);
    }
}

// The initial load reads the writers of reference month "01" there: the January bond and
// document; a bond of month "00" is in no file.
TEST_F(PrevidenciaTest, CargaInicialLeOMesUm)
{
    // Initial load with month 1: the writers read reference month "01".
    gerar(IndiceCarga::Inicial, 1, 1, kIniciais);
    EXPECT_EQ(campo("RPPS_TITULOS_PUBLICOS.XML", "TPUBS_NumAPRCompraTitulo"), QStringList{"00011/2019"});
    EXPECT_EQ(campo("RPPS_INVESTIMENTO_DOCUMENTO.XML", "INVDOC_NomeArqPDF"),
              QStringList{"INVDOC_201801_00001.PDF"});
    // In the initial run the policy's document type is "1", not the letter that gives the
    // conversion error in March.
    EXPECT_EQ(campo("RPPS_POLITICA_ANUAL_INVEST.XML", "PAINV_TipoDocumento"), QStringList{"1"});
    EXPECT_EQ(campo("RPPS_INVESTIMENTO_RENTABTOTAL.XML", "INVRENTT_PercRentabilidadeReal"),
              (QStringList{"7.13", "0.30"}));
    // Two expense rows, with values rounded to two decimals in the file.
    EXPECT_EQ(campo("RPPS_DESPESAS_ADMINISTRATIVAS.XML", "DA_VALOR"), (QStringList{"12345.68", "0.10"}));
    // A monthly January run finds the same January bond.
    gerar(IndiceCarga::Mensal, 1, 1, {"RPPS_TITULOS_PUBLICOS"});
    EXPECT_EQ(campo("RPPS_TITULOS_PUBLICOS.XML", "TPUBS_NumAPRCompraTitulo"), QStringList{"00011/2019"});
    // Months 2 and 12 have no bond, so no bonds file is written for them.
    for (const int mes : {2, 12}) {
        gerar(IndiceCarga::Mensal, mes, 1, {"RPPS_TITULOS_PUBLICOS"});
        EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("RPPS_TITULOS_PUBLICOS.XML"))) << mes;
    }
}

// A run for all entities: the registers compared with entity 0 give nothing; the returns,
// the payroll and the plans, filtered in memory, give the rows of every entity.
TEST_F(PrevidenciaTest, TodasAsEntidades)
{
    // Entity 0 means every entity. Only the returns file is written, with rows of two entities.
    gerar(IndiceCarga::Inicial, 1, 0, kIniciais);
    EXPECT_EQ(arquivosXml(pasta), QStringList{"RPPS_INVESTIMENTO_RENTABILIDAD.XML"});
    EXPECT_EQ(campo("RPPS_INVESTIMENTO_RENTABILIDAD.XML", "INVRENT_PercRentabilidade"),
              (QStringList{"0.85", "1.25"}));
    // The investment type codes come in the file's record order, 7 before 4.
    EXPECT_EQ(campo("RPPS_INVESTIMENTO_RENTABILIDAD.XML", "TINV_Codigo"), (QStringList{"7", "4"}));
    // Monthly March run for all entities. Only payroll, resource origin and the amortisation plan
    // with its detail file are written.
    gerar(IndiceCarga::Mensal, 3, 0, kMensais);
    EXPECT_EQ(arquivosXml(pasta),
              (QStringList{"PREVIDENCIA_FOLHA_SEGURADO.XML", "PREVIDENCIA_ORIGEM_RECURSO.XML",
                           "RPPS_PLANO_AMORTIZACAO.XML", "RPPS_PLANO_AMORTIZACAO_DETALHE.XML"}));
    EXPECT_EQ(campo("PREVIDENCIA_FOLHA_SEGURADO.XML", "UG_Codigo"), (QStringList{"1111111", "2222222"}));
    // Laws of two different plans, one per entity.
    EXPECT_EQ(campo("RPPS_PLANO_AMORTIZACAO.XML", "LEI_Numero"), (QStringList{"00012/2015", "00020/2016"}));
}

// The payroll of "03-Março" in the March run only, whatever year, with its month "03".
TEST_F(PrevidenciaTest, FolhaPeloMesDoRegistro)
{
    // The March run picks the "03-Março" payroll with month "03" and payroll type "2".
    gerar(IndiceCarga::Mensal, 3, 1, {"PREVIDENCIA_FOLHA_SEGURADO"});
    EXPECT_EQ(campo("PREVIDENCIA_FOLHA_SEGURADO.XML", "PFS_MesReferencia"), QStringList{"03"});
    EXPECT_EQ(campo("PREVIDENCIA_FOLHA_SEGURADO.XML", "PFS_TipoFolha"), QStringList{"2"});
    // April reads another payroll record of its own, one row of value 1.00.
    gerar(IndiceCarga::Mensal, 4, 1, {"PREVIDENCIA_FOLHA_SEGURADO"});
    EXPECT_EQ(campo("PREVIDENCIA_FOLHA_SEGURADO.XML", "PFS_Valor"), QStringList{"1.00"});
}

// The contributions only for the pension-regime entity, then of every unit.
TEST_F(PrevidenciaTest, ContribuicoesDaEntidadeDePrevidencia)
{
    const QStringList layouts = {"RPPS_CONTRIB_PREVID_DEVIDO", "RPPS_CONTRIB_PREVID_PAGO"};
    // Entity 1 is not the pension entity. With semRegistros set, both files exist but hold no
    // rows, so UG_CODIGO yields an empty list.
    gerar(IndiceCarga::Mensal, 5, 1, layouts, true);
    EXPECT_TRUE(campo("RPPS_CONTRIB_PREVID_DEVIDO.XML", "UG_CODIGO").isEmpty());
    EXPECT_TRUE(campo("RPPS_CONTRIB_PREVID_PAGO.XML", "UG_CODIGO").isEmpty());

    // Entity 3 gets the owed contributions of every unit: 1111111, 2222222 and 3, all of month
    // "05".
    gerar(IndiceCarga::Mensal, 5, 3, layouts);
    EXPECT_EQ(campo("RPPS_CONTRIB_PREVID_DEVIDO.XML", "UG_CODIGO"), (QStringList{"1111111", "2222222", "3"}));
    EXPECT_EQ(campo("RPPS_CONTRIB_PREVID_DEVIDO.XML", "CPD_MESCOMPETENCIA"), (QStringList{"05", "05", "05"}));
    EXPECT_EQ(campo("RPPS_CONTRIB_PREVID_DEVIDO.XML", "CPD_VALOR"),
              (QStringList{"1234.56", "100.10", "10.00"}));
    // The paid file is compared whole with its golden copy, which replaces checking it field by
    // field.
    compararComGolden(QStringLiteral("previdencia_contribuicoes_05"), {"RPPS_CONTRIB_PREVID_PAGO.XML"});
    // An empty map: the run logs nothing.
    conferirLog({});
}

// Benefits and contributions in January only, their laws checked.
TEST_F(PrevidenciaTest, BeneficiosEmJaneiro)
{
    const QStringList layouts = {"PREVIDENCIA_BENEFICIO", "PREVIDENCIA_CONTRIBUICAO"};
    // January run of benefits and contributions.
    gerar(IndiceCarga::Mensal, 1, 1, layouts);
    EXPECT_EQ(campo("PREVIDENCIA_BENEFICIO.XML", "PB_TipoBeneficio"), (QStringList{"01", "02", "36"}));
    EXPECT_EQ(campo("PREVIDENCIA_BENEFICIO.XML", "LEI_Numero"),
              (QStringList{"", "09402/2018", "09401/2019"}));
    EXPECT_EQ(campo("PREVIDENCIA_CONTRIBUICAO.XML", "LEI_Numero"), QStringList{"09401/2019"});
    EXPECT_EQ(campo("PREVIDENCIA_CONTRIBUICAO.XML", "PC_Aliquota"), QStringList{"11.00"});
    conferirLog({{"PREVIDENCIA_BENEFICIO",
                  {L("VERIF.LEI.00006", "E", 1, "Lei/Ano não pode ser vazio"),
                   L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 9402 Ano: 2018 Tipo: ")}}});

    // In February neither layout writes a file.
    gerar(IndiceCarga::Mensal, 2, 1, layouts);
    EXPECT_TRUE(arquivosXml(pasta).isEmpty());
}

// A layout without source: its fields and no rows only when files without records are asked
// for; otherwise an older file is removed.
TEST_F(PrevidenciaTest, ParcelamentoSemFonte)
{
    // With semRegistros the layout with no source writes its fields and no rows, checked against
    // the golden copy.
    gerar(IndiceCarga::Mensal, 3, 1, {"RPPS_PARCELAMENTO"}, true);
    compararComGolden(QStringLiteral("previdencia_parcelamento"), {"RPPS_PARCELAMENTO.XML"});
    // The same run without semRegistros leaves no file, even though the previous run wrote one in
    // the same folder.
    gerar(IndiceCarga::Mensal, 3, 1, {"RPPS_PARCELAMENTO"});
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("RPPS_PARCELAMENTO.XML")));
}

} // namespace
