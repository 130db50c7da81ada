// The annexes of bidding, contracts, agreements and assets, printed to PDF over the cases of
// anexos_licitacoes_data.sql.

#include "ModuloAnexos.h"

#include <QCheckBox>

#include "annexes/UFrmAnexoXXVI.h"
#include "core/Excecoes.h"

using annexes::TdmAnexos;

namespace {

// Checks the printed annexes XVI to XXVII (bidding, contracts, agreements, transfers and assets)
// against the cases of the fixture database. The fixture adds two helpers to the module fixture:
// one sets the bid numbering mode before a print, the other reads one column of the dataset left
// by the last print of an annex. Each test first calls an Imprimir method on m_anexos and then
// reads the result, as rows through coluna and dados or as the PDF text through texto. A read
// therefore always reflects the most recent print of that annex, and a second print replaces what
// the first one left.
class AnexosLicitacoesTest : public anexostest::ModuloAnexos {
protected:
    // The statement has no WHERE clause, so the mode is set on every CADCLI row. It must run
    // before ImprimirAnexoXVI, because the modality text of the print follows it: "M" adds the NRO
    // part and "A" leaves it out.
    void numeracao(const char* modo)
    {
        m_dm->Conexao().executeImmediate(QStringLiteral("UPDATE CADCLI SET VUVAD_NUMLIC = '") +
                                         QString::fromLatin1(modo) + u'\'');
    }
    // The annex dataset must already hold a print. The loop leaves the cursor at eof, and a null
    // value comes back as an empty string, which is how the tests tell a row without a commitment.
    QStringList coluna(const QString& romano, const QString& campo)
    {
        QStringList l;
        data::ClientDataSet* cds = m_anexos->dados(romano);
        for (cds->first(); !cds->eof(); cds->next())
            l << cds->value(campo).toString();
        return l;
    }
};

// Each case gives a description, the print method, the annex numeral, the entity, texts the PDF
// must contain and texts it must not contain. Entity "0" is the consolidated print: the second
// XVII case shows entity 1's winner ("SO DA PREFEITURA"), which the entity 2 case keeps out.
TEST_F(AnexosLicitacoesTest, CadaAnexoMostraSuasLinhas)
{
    const std::vector<anexostest::CasoTexto> casos = {
        {"XVII da entidade 2: vencedor, item sem dotação, chamamento com todos os classificados",
         &TdmAnexos::ImprimirAnexoXVII,
         "XVII",
         "2",
         {"ANEXO XVII", "Procedimentos Licitatórios Homologados", "PREGAO-001/2019 NRO:55/2019",
          "ASFALTOS LTDA", "10,00", "SEM DOTACAO ME", "15,00", "CLINICA ALFA", "CLINICA BETA", "25/06/2019"},
         {"SEGUNDA COLOCADA", "SO DA PREFEITURA"}},
        {"XVII consolidado: também o vencedor da entidade 1",
         &TdmAnexos::ImprimirAnexoXVII,
         "XVII",
         "0",
         {"SO DA PREFEITURA", "70,00", "ASFALTOS LTDA"},
         {"SEGUNDA COLOCADA"}},
        {"XVIII da entidade 2: dois empenhos, um contrato sem empenho",
         &TdmAnexos::ImprimirAnexoXVIII,
         "XVIII",
         "2",
         {"ANEXO XVIII", "Contratos e Instrumentos Congêneres", "CT-001", "PAVIMENTACAO", "701/2019",
          "702/2019", "1.500,00", "2.500,00", "5.000,00", "001/2019", "LIMPEZA SEM EMPENHO"},
         {"CONTRATO DA PREFEITURA"}},
        {"XIX agrupa por aditamento, sem filtro de entidade",
         &TdmAnexos::ImprimirAnexoXIX,
         "XIX",
         "1",
         {"ANEXO XIX", "Alterações Contratuais", "ADITAMENTO Nº00001/19", "CT-001", "Fornecedor",
          "ASFALTOS LTDA", "PRORROGACAO DE PRAZO", "De:", "20/06/2019", "Até:", "30/06/2020", "700,00",
          "701/2019", "702/2019", "ADITAMENTO Nº00002/19", "ACRESCIMO SEM EMPENHO", "300,00"},
         {}},
        {"XX da entidade 2: convenente, concedente, prazo dos caracteres 5 a 24",
         &TdmAnexos::ImprimirAnexoXX,
         "XX",
         "2",
         {"ANEXO XX", "Relativas a Convênios", "CLINICA ALFA", "CLINICA BETA", "REFORMA DA ESCOLA",
          "EDUCACAO", "9.999,99", "02/06/2019", "MENSAL"},
         {"POSTO DE SAUDE", "001-MENSAL"}},
        {"XXI: o primeiro empenho é o de menor número",
         &TdmAnexos::ImprimirAnexoXXI,
         "XXI",
         "2",
         {"ANEXO XXI", "Aditamento n.º 1", "EDUCACAO", "PRORROGA CONVENIO", "15/06/2019", "100,00", "000811"},
         {"000812"}},
        {"XXVII da entidade 2: colunas sem campo vazias, total com o cifrão",
         &TdmAnexos::ImprimirAnexoXXVII,
         "XXVII",
         "2",
         {"ANEXO XXVII", "Bens Móveis e Imóveis Baixados", "BEM INSERVIVEL", "02/2001", "CADEIRA QUEBRADA",
          "ARMARIO VELHO", "$1.000,00", "$234,56", "Lotação", "Procedimento Licitatório", "Total: $1.234,56"},
         {"BAIXA DA PREFEITURA"}},
    };
    // Runs every case through the module fixture's shared check, one print per case.
    conferirTextos(casos);
}

// Anexo XVI is printed once per numbering mode, so the modality column shows each mode's format.
TEST_F(AnexosLicitacoesTest, AnexoXVIComNumeracaoManualMostraONumeroDoTribunal)
{
    struct {
        const char* modo;
        QStringList modalidades;
    } casos[] = {
        {"M", {"PREGAO - 001/2019 NRO:0007/2019", "CHAMADA - 002/2019 NRO:56/2019"}},
        {"A", {"PREGAO - 001/2019", "CHAMADA - 002/2019"}},
    };
    // With "M" the stored number goes after NRO:, as in "PREGAO - 001/2019 NRO:0007/2019"; with
    // "A" only the modality and the process number stay.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        // The mode is changed before each print, because the print reads it when it builds the
        // rows.
        numeracao(caso.modo);
        m_anexos->ImprimirAnexoXVI(QStringLiteral("06"), QStringLiteral("2"));
        // The whole column is compared, so the order of the two processes is fixed as well.
        EXPECT_EQ(coluna(QStringLiteral("XVI"), QStringLiteral("MODALIDADE")), caso.modalidades);
    }
    // Modality 27 prints its text, an unknown code none; the first publication by date and hour.
    EXPECT_EQ(coluna(QStringLiteral("XVI"), QStringLiteral("MODALIDADETCE")),
              QStringList({annexes::textoModalidade(27), QString()}));
    // Like MODALIDADETCE, the second row has no publication and comes back as an empty string.
    EXPECT_EQ(coluna(QStringLiteral("XVI"), QStringLiteral("TIPOPUBL")),
              QStringList({QStringLiteral("JORNAL LOCAL"), QString()}));
    // The text checked here is from the last print of the loop, in mode "A", which is why it must
    // not contain "NRO:".
    const QString t = texto(QStringLiteral("XVI"));
    EXPECT_TRUE(t.contains(QStringLiteral("Pregão eletrônico para obras"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("04/06/2019")));
    EXPECT_FALSE(t.contains(QStringLiteral("NRO:")));
    EXPECT_FALSE(t.contains(QStringLiteral("PROCESSO DE MAIO")));
    // textoModalidade gives an empty string for code 11 and a text for 40, so the known codes do
    // not form one unbroken range.
    EXPECT_EQ(annexes::textoModalidade(11), QString());
    EXPECT_EQ(annexes::textoModalidade(40), QStringLiteral("Seleção e contratação de consultoria(BID/BIRD)"));
}

// Contracts and amendments print one row per commitment, plus one row with an empty commitment
// when a contract or amendment has none.
TEST_F(AnexosLicitacoesTest, ContratosEAditamentosUmaLinhaPorEmpenhoOuUmaVazia)
{
    // Entity 2 gives three rows: commitments 701 and 702 of one contract, and one empty row for
    // the contract without a commitment.
    m_anexos->ImprimirAnexoXVIII(QStringLiteral("06"), QStringLiteral("2"));
    EXPECT_EQ(coluna(QStringLiteral("XVIII"), QStringLiteral("EMPENHO")),
              QStringList({QStringLiteral("701/2019"), QStringLiteral("702/2019"), QString()}));
    // The consolidated print adds entity 1's contract to entity 2's three rows, so the count is 4.
    m_anexos->ImprimirAnexoXVIII(QStringLiteral("06"), QStringLiteral("0"));
    EXPECT_EQ(m_anexos->dados(QStringLiteral("XVIII"))->recordCount(), 4);

    m_anexos->ImprimirAnexoXIX(QStringLiteral("06"), QStringLiteral("2"));
    EXPECT_EQ(coluna(QStringLiteral("XIX"), QStringLiteral("EMPENHO")),
              QStringList({QStringLiteral("701/2019"), QStringLiteral("702/2019"), QString()}));
    // Each amendment's header prints once above its commitments.
    EXPECT_EQ(texto(QStringLiteral("XIX")).count(QStringLiteral("PRORROGACAO DE PRAZO")), 1);
}

// A transfer given and one received on the same date are kept as two rows, each with zero on its
// other side.
TEST_F(AnexosLicitacoesTest, TransferenciaConcedidaERecebidaNoMesmoDiaSaoDuasLinhas)
{
    m_anexos->ImprimirAnexoXXII(QStringLiteral("06"), QStringLiteral("2"));
    data::ClientDataSet* cds = m_anexos->dados(QStringLiteral("XXII"));
    // ASSERT stops the test here, so the join below always has exactly two rows to compare.
    ASSERT_EQ(cds->recordCount(), 2);
    QStringList linhas;
    for (cds->first(); !cds->eof(); cds->next())
        linhas << cds->value(QStringLiteral("DATAE")).toDate().toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                      cds->value(QStringLiteral("VALOR_CONCEDIDO")).toDecimal().toString() + u' ' +
                      cds->value(QStringLiteral("VALOR_RECEBIDO")).toDecimal().toString();
    EXPECT_EQ(linhas.join(u'|').toStdString(), "12/06/2019 0.00 250.00|12/06/2019 1000.00 0.00");
    const QString t = texto(QStringLiteral("XXII"));
    EXPECT_TRUE(t.contains(QStringLiteral("1.000,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("250,00")));

    // Entity 1 has no transfer in June, so the dataset is left empty rather than kept from the
    // entity 2 print.
    m_anexos->ImprimirAnexoXXII(QStringLiteral("06"), QStringLiteral("1"));
    EXPECT_TRUE(m_anexos->dados(QStringLiteral("XXII"))->isEmpty());
}

// With CADCONV dropped, the print of Anexo XX fails. The error names the annex first, then a "\r"
// and the database's own message, which still names the table.
TEST_F(AnexosLicitacoesTest, ErroDeBancoSaiComONumeroDoAnexo)
{
    m_dm->Conexao().executeImmediate(QStringLiteral("DROP TABLE CADCONV"));
    try {
        m_anexos->ImprimirAnexoXX(QStringLiteral("06"), QStringLiteral("0"));
        FAIL() << "sem erro";
    } catch (const core::Erro& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.startsWith(QStringLiteral("Ocorreu um erro durante a impressão do Anexo XX.\rErro: ")))
            << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("CADCONV"), Qt::CaseInsensitive)) << e.what();
    }
}

// FiltroSQL builds the extra WHERE text of Anexo XXVI. Any entity other than "0" adds a clause on
// d.empresa_des, and the checked origins are joined with OR inside one " AND (...) ". With entity
// "0" and nothing checked the filter is empty.
TEST_F(AnexosLicitacoesTest, FiltroDoAnexoXXVIComEntidadeEOrigensMarcadas)
{
    struct {
        const char* entidade;
        std::vector<char> marcadas;
        QString filtro;
    } casos[] = {
        {"0",
         {'C'},
         QStringLiteral(" AND (") + QStringLiteral(" ( UPPER(B.ORIG_PAT) = 'C' ) ") + QStringLiteral(") ")},
        {"12",
         {'D', 'L'},
         QStringLiteral("AND d.empresa_des = '12' ") + QStringLiteral(" AND (") +
             QStringLiteral(" ( UPPER(B.ORIG_PAT) = 'D' ) ") +
             QStringLiteral(" OR ( UPPER(B.ORIG_PAT) = 'L' ) ") + QStringLiteral(") ")},
        {"0", {}, QString()},
        {"3", {}, QStringLiteral("AND d.empresa_des = '3' ")},
    };
    for (const auto& caso : casos) {
        const QString entidade = QString::fromLatin1(caso.entidade);
        // A new form per case, so the default check on 'C' is seen fresh each time.
        annexes::TFrmAnexoXXVI form(*m_anexos, entidade);
        EXPECT_TRUE(form.check('C')->isChecked());
        // All eleven origin boxes are set, so the default 'C' is cleared unless the case lists it.
        for (char c : {'C', 'D', 'F', 'P', 'O', 'S', 'U', 'L', 'E', 'M', 'I'})
            form.check(c)->setChecked(std::find(caso.marcadas.begin(), caso.marcadas.end(), c) !=
                                      caso.marcadas.end());
        EXPECT_EQ(form.FiltroSQL(), caso.filtro) << caso.entidade;
    }
}

// Without a filter, every incorporation of the entity set is listed, with its form of
// incorporation and the commitment number.
TEST_F(AnexosLicitacoesTest, AnexoXXVISemFiltroListaCadaIncorporacaoComEmpenho)
{
    m_anexos->ImprimirAnexoXXVI(QStringLiteral("06"), QStringLiteral("0"), QString());
    EXPECT_EQ(coluna(QStringLiteral("XXVI"), QStringLiteral("FORMA")),
              QStringList({"PERMUTA", "COMODATO", "OUTRAS INCORPORAÇÕES", "COMPRA", "DOAÇÃO", "PERMUTA"}));
    // The asset's commitment number, or the one stored on the asset.
    EXPECT_EQ(coluna(QStringLiteral("XXVI"), QStringLiteral("NEMPG_PAT")),
              QStringList({"911", "902", "913", "914", "915", "917"}));
    // The total is the sum of the six rows listed above.
    EXPECT_TRUE(texto(QStringLiteral("XXVI")).contains(QStringLiteral("TOTAL: 21.600,60")));

    // A filter that is not valid SQL fails as any database error.
    EXPECT_THROW(
        m_anexos->ImprimirAnexoXXVI(QStringLiteral("06"), QStringLiteral("0"), QStringLiteral("AND (")),
        core::Erro);
}

} // namespace
