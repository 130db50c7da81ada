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

const QStringList kLayouts = {"PAGAMENTO_EMPENHO",
                              "PAGAMENTO_EMPENHO_DOCUMENTO",
                              "PAGAMENTO_EMPENHO_LIQUIDACAO",
                              "ANULACAO_PAGAMENTO_EMPENHO",
                              "UG_DESPESA",
                              "DESCONTO_LIQUIDADO",
                              "DESCONTO_LIQUIDADO_PAGO",
                              "ANULACAO_ESTORNO_DESC_LIQUIDAD",
                              "ANULACAO_ESTORNO_DESC_LIQ_PAGO"};

class PagamentosTest : public CargaDeLayouts<PagamentosTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_pagamentos.sql";

protected:
    // A March load of entity 1 with the bank-account switch given.
    QString executarMarco(bool zeroAEsquerda, const QStringList& layouts = kLayouts)
    {
        return executar({.carga = IndiceCarga::Mensal,
                         .mes = 3,
                         .entidade = 1,
                         .layouts = layouts,
                         .ajustar = [zeroAEsquerda](OpcoesGeracao& opcoes) {
                             opcoes.ZeroAEsquerdaNaContaBancaria = simNao(zeroAEsquerda);
                         }});
    }
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

TEST_F(PagamentosTest, MarcoComContaComZerosAEsquerda)
{
    executarMarco(true);
    QStringList arquivos = comXml(kLayouts);
    arquivos.sort();
    conferirGolden(QStringLiteral("pagamentos_mensal_03"), arquivos);
    conferirLog({});
}

TEST_F(PagamentosTest, MarcoComContaComoCadastrada)
{
    executarMarco(false, {"PAGAMENTO_EMPENHO_DOCUMENTO"});
    conferirGolden(QStringLiteral("pagamentos_mensal_03_n"), {"PAGAMENTO_EMPENHO_DOCUMENTO.XML"});
}

// The withheld parts do not count; a payment wholly withheld is worth nothing; annulments,
// April, extra-budgetary allocations and leftovers stay out.
TEST_F(PagamentosTest, ValorDeCadaPagamento)
{
    executarMarco(true);
    EXPECT_EQ(campo("PAGAMENTO_EMPENHO.XML", "PGTO_Numero"),
              (QStringList{"00000000010/2019", "00000000011/2019", "00000000012/2019", "00000000013/2019",
                           "00000000014/2019", "00000000016/2019"}));
    EXPECT_EQ(campo("PAGAMENTO_EMPENHO.XML", "PGTO_Valor"),
              (QStringList{"100.00", "30.00", "25.50", "15.00", "0.00", "7.25"}));
}

// One record per document and payment, in the order of their first parts (document, type,
// payment, account): the cheque drawn on two accounts is summed with the bank of its first
// account (5901, ledger 3121 without class: type 4), the same cheque on another payment is a second record,
// the order without cheque is its number, the cash and its wholly withheld part are one record without bank,
// and without cheque or order the document is the payment sequence.
TEST_F(PagamentosTest, UmRegistroPorDocumento)
{
    executarMarco(true);
    const char* arquivo = "PAGAMENTO_EMPENHO_DOCUMENTO.XML";
    const QStringList documentos = campo(arquivo, "PGTODOC_NumDocumento");
    const QStringList tipos = campo(arquivo, "PGTODOC_TipoDocumento");
    const QStringList pagamentos = campo(arquivo, "PGTO_Numero");
    const QStringList valores = campo(arquivo, "PGTODOC_Valor");
    const QStringList bancos = campo(arquivo, "BCO_Codigo");
    const QStringList tiposDeConta = campo(arquivo, "CCBCO_Tipo");
    struct Caso {
        const char* documento;
        const char* tipo;
        const char* pagamento;
        const char* valor;
        const char* banco;
        const char* tipoConta;
    };
    const Caso casos[] = {
        {"16", "5", "00000000016/2019", "7.25", "001", "4"},
        {"001234", "1", "00000000010/2019", "100.00", "001", "4"},
        {"001234", "1", "00000000011/2019", "30.00", "001", "4"},
        {"57", "5", "00000000012/2019", "25.50", "104", "1"},
        {"DINHEIRO", "3", "00000000013/2019", "15.00", "", ""},
        {"DINHEIRO", "3", "00000000014/2019", "0.00", "", ""},
    };
    ASSERT_EQ(documentos.size(), std::size(casos));
    for (int i = 0; i < documentos.size(); ++i) {
        SCOPED_TRACE(i);
        const Caso& c = casos[i];
        EXPECT_EQ(documentos[i], QString::fromLatin1(c.documento));
        EXPECT_EQ(tipos[i], QString::fromLatin1(c.tipo));
        EXPECT_EQ(pagamentos[i], QString::fromLatin1(c.pagamento));
        EXPECT_EQ(valores[i], QString::fromLatin1(c.valor));
        EXPECT_EQ(bancos[i], QString::fromLatin1(c.banco));
        EXPECT_EQ(tiposDeConta[i], QString::fromLatin1(c.tipoConta));
    }
    // Cash carries no bank or creditor attribute at all.
    const QByteArray xml = lerArquivo(pasta + QString::fromLatin1(arquivo));
    const QByteArray dinheiro = xml.mid(xml.indexOf("PGTODOC_NumDocumento=\"DINHEIRO\""));
    const QByteArray linha = dinheiro.left(dinheiro.indexOf("/>"));
    EXPECT_FALSE(linha.contains("BCO_Codigo")) << linha.constData();
    EXPECT_FALSE(linha.contains("Credor")) << linha.constData();
}

// Annulments are summed positive under the annulled payment's number; the one without cheque
// text is there too, the annulled withholding is not.
TEST_F(PagamentosTest, AnulacoesDePagamento)
{
    executarMarco(true, {"ANULACAO_PAGAMENTO_EMPENHO"});
    const char* arquivo = "ANULACAO_PAGAMENTO_EMPENHO.XML";
    EXPECT_EQ(campo(arquivo, "PGTO_Numero"), (QStringList{"00000000015/2019", "00000000012/2019"}));
    EXPECT_EQ(campo(arquivo, "ANUL_NumNotaAnulacao"), (QStringList{"000080/2019", "000083/2019"}));
    EXPECT_EQ(campo(arquivo, "ANUL_Valor"), (QStringList{"40.00", "10.00"}));
    EXPECT_EQ(campo(arquivo, "ANUL_Motivo"), (QStringList{QStringLiteral("ANULAÇÃO DE PAGAMENTO"),
                                                          QStringLiteral("ANULAÇÃO DE PAGAMENTO")}));
}

// Every managing unit of type 7 or 9, though the run is for entity 1, with the month's
// liquidations net of annulments.
TEST_F(PagamentosTest, DespesaDasUnidadesGestoras)
{
    executarMarco(true, {"UG_DESPESA"});
    const char* arquivo = "UG_DESPESA.XML";
    EXPECT_EQ(campo(arquivo, "UG_Codigo"), (QStringList{"1234567", "7654321"}));
    EXPECT_EQ(campo(arquivo, "UGDESP_MesReferencia"), (QStringList{"3", "3"}));
    EXPECT_EQ(campo(arquivo, "UGDESP_Valor"), (QStringList{"120.00", "80.00"}));
    EXPECT_EQ(campo(arquivo, "UGDESP_CodigoResumido"),
              (QStringList{"1234567.10.301.3.3.90.39", "7654321.08.244.3.1.90.11"}));
}

// Per liquidation and type: two of type 1 summed, no court type is 98 with its text, element
// 11 is origin 1; the order not settled stays out of the collected file only, and cash
// collections carry no bank.
TEST_F(PagamentosTest, DescontosLiquidadosEPagos)
{
    executarMarco(true, {"DESCONTO_LIQUIDADO", "DESCONTO_LIQUIDADO_PAGO", "ANULACAO_ESTORNO_DESC_LIQUIDAD"});
    const char* liquidado = "DESCONTO_LIQUIDADO.XML";
    EXPECT_EQ(campo(liquidado, "EMP_Numero"),
              (QStringList{"000040/2019", "000040/2019", "000043/2019", "000043/2019"}));
    EXPECT_EQ(campo(liquidado, "TDBG_Codigo"), (QStringList{"1", "98", "1", "98"}));
    EXPECT_EQ(campo(liquidado, "DLIQ_Valor"), (QStringList{"15.00", "20.00", "8.00", "12.00"}));
    EXPECT_EQ(campo(liquidado, "DLIQ_OrigemDesconto"), (QStringList{"5", "5", "1", "1"}));
    EXPECT_EQ(campo(liquidado, "TDBG_Outro"),
              (QStringList{"", "DESCONTO DE EMPENHO", "", "DESCONTO DE EMPENHO"}));

    const char* pago = "DESCONTO_LIQUIDADO_PAGO.XML";
    EXPECT_EQ(campo(pago, "DLP_NumSequencial"), (QStringList{"7001", "7002"}));
    EXPECT_EQ(campo(pago, "DLP_TipoDocumento"), (QStringList{"5", "3"}));
    EXPECT_EQ(campo(pago, "DLP_Valor"), (QStringList{"12.00", "8.00"}));
    EXPECT_EQ(campo(pago, "BCO_Codigo"), (QStringList{"001", ""}));

    const char* estorno = "ANULACAO_ESTORNO_DESC_LIQUIDAD.XML";
    EXPECT_EQ(campo(estorno, "AEDLIQ_Valor"), (QStringList{"50.00"}));
    EXPECT_EQ(campo(estorno, "AEDLIQ_Motivo"), (QStringList{"ESTORNO DE DESCONTO LIQUIDADO"}));
}

// A reversed withholding of a settled order is written positive under its reversing sub-entry
// and the entry that collected it.
TEST_F(PagamentosTest, EstornoDeDescontoPago)
{
    executarMarco(true, {"ANULACAO_ESTORNO_DESC_LIQ_PAGO"});
    const char* arquivo = "ANULACAO_ESTORNO_DESC_LIQ_PAGO.XML";
    EXPECT_EQ(campo(arquivo, "DLP_NumSequencial"), (QStringList{"7003"}));
    EXPECT_EQ(campo(arquivo, "LIQ_Numero"), (QStringList{"000002/2019"}));
    EXPECT_EQ(campo(arquivo, "TDBG_Codigo"), (QStringList{"1"}));
    EXPECT_EQ(campo(arquivo, "AEDLP_Valor"), (QStringList{"6.00"}));
    EXPECT_EQ(campo(arquivo, "AEDLP_Motivo"), (QStringList{QStringLiteral("ANULAÇÃO DE PAGAMENTO")}));
}

} // namespace
