/*
 * Tests the loan (comodato), inventory and commission layouts through CargaDeLayouts with the data
 * of dados_comodato.sql. Each test calls executar with a load kind, month, entity and list of
 * layouts. It then reads single fields of the written XML files with campo() or compares whole
 * files with golden copies. Log lines are checked per layout with conferirLog and logDe, and the
 * texts of a message with textosDe.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/PrintQt.h"

namespace {

using namespace engine;
using namespace cargas;

// The loan header and its two item layouts, loaded together so items come with their terms.
const QStringList kComodatos = {QStringLiteral("COMODATO_BENS"), QStringLiteral("ITEM_COMODATO_BENS_IMOVEIS"),
                                QStringLiteral("ITEM_COMODATO_BENS_MOVEIS")};
// The commission layouts and their member layouts, loaded together in one monthly run.
const QStringList kComissoes = {
    QStringLiteral("COMISSAO_INV_BENS_MOVEIS"),      QStringLiteral("COMISSAO_REAVALIACAO_BENS"),
    QStringLiteral("MEMBRO_COM_INV_BENS_MOVEIS"),    QStringLiteral("MEMBRO_COMISSAO_REAVALIAC_BENS"),
    QStringLiteral("MEMBRO_INVENTARIO_BENS_MOVEIS"),
};

class BensComodatoTest : public CargaDeLayouts<BensComodatoTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_comodato.sql";

protected:
    // Gives the values of one field in file order, one per record, for a file under the output
    // folder.
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

// The initial load of 2019 writes the loans still running on 1 January: one that ended on
// 31.12.2018 and one without an end date are out, whatever their term dates.
TEST_F(BensComodatoTest, CargaInicialDosComodatos)
{
    (void)executar(
        {.carga = IndiceCarga::Inicial, .mes = 1, .entidade = 1, .layouts = kComodatos, .ajustar = {}});
    // The third loan has no term number and is still written, with the field empty.
    EXPECT_EQ(campo("COMODATO_BENS.XML", "COMD_NumTermo"),
              QStringList({"00000000032/2018", "00000000040/2019", ""}));
    EXPECT_EQ(campo("COMODATO_BENS.XML", "COMD_DataPrazo"),
              QStringList({"01/01/2019", "15/03/2021", "01/01/2020"}));
    // A loan lent out ("cedido", any case) is cited by its padded number, with its vehicle.
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_MOVEIS.XML", "ICOMD_Sequencial"), QStringList({"102", "105", "106"}));
    // Only the first movable item carries an RP number, padded to 20 characters, along with a
    // vehicle plate.
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_MOVEIS.XML", "MOV_NumRP"),
              QStringList({"00000000000002000102", "", ""}));
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_MOVEIS.XML", "ICOMD_Descricao"),
              QStringList({"", "", "Cadeiras recebidas"}));
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_MOVEIS.XML", "VEIC_Identificacao"), QStringList({"ABC1234", "", ""}));
    // Every acquisition movement counts, whatever its date.
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_MOVEIS.XML", "ICOMD_Valor"),
              QStringList({"1500.00", "10.00", "340.75"}));
    // A single immovable item is written, with an empty matrícula.
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_IMOVEIS.XML", "IMOV_Matricula"), QStringList({""}));
}

// A term of the month comes with its items whatever the assets' acquisition dates; a term
// without number is written empty and logged, its items naming group and plate.
TEST_F(BensComodatoTest, CargaMensalDosComodatos)
{
    (void)executar(
        {.carga = IndiceCarga::Mensal, .mes = 3, .entidade = 1, .layouts = kComodatos, .ajustar = {}});
    compararComGolden(QStringLiteral("comodato_mensal"),
                      {QStringLiteral("COMODATO_BENS.XML"), QStringLiteral("ITEM_COMODATO_BENS_MOVEIS.XML")});
    // In March exactly one immovable item is written, of type 2.
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_IMOVEIS.XML", "ICOMD_Sequencial"), QStringList({"104"}));
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_IMOVEIS.XML", "ICOMD_Tipo"), QStringList({"2"}));
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_IMOVEIS.XML", "ICOMD_Descricao"),
              QStringList({"Prédio recebido do Estado – escola"}));
    EXPECT_EQ(campo("ITEM_COMODATO_BENS_IMOVEIS.XML", "ICOMD_Local"),
              QStringList({"Escola Municipal São José"}));
    // An empty list for a layout expects no log lines for it. The term without a number is logged
    // in the header layout as TERMO.00002 and in the movable items layout as TERMO.00001.
    conferirLog({
        {"COMODATO_BENS", {L("TERMO.00002", "E", 0, "Número do Termo não pode ser vazio")}},
        {"ITEM_COMODATO_BENS_IMOVEIS", {}},
        {"ITEM_COMODATO_BENS_MOVEIS",
         {L("TERMO.00001", "E", 0, "Número do Termo não pode ser vazio"),
          L("ITEM_COMODATO_BENS_MOVEIS.00001", "E", 1, "Tipo do Comodato não pode ser vazio")}},
    });
    // The two messages name the same asset in two formats: "Grupo/Chapa: 002/000105" and "Grupo:
    // 002 Chapa: 000105".
    EXPECT_EQ(textosDe(QStringLiteral("TERMO.00001")).second,
              QStringLiteral("Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o "
                             "patrimônio Grupo/Chapa: 002/000105"));
    EXPECT_EQ(textosDe(QStringLiteral("ITEM_COMODATO_BENS_MOVEIS.00001")).second,
              QStringLiteral("Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o "
                             "patrimônio Grupo: 002 Chapa: 000105"));
}

// The inventory takes the latest commission appointed by the month's end and the entity's total
// on that day; without a commission the ordinance is eleven zeros and logged.
TEST_F(BensComodatoTest, Inventario)
{
    // One run of the inventory layout, with the expected ordinance, total, PDF name and log.
    struct Caso {
        int mes;
        int entidade;
        const char* portaria;
        const char* total;
        const char* pdf;
        std::vector<LinhaLog> log;
    };
    const LinhaLog semPortaria =
        L("INVENTARIO_BENS_MOVEIS.00001", "E", 1, "Número da Portaria não pode ser vazia.");
    // Month 1 has no commission yet, so the ordinance is "00000000000/" with no year and the PDF
    // name carries 00000. Between months 1 and 3 the total rises from 251500.00 to 251710.75.
    const Caso casos[] = {
        {6, 1, "00000000009/2019", "251710.75", "INV_201906_00009.PDF", {}},
        {3, 1, "00000000005/2019", "251710.75", "INV_201903_00005.PDF", {}},
        {1, 1, "00000000000/", "251500.00", "INV_201901_00000.PDF", {semPortaria}},
        // Over every entity the total is that of the entity code 0.
        {6, 0, "00000000009/2019", "0.00", "INV_201906_00009.PDF", {}},
    };
    for (const Caso& c : casos) {
        // Tags failures with mes * 10 + entidade, for example 61 for June at entity 1 and 60 for
        // June over every entity.
        SCOPED_TRACE(c.mes * 10 + c.entidade);
        (void)executar({.carga = IndiceCarga::Mensal,
                        .mes = c.mes,
                        .entidade = c.entidade,
                        .layouts = {QStringLiteral("INVENTARIO_BENS_MOVEIS")},
                        .ajustar = {}});
        EXPECT_EQ(campo("INVENTARIO_BENS_MOVEIS.XML", "CMINV_NumPortaria"), QStringList({c.portaria}));
        EXPECT_EQ(campo("INVENTARIO_BENS_MOVEIS.XML", "INV_ValTotal"), QStringList({c.total}));
        EXPECT_EQ(campo("INVENTARIO_BENS_MOVEIS.XML", "INV_NomeArqPDF"), QStringList({c.pdf}));
        // The inventory period is the whole year 2019 in every case.
        EXPECT_EQ(campo("INVENTARIO_BENS_MOVEIS.XML", "INV_DataInicio"), QStringList({"01/01/2019"}));
        EXPECT_EQ(campo("INVENTARIO_BENS_MOVEIS.XML", "INV_DataConclusao"), QStringList({"31/12/2019"}));
        EXPECT_EQ(logDe(QStringLiteral("INVENTARIO_BENS_MOVEIS")), c.log);
        // Only the first case is also compared with its golden file.
        if (c.mes == 6 && c.entidade == 1)
            compararComGolden(QStringLiteral("comodato_inventario"),
                              {QStringLiteral("INVENTARIO_BENS_MOVEIS.XML")});
    }
}

// Two commissions of May: both in each commission file and their members in the revaluation
// and inventory member files; only the earlier's members, unchecked, in the other.
TEST_F(BensComodatoTest, ComissoesEMembros)
{
    (void)executar(
        {.carga = IndiceCarga::Mensal, .mes = 5, .entidade = 1, .layouts = kComissoes, .ajustar = {}});
    compararComGolden(QStringLiteral("comodato_membros"),
                      {QStringLiteral("MEMBRO_COMISSAO_REAVALIAC_BENS.XML")});
    // Ordinance 10 (dated 03/05) comes before ordinance 9 (dated 20/05) in both commission files.
    const QStringList portarias = {"00000000010/2019", "00000000009/2019"};
    EXPECT_EQ(campo("COMISSAO_INV_BENS_MOVEIS.XML", "CMINV_NumPortaria"), portarias);
    EXPECT_EQ(campo("COMISSAO_REAVALIACAO_BENS.XML", "CMRVBENS_NumPortaria"), portarias);
    EXPECT_EQ(campo("COMISSAO_REAVALIACAO_BENS.XML", "CMRVBENS_DataPortaria"),
              QStringList({"03/05/2019", "20/05/2019"}));
    // Only the two members of ordinance 10 appear here, one by CPF and one by matrícula.
    EXPECT_EQ(campo("MEMBRO_COM_INV_BENS_MOVEIS.XML", "MCIBM_IdentificMembro"),
              QStringList({"123.456.789-00", "0000000123"}));
    EXPECT_EQ(campo("MEMBRO_COM_INV_BENS_MOVEIS.XML", "CMINV_NumPortaria"),
              QStringList({"00000000010/2019", "00000000010/2019"}));
    const QStringList membros = {"123.456.789-00", "0000000123", "111.444.777-35", "390.533.447-05",
                                 "529.982.247-25"};
    EXPECT_EQ(campo("MEMBRO_INVENTARIO_BENS_MOVEIS.XML", "MIBM_IdentificMembro"), membros);
    EXPECT_EQ(campo("MEMBRO_INVENTARIO_BENS_MOVEIS.XML", "MIBM_IdentificTipo"),
              QStringList({"2", "1", "2", "", ""}));
    EXPECT_EQ(campo("MEMBRO_INVENTARIO_BENS_MOVEIS.XML", "INV_DataInicio"),
              QStringList({"03/05/2019", "03/05/2019", "20/05/2019", "20/05/2019", "20/05/2019"}));
    // Both member layouts expect the same three log lines, with only the layout-name prefix of the
    // last two codes changing.
    const auto logMembros = [](const char* layout) {
        const QString nome = QString::fromLatin1(layout);
        return std::vector<LinhaLog>{
            L("ValidarRESP.00003", "E", 1, "CPF do Responsavel N.º: \"123.456.789-00\" é Inválido"),
            L((nome + QStringLiteral(".00001")).toLatin1().constData(), "A", 4,
              "Identificação do Membro da Comissão não Informado. CPF/Matricula: CPF390.533.447-05"),
            L((nome + QStringLiteral(".00002")).toLatin1().constData(), "E", 5,
              "Tipo de Identificação do Membro da Comissão inválido: \"A\". CPF/Matricula: "
              "CPF529.982.247-25"),
        };
    };
    conferirLog({
        {"COMISSAO_INV_BENS_MOVEIS", {}},
        {"COMISSAO_REAVALIACAO_BENS", {}},
        {"MEMBRO_COM_INV_BENS_MOVEIS", {}},
        {"MEMBRO_COMISSAO_REAVALIAC_BENS", logMembros("MEMBRO_COMISSAO_REAVALIAC_BENS")},
        {"MEMBRO_INVENTARIO_BENS_MOVEIS", logMembros("MEMBRO_INVENTARIO_BENS_MOVEIS")},
    });
}

// A member of type "A" of the month's first commission: logged there too, the run goes on.
TEST_F(BensComodatoTest, TipoDeMembroQueNaoENumero)
{
    // Only the member with matrícula '123' gets type 'A'. The run still writes both members, the
    // first with an empty type, and logs one error.
    usarBanco(QStringLiteral("UPDATE PT_MEMBRO_COM_REAV SET TIPO_MEM = 'A' WHERE MATRIC_MEM = '123';"));
    (void)executar({.carga = IndiceCarga::Mensal,
                    .mes = 5,
                    .entidade = 1,
                    .layouts = {QStringLiteral("MEMBRO_COM_INV_BENS_MOVEIS")},
                    .ajustar = {}});
    EXPECT_EQ(campo("MEMBRO_COM_INV_BENS_MOVEIS.XML", "MCIBM_IdentificTipo"), QStringList({"", "2"}));
    EXPECT_EQ(logDe(QStringLiteral("MEMBRO_COM_INV_BENS_MOVEIS")),
              (std::vector<LinhaLog>{L("MEMBRO_COM_INV_BENS_MOVEIS.00002", "E", 1,
                                       "Tipo de Identificação do Membro da Comissão inválido: \"A\". "
                                       "CPF/Matricula: CPF0")}));
}

} // namespace
