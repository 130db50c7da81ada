#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using namespace engine;
using namespace cargas;

struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 6;
    int entidade = 1;
    QStringList layouts = {QStringLiteral("ALMOXARIFADO"), QStringLiteral("CONSIGNACAO")};
};

class AlmoxarifadoConsignacaoTest : public CargaDeLayouts<AlmoxarifadoConsignacaoTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_almoxarifado.sql";

protected:
    QString executar(const Rodada& r) { return CargaDeLayouts::executar(rodadaDe(r)); }
};

TEST_F(AlmoxarifadoConsignacaoTest, JunhoSoOAlmoxarifado)
{
    executar({});
    conferirGolden(QStringLiteral("almoxarifado_mensal_06"), {QStringLiteral("ALMOXARIFADO.XML")});
    conferirLog({});
}

TEST_F(AlmoxarifadoConsignacaoTest, DezembroComAsConsignacoes)
{
    Rodada r;
    r.mes = 12;
    executar(r);
    conferirGolden(QStringLiteral("almoxarifado_mensal_12"),
                   {QStringLiteral("ALMOXARIFADO.XML"), QStringLiteral("CONSIGNACAO.XML")});
    conferirLog({});
}

// The balance without its sign, by month, entity and load; the July line and the line of
// 2018 never count, nor the other entity's.
TEST_F(AlmoxarifadoConsignacaoTest, SaldoDoAlmoxarifado)
{
    struct Caso {
        IndiceCarga carga;
        int mes;
        int entidade;
        const char* mesReferencia;
        const char* saldo;
    };
    const Caso casos[] = {
        {IndiceCarga::Mensal, 6, 1, "06", "420.00"},  // 540.00 of debits, 120.00 of credits
        {IndiceCarga::Mensal, 3, 1, "03", "230.00"},  // 350.00 - 120.00
        {IndiceCarga::Mensal, 7, 1, "07", "579.00"},  // credits above the debits: 999.00 - 420.00
        {IndiceCarga::Mensal, 6, 2, "06", "55.00"},   // the other entity
        {IndiceCarga::Mensal, 6, 0, "06", "475.00"},  // every entity
        {IndiceCarga::Mensal, 6, 3, "06", "0.00"},    // no lines: still one record
        {IndiceCarga::Inicial, 1, 1, "99", "100.00"}, // only the opening entries of 1 January
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("mes %1 entidade %2").arg(c.mes).arg(c.entidade).toStdString());
        Rodada r;
        r.carga = c.carga;
        r.mes = c.mes;
        r.entidade = c.entidade;
        r.layouts = {QStringLiteral("ALMOXARIFADO")};
        const QString saida = executar(r);
        const QString arquivo = saida + QStringLiteral("ALMOXARIFADO.XML");
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("ALMO_Exercicio")), QStringList{"2019"});
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("ALMO_MesReferencia")),
                  QStringList{QString::fromLatin1(c.mesReferencia)});
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("ALMO_Saldo")),
                  QStringList{QString::fromLatin1(c.saldo)});
        QFile::remove(arquivo);
    }
}

// Two accounts of equal title and amounts stay two records, numbered 1 and 2; the account of
// the other entity's extra-budgetary register is left out.
TEST_F(AlmoxarifadoConsignacaoTest, UmaConsignacaoPorConta)
{
    Rodada r;
    r.mes = 12;
    r.layouts = {QStringLiteral("CONSIGNACAO")};
    const QString arquivo = executar(r) + QStringLiteral("CONSIGNACAO.XML");
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONS_NumSequencial")), QStringList({"1", "2"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONS_Descricao")),
              QStringList({"CONSIGNAÇÕES - RETENÇÕES", "CONSIGNAÇÕES - RETENÇÕES"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONS_SaldoExercAnterior")),
              QStringList({"300.00", "300.00"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONS_InscricaoExercicio")),
              QStringList({"80.50", "80.50"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONS_PagamentoExercicio")),
              QStringList({"60.00", "60.00"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONS_CancelamentoExercicio")),
              QStringList({"0.00", "0.00"}));
}

// Outside December, and over every entity, there is no consignment: no file unless files
// without records are asked for.
TEST_F(AlmoxarifadoConsignacaoTest, SemConsignacoes)
{
    for (const auto& [mes, entidade] : {std::pair{11, 1}, std::pair{12, 0}}) {
        SCOPED_TRACE(QStringLiteral("mes %1 entidade %2").arg(mes).arg(entidade).toStdString());
        Rodada r;
        r.mes = mes;
        r.entidade = entidade;
        r.layouts = {QStringLiteral("CONSIGNACAO")};
        EXPECT_EQ(arquivosXml(executar(r)), QStringList{});
    }
}

} // namespace
