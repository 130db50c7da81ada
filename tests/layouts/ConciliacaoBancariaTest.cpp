#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using namespace engine;
using namespace cargas;

const QString kArquivo = QStringLiteral("CONCILIACAO_BANCARIA.XML");

struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 6;
    int entidade = 1;
    QStringList layouts = {QStringLiteral("CONCILIACAO_BANCARIA")};
    bool zeroAEsquerda = false;
};

class ConciliacaoBancariaTest : public CargaDeLayouts<ConciliacaoBancariaTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_conciliacao.sql";

protected:
    QString executar(const Rodada& r)
    {
        return CargaDeLayouts::executar(rodadaDe(r, [zeros = r.zeroAEsquerda](OpcoesGeracao& opcoes) {
            opcoes.ZeroAEsquerdaNaContaBancaria = simNao(zeros);
        }));
    }
    QStringList campo(const char* nome) const
    {
        return valoresDoCampo(pasta + kArquivo, QString::fromLatin1(nome));
    }
};

TEST_F(ConciliacaoBancariaTest, Junho)
{
    executar({});
    conferirGolden(QStringLiteral("conciliacao_mensal_06"), {kArquivo});
}

TEST_F(ConciliacaoBancariaTest, CargaInicial)
{
    Rodada r;
    r.carga = IndiceCarga::Inicial;
    r.zeroAEsquerda = true;
    executar(r);
    conferirGolden(QStringLiteral("conciliacao_inicial"), {kArquivo});
    conferirLog({});
}

// June, ordered by the branch's court form, the occurrence type and the date: the closed
// account of March, the other entity and the cash account are absent, the account closed in
// an earlier November is there; a balance row with movement comes out twice; the row number
// followed by the month makes the sequence.
TEST_F(ConciliacaoBancariaTest, OcorrenciasDeJunho)
{
    executar({});
    struct Linha {
        const char* data;
        const char* sequencial;
        const char* ocorrencia;
        const char* documento;
        const char* numero;
        const char* valor;
        const char* conta;
    };
    const Linha esperadas[] = {
        {"30/06/2019", "10006", "1", "", "", "900.00", "22222-2"}, // balance of the year before
        {"10/06/2019", "20006", "4", "1", "777", "15.00", "22222-2"},
        {"30/06/2019", "30006", "1", "", "", "5000.00", "11111-1"},
        {"01/06/2019", "40006", "2", "1", "123", "-250.00", "11111-1"}, // from the year before
        {"01/06/2019", "50006", "3", "1", "9001", "40.00", "11111-1"},  // of 20 April
        {"05/06/2019", "60006", "4", "1", "", "-30.00", "11111-1"},     // empty cheque text
        {"12/06/2019", "70006", "5", "1", "0", "75.00", "11111-1"},     // no cheque
        {"30/06/2019", "80006", "6", "", "", "10.00", "11111-1"},       // the movement of the balance row
        {"30/06/2019", "90006", "6", "", "", "4800.00", "11111-1"},     // and its balance
    };
    QStringList datas, sequenciais, ocorrencias, documentos, numeros, valores, contas;
    for (const Linha& l : esperadas) {
        datas << QString::fromUtf8(l.data);
        sequenciais << QString::fromUtf8(l.sequencial);
        ocorrencias << QString::fromUtf8(l.ocorrencia);
        documentos << QString::fromUtf8(l.documento);
        numeros << QString::fromUtf8(l.numero);
        valores << QString::fromUtf8(l.valor);
        contas << QString::fromUtf8(l.conta);
    }
    EXPECT_EQ(campo("CNBCO_Data"), datas);
    EXPECT_EQ(campo("CNBCO_Sequencial"), sequenciais);
    EXPECT_EQ(campo("CNBCO_TipoOcorrencia"), ocorrencias);
    EXPECT_EQ(campo("CNBCO_TipoDocumento"), documentos);
    EXPECT_EQ(campo("CNBCO_NumeroDocumento"), numeros);
    EXPECT_EQ(campo("CNBCO_Valor"), valores);
    EXPECT_EQ(campo("CCBCO_Numero"), contas);
    EXPECT_EQ(campo("AGN_Codigo").first(), QStringLiteral("05000"));
    EXPECT_EQ(campo("CCBCO_Tipo"), QStringList({"2", "2", "3", "3", "3", "3", "3", "3", "3"}));
}

// Only the pending item whose cheque text is empty is logged; it is still written.
TEST_F(ConciliacaoBancariaTest, LogDeJunho)
{
    executar({});
    conferirLog({{"CONCILIACAO_BANCARIA",
                  {L("CONCILIACAO_BANCARIA.0002", "E", 6,
                     "O Número do Documento referente a Conciliação Bancária de data \"05/06/2019\" e Conta "
                     "\"11111-1\" não foi Informado e é Necessário para Tipos de Ocorrências 2,3,4,5.")}}});
    EXPECT_EQ(textosDe(QStringLiteral("CONCILIACAO_BANCARIA.0002")),
              Textos(QStringLiteral("Número do Documento"),
                     QStringLiteral("Contas > Conta Corrente > 4 - Conciliação Bancária")));
}

// The initial load keeps the items' own dates and dates the balance on 1 January; its month
// "00" ends the sequence numbers.
TEST_F(ConciliacaoBancariaTest, DatasDaCargaInicial)
{
    Rodada r;
    r.carga = IndiceCarga::Inicial;
    executar(r);
    EXPECT_EQ(campo("CNBCO_Data"), QStringList({"01/01/2019", "20/12/2018"}));
    EXPECT_EQ(campo("CNBCO_Sequencial"), QStringList({"10000", "20000"}));
}

} // namespace
