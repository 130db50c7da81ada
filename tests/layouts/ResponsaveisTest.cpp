#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <QFileInfo>

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using namespace engine;
using namespace cargas;

const QStringList kLayouts = {"RESPONSAVEL", "RESPONSAVEL_PERIODO_ATIVIDADE", "RESPONSAVEL_SALDO_DIVIDA",
                              "REMUNERACAO_RESPONSAVEL"};

class ResponsaveisTest : public CargaDeLayouts<ResponsaveisTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_responsaveis.sql";

protected:
    QString executarMes(int mes, const QStringList& layouts = kLayouts, int entidade = 1)
    {
        return executar({.carga = IndiceCarga::Mensal, .mes = mes, .entidade = entidade, .layouts = layouts});
    }
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

const QString kMat1001 = QStringLiteral("0000001001");

TEST_F(ResponsaveisTest, MarcoGoldenELog)
{
    executarMes(3);
    compararComGolden(
        QStringLiteral("responsaveis_mensal_03"),
        {"RESPONSAVEL.XML", "RESPONSAVEL_PERIODO_ATIVIDADE.XML", "RESP_PERIODO_ATIVIDADE_FIM.XML"});
    const LinhaLog tipoVazio =
        L("RESPONSAVEL.00001", "E", 2,
          QStringLiteral("O Tipo do Responsável N.º: CPF123.456.789-09 não pode ser vazio"));
    const LinhaLog semCrc =
        L("RESPONSAVEL.00002", "E", 3,
          QStringLiteral("O Campo Número do CRC do Responsável N.º: CPF529.982.247-25 não pode "
                         "ser vazio para o Tipo de Responsavelo = 6 (Contador)"));
    const QString cpfInvalido = QStringLiteral("CPF do Responsavel N.º: \"529.982.247-26\" é Inválido");
    const QString semMatricula = QStringLiteral("Matrícula do Responsável não pode ser vazio.");
    conferirLog({
        {"RESPONSAVEL",
         {tipoVazio, semCrc, L("ValidarRESP.00003", "E", 4, cpfInvalido),
          L("ValidarRESP.00001", "E", 5, semMatricula)}},
        // The activity periods, then their status at the month's end under the same name.
        {"RESPONSAVEL_PERIODO_ATIVIDADE",
         {L("ValidarRESP.00001", "E", 5, semMatricula), L("ValidarRESP.00003", "E", 7, cpfInvalido),
          L("ANEXO.00001", "E", 9,
            QStringLiteral(
                "Nome do Arquivo Digital \"../a.pdf\" inválido: o arquivo ficaria fora da pasta da "
                "carga e não foi exportado.")),
          L("ValidarRESP.00001", "E", 5, semMatricula), L("ValidarRESP.00003", "E", 7, cpfInvalido)}},
        {"REMUNERACAO_RESPONSAVEL", {L("VERIF.LEI.00008", "E", 2, "Lei/Ano não pode ser vazio")}},
    });
    EXPECT_EQ(
        textosDe(QStringLiteral("RESPONSAVEL.00002")),
        Textos(QStringLiteral("CRC do Responsável"),
               QStringLiteral("Entre no Menu Aplic > Lançamento Manual > Menu 11 - Responsável > Cadastro "
                              "de Responsáveis.")));
}

// A start of March is written, an end of February is not; the servant with two activities
// is one record; the accountant's CRC is written only with it, empty when missing.
TEST_F(ResponsaveisTest, UmRegistroPorPessoaETipo)
{
    executarMes(3, {"RESPONSAVEL", "RESPONSAVEL_PERIODO_ATIVIDADE"});
    const char* arquivo = "RESPONSAVEL.XML";
    EXPECT_EQ(
        campo(arquivo, "RESP_IdentificResponsavel"),
        (QStringList{"111.444.777-35", "123.456.789-09", "529.982.247-25", "529.982.247-26", "", kMat1001}));
    EXPECT_EQ(campo(arquivo, "RESP_IdentificTipo"), (QStringList{"2", "", "2", "2", "1", "1"}));
    EXPECT_EQ(campo(arquivo, "RESP_NumCRC"), (QStringList{"MT-012345/O-8", "", "", "", "", ""}));
    EXPECT_FALSE(campo(arquivo, "RESP_IdentificResponsavel").contains(QStringLiteral("390.533.447-05")));
    EXPECT_EQ(campo("RESPONSAVEL_PERIODO_ATIVIDADE.XML", "RESP_IdentificResponsavel").count(kMat1001), 2);
}

// January takes every start from January on and every end up to January; the status file
// every activity up to January, earlier years included.
TEST_F(ResponsaveisTest, JaneiroAlargaOPeriodo)
{
    executarMes(1, {"RESPONSAVEL", "RESPONSAVEL_PERIODO_ATIVIDADE"});
    EXPECT_EQ(
        campo("RESPONSAVEL.XML", "RESP_IdentificResponsavel"),
        (QStringList{"111.444.777-35", "123.456.789-09", "529.982.247-25", "529.982.247-26", kMat1001}));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("RESPONSAVEL_PERIODO_ATIVIDADE.XML")));
    const char* fim = "RESP_PERIODO_ATIVIDADE_FIM.XML";
    EXPECT_EQ(campo(fim, "RESP_IdentificResponsavel"), (QStringList{"390.533.447-05"}));
    EXPECT_EQ(campo(fim, "RESPPA_Data"), (QStringList{"01/12/2018"}));
    EXPECT_EQ(campo(fim, "RESPPAFIM_MesCompetencia"), (QStringList{"01"}));
    EXPECT_EQ(campo(fim, "RESPPAFIM_Status"), (QStringList{"1"}));
}

// The act's name by responsibility type and authoriser flag, and the documents beside the
// files: the stored bytes under the stored name; nothing for a name not cited, nothing
// outside the folder.
TEST_F(ResponsaveisTest, DocumentosDasAtividades)
{
    executarMes(3, {"RESPONSAVEL_PERIODO_ATIVIDADE"});
    const char* arquivo = "RESPONSAVEL_PERIODO_ATIVIDADE.XML";
    const QStringList tipos = campo(arquivo, "TRESP_Codigo");
    const QStringList atos = campo(arquivo, "RESPPA_NomeArqPDF");
    const QStringList planos = campo(arquivo, "RESPPA_PlanoTrabalh_NomeArqPDF");
    const QStringList ordenadores = campo(arquivo, "RESPPA_OrdenadorDespesa");
    struct Caso {
        const char* tipo;
        const char* ordenador;
        const char* ato;
        const char* plano;
    };
    const Caso casos[] = {
        {"5", "S", "RESPPA_201903_00000.pdf", ""}, // authoriser
        {"10", "S", "", ""},                       // authoriser of a type without act
        {"6", "N", "", ""},
        {"6", "N", "", ""},
        {"1", "N", "", ""},
        {"7", "N", "", ""},
        {"18", "N", "RESPPA_201903_00018.pdf", ""}, // type 18 whatever the flag
        {"14", "N", "", "PLANO_TRABALHO_14.pdf"},   // work plan
        {"5", "S", "../a.pdf", ""},                 // refused name, cited as stored
        {"3", "N", "", ""},
    };
    ASSERT_EQ(tipos.size(), std::size(casos));
    for (int i = 0; i < tipos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tipos[i], QString::fromLatin1(casos[i].tipo));
        EXPECT_EQ(ordenadores[i], QString::fromLatin1(casos[i].ordenador));
        EXPECT_EQ(atos[i], QString::fromLatin1(casos[i].ato));
        EXPECT_EQ(planos[i], QString::fromLatin1(casos[i].plano));
    }
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("RESPPA_201903_00000.pdf")),
              QByteArray::fromHex("255044462D312E340A00FF0D0A01"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("RESPPA_201903_00018.pdf")),
              QByteArray::fromHex("255044462D0A18"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("PLANO_TRABALHO_14.pdf")),
              QByteArray::fromHex("255044462D0A14"));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("RESPPA_201903_00010.pdf")));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("../a.pdf")));
}

// The status at the month's end by activity type; an activity of no known type has none,
// whatever came before it (here an end), and only an end has a departure date.
TEST_F(ResponsaveisTest, StatusNoFimDoMes)
{
    executarMes(3, {"RESPONSAVEL_PERIODO_ATIVIDADE"});
    const char* fim = "RESP_PERIODO_ATIVIDADE_FIM.XML";
    EXPECT_EQ(campo(fim, "RESPPAFIM_Status"), (QStringList{"1", "1", "1", "1", "3", "", "1", "2", "2", "1"}));
    EXPECT_EQ(campo(fim, "RESPPAFIM_DataSaida"),
              (QStringList{"", "", "", "", "20/03/2019", "", "", "", "", ""}));
    EXPECT_EQ(campo(fim, "RESPPAFIM_MesCompetencia"), QStringList(10, QStringLiteral("03")));
}

// Debts of the month with their activity; remuneration of the run's entity with its law.
TEST_F(ResponsaveisTest, SaldoDividaERemuneracao)
{
    executarMes(3, {"RESPONSAVEL_SALDO_DIVIDA", "REMUNERACAO_RESPONSAVEL"});
    const char* divida = "RESPONSAVEL_SALDO_DIVIDA.XML";
    EXPECT_EQ(campo(divida, "RESP_IdentificResponsavel"), (QStringList{kMat1001}));
    EXPECT_EQ(campo(divida, "TRESP_Codigo"), (QStringList{"5"}));
    EXPECT_EQ(campo(divida, "RESPPA_Tipo"), (QStringList{"1"}));
    EXPECT_EQ(campo(divida, "RESPPA_Data"), (QStringList{"05/03/2019"}));
    EXPECT_EQ(campo(divida, "RSD_NumSequencial"), (QStringList{"1"}));
    EXPECT_EQ(campo(divida, "RSD_DataSaldo"), (QStringList{"31/03/2019"}));
    EXPECT_EQ(campo(divida, "RSD_Valor"), (QStringList{"1500.50"}));
    const char* remuneracao = "REMUNERACAO_RESPONSAVEL.XML";
    EXPECT_EQ(campo(remuneracao, "LEI_Numero"), (QStringList{"00045/2017", ""}));
    EXPECT_EQ(campo(remuneracao, "TRESP_Codigo"), (QStringList{"01", "02"}));
    EXPECT_EQ(campo(remuneracao, "RMRESP_ValSubsidio"), (QStringList{"15000.00", "9000.00"}));
}

// Every file but the remuneration lists the responsibles of all entities.
TEST_F(ResponsaveisTest, EntidadeSoNaRemuneracao)
{
    executarMes(3, kLayouts, 2);
    EXPECT_EQ(campo("RESPONSAVEL.XML", "RESP_IdentificResponsavel").size(), 6);
    EXPECT_EQ(campo("RESPONSAVEL_SALDO_DIVIDA.XML", "RESP_IdentificResponsavel").size(), 1);
    EXPECT_EQ(campo("REMUNERACAO_RESPONSAVEL.XML", "RMRESP_ValSubsidio"), (QStringList{"7000.00"}));
}

// A person type that does not begin with a digit is logged and the identification type left
// without value; the record and the run go on.
TEST_F(ResponsaveisTest, TipoDaPessoaQueNaoENumero)
{
    usarBanco(QStringLiteral("UPDATE VUVAD_RESP SET TIPO = 'S - SERVIDOR' WHERE PESS_MATRICULA = '1007';\n"));
    executarMes(3, {"RESPONSAVEL"});
    EXPECT_EQ(campo("RESPONSAVEL.XML", "RESP_IdentificTipo"), (QStringList{"2", "", "2", "2", "1", "1"}));
    EXPECT_EQ(logDe(QStringLiteral("RESPONSAVEL")).at(0),
              L("CONVERSAO.00001", "E", 2,
                "O valor \"S\" do campo RESP_IdentificTipo do layout RESPONSAVEL não é um número inteiro; o "
                "campo foi gerado sem valor."));
}

} // namespace
