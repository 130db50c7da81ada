/*
 * Runs the monthly load of entity 1 on the data of dados_responsaveis.sql and checks the council,
 * consortium and internal-control layouts it writes. Each test calls executarMes, which passes
 * executar a Mensal round for the given month and layouts. It then reads the written files from
 * pasta: field values come through campo, attachments through lerArquivo, and log entries through
 * conferirLog and textosDe. Some tests first apply SQL updates with usarBanco so that the run sees
 * altered rows, such as a non-numeric member type or a law without date.
 */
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

// The eight layouts executarMes runs when a test passes no list of its own; the narrower tests
// pass one to keep the folder limited to the files they check.
const QStringList kLayouts = {"CONSELHO_MUNICIPAL",         "MEMBRO_CONSELHO_MUNICIPAL",
                              "REUNIAO_CONSELHO_MUNICIPAL", "CONSORCIO_MUNICIPIOS_INICIO",
                              "CONSORCIO_MUNICIPIOS_FIM",   "CONTROLE_INTERNO_NORMAS",
                              "CONTROLE_INTERNO_PLANO",     "CONTROLE_INTERNO_SCI"};

// Derives from CargaDeLayouts with itself as the template argument; the only setting it adds is
// kScript, the path of the SQL data file these tests rely on.
class ConselhosTest : public CargaDeLayouts<ConselhosTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_responsaveis.sql";

protected:
    // Builds the round with designated initializers, fixing the load to Mensal and the entity to
    // 1, so tests vary only the month and the layouts; MarcoGoldenELog takes the default kLayouts.
    QString executarMes(int mes, const QStringList& layouts = kLayouts)
    {
        return executar({.carga = IndiceCarga::Mensal, .mes = mes, .entidade = 1, .layouts = layouts});
    }
    // Joins the output folder with the file name and returns every value of the field in the order
    // valoresDoCampo reads them. Both names go through fromLatin1, so they must stay plain ASCII,
    // as all the field names here are.
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

// Menu path shared by the three meeting fix texts; it ends in ". " so the record details can
// follow it directly.
const QString kReuniao = QStringLiteral("Lançto Manual > 05.00 Conselho Municipal > 05.03 Reunião. ");

TEST_F(ConselhosTest, MarcoGoldenELog)
{
    // March with all eight layouts, but only five files are compared with the conselhos_mensal_03
    // golden set, which leaves CONSELHO_MUNICIPAL, MEMBRO_CONSELHO_MUNICIPAL and
    // CONSORCIO_MUNICIPIOS_FIM out of this check.
    executarMes(3);
    conferirGolden(QStringLiteral("conselhos_mensal_03"),
                   {"CONSORCIO_MUNICIPIOS_INICIO.XML", "CONTROLE_INTERNO_NORMAS.XML",
                    "CONTROLE_INTERNO_PLANO.XML", "CONTROLE_INTERNO_SCI.XML",
                    "REUNIAO_CONSELHO_MUNICIPAL.XML"});
    // Three meeting entries, listed with .00003 first. The missing sequence and the missing PDF
    // both refer to the third meeting, the one AtasDasReunioes sees written with 0 and an empty
    // file name.
    conferirLog({
        {"REUNIAO_CONSELHO_MUNICIPAL",
         {L("REUNIAO_CONSELHO_MUNICIPAL.00003", "E", 1,
            "Nome do Arquivo PDF fora do padrão do APLIC ( \"RCMUNIC_AAAAMM_99999.PDF\" )"),
          L("REUNIAO_CONSELHO_MUNICIPAL.00001", "E", 3, "Número Sequencial não informado"),
          L("REUNIAO_CONSELHO_MUNICIPAL.00002", "E", 3, "Arquivo PDF não informado")}},
    });
    // This fix text names the council by type, nature and start date. The other two name it by
    // code and meeting date, separated by carriage returns.
    EXPECT_EQ(
        textosDe(QStringLiteral("REUNIAO_CONSELHO_MUNICIPAL.00001")),
        Textos(QStringLiteral("Número Sequencial"),
               kReuniao + QStringLiteral("Tipo Conselho n.º: 05 - Natureza Conselho n.º: 03 - Data Inicio "
                                         "Conselho n.º: 01/02/2015")));
    // The two texts differ by one character: .00002 begins with "Verifique em " and .00003 with
    // "Verifique em: ". The exact comparison keeps that difference.
    EXPECT_EQ(textosDe(QStringLiteral("REUNIAO_CONSELHO_MUNICIPAL.00002")),
              Textos(QStringLiteral("Arquivo PDF"), QStringLiteral("Verifique em ") + kReuniao +
                                                        QStringLiteral("\rCódigo Conselho n.º: 3\rData da "
                                                                       "Reunião: 15/03/2019")));
    EXPECT_EQ(textosDe(QStringLiteral("REUNIAO_CONSELHO_MUNICIPAL.00003")),
              Textos(QStringLiteral("Arquivo PDF"), QStringLiteral("Verifique em: ") + kReuniao +
                                                        QStringLiteral("\rCódigo Conselho n.º: 1\rData da "
                                                                       "Reunião: 20/03/2019")));
}

// The minutes beside the files under their stored name, one outside the court's pattern
// too; a meeting without sequence and minutes exports nothing and is written with 0 and a
// blank, which the text field keeps as an empty text (it drops trailing blanks).
TEST_F(ConselhosTest, AtasDasReunioes)
{
    // Only the meeting layout runs, so the folder holds its XML and nothing but the attachments it
    // copies.
    executarMes(3, {"REUNIAO_CONSELHO_MUNICIPAL"});
    const char* arquivo = "REUNIAO_CONSELHO_MUNICIPAL.XML";
    // Rows in file order: minutes under their stored name, minutes named by the court's pattern,
    // and the meeting without minutes, whose name reads back empty.
    EXPECT_EQ(campo(arquivo, "RCMUNIC_NomeArqPDF"),
              (QStringList{"ATA_MARCO.PDF", "RCMUNIC_201903_00001.PDF", ""}));
    EXPECT_EQ(campo(arquivo, "RCMUNIC_NumSequencial"), (QStringList{"3", "1", "0"}));
    EXPECT_EQ(campo(arquivo, "RCMUNIC_TipoReuniao"), (QStringList{"1", "1", "2"}));
    // Each attachment is compared byte for byte with the content the test data holds for it.
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("RCMUNIC_201903_00001.PDF")),
              QByteArray::fromHex("255044462D312E350A00FE0D0A"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("ATA_MARCO.PDF")), QByteArray::fromHex("255044462D0A03"));
    // entryList sorts by name by default. Once the XML is removed, exactly the two PDFs must
    // remain, so the meeting without minutes copies no file.
    QStringList anexos = QDir(pasta).entryList(QDir::Files);
    anexos.removeAll(QStringLiteral("REUNIAO_CONSELHO_MUNICIPAL.XML"));
    EXPECT_EQ(anexos, (QStringList{"ATA_MARCO.PDF", "RCMUNIC_201903_00001.PDF"}));
}

// May: the councils created in the month with their law, the members registered in it,
// the participation that ends in it.
TEST_F(ConselhosTest, MaioConselhosMembrosEFimDoConsorcio)
{
    // May with the four layouts about councils, members and consortium participations.
    executarMes(5, {"CONSELHO_MUNICIPAL", "MEMBRO_CONSELHO_MUNICIPAL", "CONSORCIO_MUNICIPIOS_INICIO",
                    "CONSORCIO_MUNICIPIOS_FIM"});
    const char* conselho = "CONSELHO_MUNICIPAL.XML";
    // Two councils created in May. The second has no law, so its LEI_Numero is empty and
    // VERIF.LEI.00005 is logged for it, yet the row is still written.
    EXPECT_EQ(campo(conselho, "TCMUNIC_Codigo"), (QStringList{"01", "03"}));
    EXPECT_EQ(campo(conselho, "CMUNIC_NaturezaCodigo"), (QStringList{"02", "01"}));
    EXPECT_EQ(campo(conselho, "CMUNIC_DataInicio"), (QStringList{"10/05/2019", "20/05/2019"}));
    EXPECT_EQ(campo(conselho, "LEI_Numero"), (QStringList{"00045/2017", ""}));
    conferirLog({{"CONSELHO_MUNICIPAL", {L("VERIF.LEI.00005", "E", 2, "Lei/Ano não pode ser vazio")}}});

    const char* membro = "MEMBRO_CONSELHO_MUNICIPAL.XML";
    // The first member's CPF comes out zero-padded to ten characters, while the second keeps its
    // punctuation. In TipoDoMembroQueNaoENumero the same first member, once its identification
    // type is lost, reads back as plain 4321.
    EXPECT_EQ(campo(membro, "MCMUNIC_CPF"), (QStringList{"0000004321", "529.982.247-25"}));
    EXPECT_EQ(campo(membro, "CMUNIC_DataInicio"), (QStringList{"03/05/2019", "04/05/2019"}));
    EXPECT_EQ(campo(membro, "TCMUNIC_Codigo"), (QStringList{"05", "05"}));
    EXPECT_EQ(campo(membro, "MCMUNIC_IdentificTipo"), (QStringList{"1", "2"}));
    EXPECT_EQ(campo(membro, "MCMUNIC_TipoDocumento"), (QStringList{"2", "1"}));
    // Both members share the same validity end, and neither has a PDF name.
    EXPECT_EQ(campo(membro, "MCMUNIC_DataVigencia"), (QStringList{"31/05/2021", "31/05/2021"}));
    EXPECT_EQ(campo(membro, "MCMUNIC_Tipo"), (QStringList{"1", "2"}));
    EXPECT_EQ(campo(membro, "MCMUNIC_NomeArqPDF"), (QStringList{"", ""}));

    // No CONSORCIO_MUNICIPIOS_INICIO.XML is created at all in May. The end file holds the single
    // participation ending on 31/05/2019.
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("CONSORCIO_MUNICIPIOS_INICIO.XML")));
    EXPECT_EQ(campo("CONSORCIO_MUNICIPIOS_FIM.XML", "CMF_DataFim"), (QStringList{"31/05/2019"}));
}

// Norm 7 of March with its computed names; the plan's name from its system; the law only of
// a system implanted by law.
TEST_F(ConselhosTest, ControleInterno)
{
    executarMes(3, {"CONTROLE_INTERNO_NORMAS", "CONTROLE_INTERNO_PLANO", "CONTROLE_INTERNO_SCI"});
    // Norm 7 of March gives both its code SCI-000007 and its file name CIN_201903_00007.PDF, with
    // the number padded to six and to five digits.
    EXPECT_EQ(campo("CONTROLE_INTERNO_NORMAS.XML", "CIN_Codigo"), (QStringList{"SCI-000007"}));
    EXPECT_EQ(campo("CONTROLE_INTERNO_NORMAS.XML", "CIN_NomeArqPDF"), (QStringList{"CIN_201903_00007.PDF"}));
    EXPECT_EQ(campo("CONTROLE_INTERNO_PLANO.XML", "CIP_NomeArqPDF"), (QStringList{"CIP_201903_00004.PDF"}));
    EXPECT_EQ(campo("CONTROLE_INTERNO_PLANO.XML", "CIP_PercentualConclusao"), (QStringList{"75.50"}));
    // Two systems: the one marked S carries the law 00045/2017, and the one marked N has an empty
    // law field.
    EXPECT_EQ(campo("CONTROLE_INTERNO_SCI.XML", "CIS_SCIImplantadoLei"), (QStringList{"S", "N"}));
    EXPECT_EQ(campo("CONTROLE_INTERNO_SCI.XML", "LEI_Numero"), (QStringList{"00045/2017", ""}));
    // No document is copied for the norms or the plan.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 3);
    // An empty expectation: these three layouts must log nothing for March.
    conferirLog({});
}

// A law of the internal control that is not registered is a warning; one without year an
// error; the record is written all the same.
TEST_F(ConselhosTest, LeiDoControleInterno)
{
    // System 2 becomes implanted by law 99 dated 2018, and system 1 loses its law date. That
    // missing date is what leaves system 1 without a year.
    usarBanco(QStringLiteral("UPDATE VUVAD_SCI SET IMPLANTADO = 'SIM', LEI = '99', DTLEI = '2018-01-01' "
                             "WHERE CODIGO = 2;\n"
                             "UPDATE VUVAD_SCI SET DTLEI = NULL WHERE CODIGO = 1;\n"));
    executarMes(3, {"CONTROLE_INTERNO_SCI"});
    // Rows follow the systems: system 1 is now empty, and system 2 has law 99 padded to five
    // digits with the year taken from DTLEI.
    EXPECT_EQ(campo("CONTROLE_INTERNO_SCI.XML", "LEI_Numero"), (QStringList{"", "00099/2018"}));
    conferirLog({{"CONTROLE_INTERNO_SCI",
                  {L("VERIF.LEI.00009", "E", 1, "Lei/Ano não pode ser vazio"),
                   L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 99 Ano: 2018 Tipo: ")}}});
}

// A member's identification type that is no number is logged and left without value; the
// record and the run go on.
TEST_F(ConselhosTest, TipoDoMembroQueNaoENumero)
{
    // Setting SERVIDOR to 'S' for the member with CPF 4321 feeds the non-numeric value "S" into
    // MCMUNIC_IdentificTipo, as the expected log text shows.
    usarBanco(QStringLiteral("UPDATE VUVAD_CONSMEMBRO SET SERVIDOR = 'S' WHERE CPF = '4321';\n"));
    executarMes(5, {"MEMBRO_CONSELHO_MUNICIPAL"});
    // The field is written empty, and the row and the second member are still present.
    EXPECT_EQ(campo("MEMBRO_CONSELHO_MUNICIPAL.XML", "MCMUNIC_IdentificTipo"), (QStringList{"", "2"}));
    EXPECT_EQ(campo("MEMBRO_CONSELHO_MUNICIPAL.XML", "MCMUNIC_CPF"), (QStringList{"4321", "529.982.247-25"}));
    conferirLog(
        {{"MEMBRO_CONSELHO_MUNICIPAL",
          {L("CONVERSAO.00001", "E", 1,
             "O valor \"S\" do campo MCMUNIC_IdentificTipo do layout MEMBRO_CONSELHO_MUNICIPAL não é um "
             "número inteiro; o campo foi gerado sem valor.")}}});
}

} // namespace
