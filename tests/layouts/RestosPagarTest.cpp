#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using namespace engine;
using namespace cargas;

const QStringList kMensais = {"INSCRICAO_RESTO_PAGAR", "MOVIMENTO_RESTO_PAGAR",
                              "ITEM_RESTO_PAGAR_NAO_PROCESSAD"};

class RestosPagarTest : public CargaDeLayouts<RestosPagarTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_restos_pagar.sql";

protected:
    QString executarMes(int mes, const QStringList& layouts = kMensais)
    {
        return executar({.carga = IndiceCarga::Mensal, .mes = mes, .entidade = 1, .layouts = layouts});
    }
    QString executarInicial()
    {
        return executar({.carga = IndiceCarga::Inicial, .entidade = 1, .layouts = {"INSCRICAO_RESTO_PAGAR"}});
    }
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

const char* kMovimento = "MOVIMENTO_RESTO_PAGAR.XML";
const char* kItem = "ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML";
const char* kInscricao = "INSCRICAO_RESTO_PAGAR.XML";

// March: the movements and items of the carried-over commitments; nothing is registered.
TEST_F(RestosPagarTest, Marco)
{
    executarMes(3);
    conferirGolden(QStringLiteral("restos_pagar_mensal_03"),
                   {"ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML", kMovimento});
    conferirLog({{"MOVIMENTO_RESTO_PAGAR",
                  {L("MOVIMENTO_RESTO_PAGAR.00001", "E", 1,
                     "Unidade Orçamentária Inválido (Empenho n.º 00088/2017)")}},
                 {"ITEM_RESTO_PAGAR_NAO_PROCESSAD",
                  {L("ITEM_RESTO_PAGAR_NAO_PROCESSAD.00001", "E", 1,
                     "Unidade Orçamentária Inválido (Empenho n.º 00088/2017)")}}});
    EXPECT_EQ(
        textosDe(QStringLiteral("MOVIMENTO_RESTO_PAGAR.00001")),
        Textos(QStringLiteral("Unidade Orçamentária"), QStringLiteral("Módulo Contas > Despesa > Empenho")));
}

// One record per commitment, day and modality: bank payments of one day summed (the one
// without cheque text too), cash apart, a liquidation net of its withholding and the
// withholding apart, each annulment positive, the cancellation under the cancelled
// commitment's year; only payments carry the commitment's description.
TEST_F(RestosPagarTest, MovimentosDoMes)
{
    executarMes(3, {"MOVIMENTO_RESTO_PAGAR"});
    struct Caso {
        const char* data;
        const char* empenho;
        const char* tipo;
        const char* modalidade;
        const char* valor;
        const char* motivo;
        const char* justificativa;
    };
    const Caso casos[] = {
        {"05/03/2019", "000088/2017", "1", "4", "45.00", "", ""},
        {"10/03/2019", "000077/2018", "1", "4", "270.00", "", ""},
        {"10/03/2019", "000077/2018", "1", "6", "30.00", "", ""},
        {"12/03/2019", "000120/2018", "2", "2", "150.00", "", "SERVIÇOS DE LIMPEZA"},
        {"14/03/2019", "000077/2018", "1", "3", "80.00", "", "MATERIAL DE EXPEDIENTE"},
        {"20/03/2019", "000120/2018", "2", "5", "40.00", "", ""},
        {"20/03/2019", "000120/2018", "2", "11", "10.00", "", ""},
        {"22/03/2019", "000077/2018", "1", "9", "15.00", "", ""},
        {"22/03/2019", "000077/2018", "1", "10", "5.00", "", ""},
        {"25/03/2019", "000120/2018", "2", "1", "60.00", "CANCELAMENTO POR PRESCRIÇÃO", ""},
        {"28/03/2019", "000077/2018", "1", "4", "80.00", "", ""},
        {"28/03/2019", "000077/2018", "1", "9", "100.00", "", ""},
    };
    const QStringList datas = campo(kMovimento, "MOVRP_Data");
    const QStringList empenhos = campo(kMovimento, "EMP_Numero");
    const QStringList tipos = campo(kMovimento, "IRP_Tipo");
    const QStringList modalidades = campo(kMovimento, "TMOVRP_ModalidadeMovimento");
    const QStringList valores = campo(kMovimento, "MOVRP_Valor");
    const QStringList motivos = campo(kMovimento, "MOVRP_MotivoCancelamento");
    const QStringList justificativas = campo(kMovimento, "MOVRP_JustificativaForaOrdem");
    ASSERT_EQ(datas.size(), std::size(casos));
    for (int i = 0; i < datas.size(); ++i) {
        SCOPED_TRACE(i);
        const Caso& c = casos[i];
        EXPECT_EQ(datas[i], QString::fromUtf8(c.data));
        EXPECT_EQ(empenhos[i], QString::fromUtf8(c.empenho));
        EXPECT_EQ(tipos[i], QString::fromUtf8(c.tipo));
        EXPECT_EQ(modalidades[i], QString::fromUtf8(c.modalidade));
        EXPECT_EQ(valores[i], QString::fromUtf8(c.valor));
        EXPECT_EQ(motivos[i], QString::fromUtf8(c.motivo));
        EXPECT_EQ(justificativas[i], QString::fromUtf8(c.justificativa));
    }
    // The cancelled commitment's organ and unit stand for the cancellation's.
    EXPECT_EQ(campo(kMovimento, "ORG_Codigo").at(9), QStringLiteral("02"));
    EXPECT_EQ(campo(kMovimento, "UNOR_Codigo").at(9), QStringLiteral("001"));
}

// The motive and justification of a commitment's modality are its first of the month (no
// value first), whatever the day of the record.
TEST_F(RestosPagarTest, PrimeiroMotivoDeQualquerDia)
{
    usarBanco(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, PRODU) "
        "VALUES (4010, 4001, 401, 120, 'AN', '2019-03-27', -5.00, 4901, 'BAIXA POR ACORDO');"));
    executarMes(3, {"MOVIMENTO_RESTO_PAGAR"});
    const QStringList modalidades = campo(kMovimento, "TMOVRP_ModalidadeMovimento");
    const QStringList datas = campo(kMovimento, "MOVRP_Data");
    const QStringList motivos = campo(kMovimento, "MOVRP_MotivoCancelamento");
    QStringList cancelamentos;
    for (int i = 0; i < modalidades.size(); ++i)
        if (modalidades[i] == u"1")
            cancelamentos.append(datas[i] + u' ' + motivos[i]);
    EXPECT_EQ(cancelamentos, (QStringList{QStringLiteral("25/03/2019 BAIXA POR ACORDO"),
                                          QStringLiteral("27/03/2019 BAIXA POR ACORDO")}));
}

// Items per commitment, day and element, liquidations and annulments of a day netted and
// made positive; never a quantity, always "00" and unit "99".
TEST_F(RestosPagarTest, ItensDoMes)
{
    executarMes(3, {"ITEM_RESTO_PAGAR_NAO_PROCESSAD"});
    EXPECT_EQ(campo(kItem, "EMP_Numero"),
              (QStringList{"000088/2017", "000077/2018", "000077/2018", "000077/2018"}));
    EXPECT_EQ(campo(kItem, "MOVRP_Data"),
              (QStringList{"05/03/2019", "10/03/2019", "22/03/2019", "28/03/2019"}));
    EXPECT_EQ(campo(kItem, "IRP_Valor"), (QStringList{"45.00", "300.00", "20.00", "20.00"}));
    EXPECT_EQ(campo(kItem, "ELDE_Codigo"), (QStringList{"36", "30", "30", "30"}));
    EXPECT_EQ(campo(kItem, "SELDE_Codigo"), (QStringList{"15", "16", "16", "16"}));
    EXPECT_EQ(campo(kItem, "DELDE_Codigo"), (QStringList{"00", "00", "00", "00"}));
    EXPECT_EQ(campo(kItem, "IRP_UnidadeMedida"), (QStringList{"99", "99", "99", "99"}));
    EXPECT_EQ(campo(kItem, "IRP_Quantidade"), (QStringList{"", "", "", ""}));
    EXPECT_EQ(campo(kItem, "TMOVRP_ModalidadeMovimento"), (QStringList{"4", "4", "4", "4"}));
}

// The initial load registers the commitments of earlier years: those of the previous year on
// its last day, older ones on their own date; a processed one is due on its latest
// liquidation, and without any it is logged and has no date.
TEST_F(RestosPagarTest, InscricaoInicial)
{
    executarInicial();
    conferirGolden(QStringLiteral("restos_pagar_inicial"), {kInscricao});
    conferirLog({{"INSCRICAO_RESTO_PAGAR",
                  {L("INSCRICAO_RESTO_PAGAR.00001", "A", 1,
                     "Informe da Data da Exigibilidade quando o Tipo for = 2 (Processado).  Empenho: "
                     "000033/2016")}}});
    EXPECT_EQ(textosDe(QStringLiteral("INSCRICAO_RESTO_PAGAR.00001")),
              Textos(QStringLiteral("Data da Exigibilidade"), QStringLiteral("Sistema Contas > Empenho ")));
    EXPECT_EQ(campo(kInscricao, "EMP_Numero"),
              (QStringList{"000033/2016", "000120/2018", "000088/2017", "000077/2018"}));
    EXPECT_EQ(campo(kInscricao, "IRP_Tipo"), (QStringList{"2", "2", "1", "1"}));
    EXPECT_EQ(campo(kInscricao, "IRP_Data"),
              (QStringList{"10/05/2016", "31/12/2018", "01/02/2017", "31/12/2018"}));
    EXPECT_EQ(campo(kInscricao, "IRP_DataExigibilidade"), (QStringList{"", "15/06/2018", "", ""}));
    EXPECT_EQ(campo(kInscricao, "DESTREC_Codigo"), (QStringList{"999999", "000102", "000100", "000000"}));
    EXPECT_EQ(campo(kInscricao, "DESTREC_OUTRO"), (QStringList{"OUTROS", "", "", ""}));
}

// Only December registers in the monthly load: the year-end amounts of the exercise's
// commitments, on the month's last day.
TEST_F(RestosPagarTest, InscricaoSoEmDezembro)
{
    executarMes(3, {"INSCRICAO_RESTO_PAGAR"});
    EXPECT_FALSE(arquivosXml(pasta).contains(QString::fromLatin1(kInscricao)));

    executarMes(12, {"INSCRICAO_RESTO_PAGAR"});
    EXPECT_EQ(campo(kInscricao, "EMP_Numero"), (QStringList{"000210/2019", "000210/2019"}));
    EXPECT_EQ(campo(kInscricao, "IRP_Tipo"), (QStringList{"2", "1"}));
    EXPECT_EQ(campo(kInscricao, "IRP_Valor"), (QStringList{"120.00", "80.00"}));
    EXPECT_EQ(campo(kInscricao, "IRP_Data"), (QStringList{"31/12/2019", "31/12/2019"}));
    EXPECT_EQ(campo(kInscricao, "IRP_DataExigibilidade"), (QStringList{"01/07/2019", ""}));
    EXPECT_EQ(campo(kInscricao, "FN_Codigo"), (QStringList{"15", "15"}));
    EXPECT_EQ(campo(kInscricao, "SFN_Codigo"), (QStringList{"451", "451"}));
    EXPECT_EQ(campo(kInscricao, "DRIDS_Codigo"), (QStringList{"1", "1"}));
    EXPECT_EQ(campo(kInscricao, "DRESP_Codigo"), (QStringList{"40", "40"}));
    EXPECT_EQ(campo(kInscricao, "DESTREC_Codigo"), (QStringList{"000240", "000240"}));
    EXPECT_EQ(campo(kInscricao, "ELDE_CODIGO"), (QStringList{"51", "51"}));
    EXPECT_EQ(campo(kInscricao, "UNOR_Codigo"), (QStringList{"001", "001"}));
}

} // namespace
