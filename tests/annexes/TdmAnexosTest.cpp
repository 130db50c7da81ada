// The annex print frame and the annexes of responsibles and financial movements, printed to
// PDF over the annex cases of the fixture database.

#include "ModuloAnexos.h"

#include "core/Excecoes.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "report/ReportSerializer.h"

using annexes::TdmAnexos;

namespace {

// Reuses the module fixture: each test prints into a fresh copy of the fixture database, with PDFs
// written to its own temporary folder.
class TdmAnexosTest : public anexostest::ModuloAnexos {};

TEST_F(TdmAnexosTest, CadaAnexoMostraCabecalhoLinhasETotais)
{
    // Entity "0" is the consolidated print over every entity. Each case lists texts its PDF must
    // show and texts it must not.
    const std::vector<anexostest::CasoTexto> casos = {
        {"IV da entidade 2: só as suas linhas, o total é a soma",
         &TdmAnexos::ImprimirAnexoIV,
         "IV",
         "2",
         {"ANEXO IV", "Demonstrativo Analítico das Ocorrências Mensais Relativas aos Repasses Concedidos",
          "Mês/Ano: 06/2019", "CÂMARA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO (Cód. TCE - 2222222)", "250,50",
          "100,25", "RATEIO COMPLEMENTAR", "REPASSE AO FUNDO", "Total: 350,75"},
         {"1.000,00", "999,99", "777,77", "PREFEITURA MUNICIPAL"}},
        {"IV consolidado: todas as entidades, com o nome da instalação",
         &TdmAnexos::ImprimirAnexoIV,
         "IV",
         "0",
         {"PREFEITURA MUNICIPAL DE SÃO JOSÉ (Cód. TCE - 1111111)", "1.000,00", "Total: 1.350,75"},
         {"999,99"}},
        {"V nomeia a entidade de destino",
         &TdmAnexos::ImprimirAnexoV,
         "V",
         "2",
         {"ANEXO V", "Demonstrativo Analítico dos Repasses Recebidos",
          "CÂMARA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO", "1.234,56", "DUODÉCIMO DE JUNHO",
          "REPASSE DUODECIMAL"},
         {"Total:"}},
        {"VI soma as quatro colunas das contas extraorçamentárias",
         &TdmAnexos::ImprimirAnexoVI,
         "VI",
         "1",
         {"ANEXO VI", "218810101 - INSS RETIDO", "218810102 - IRRF RETIDO",
          "TOTAIS: 1.100,10 250,25 1.230,25 120,10"},
         {"CAIXA"}},
        {"IX: o prazo é o último dia do mês e o motivo o primeiro item",
         &TdmAnexos::ImprimirAnexoIX,
         "IX",
         "0",
         {"ANEXO IX", "000042", "000043", "COMPRA DE MATERIAL", "800,00"},
         {"000044", "SEGUNDO MOTIVO"}},
        {"X: só o elemento 3.3.90.14, destino com cidade e estado",
         &TdmAnexos::ImprimirAnexoX,
         "X",
         "2",
         {"ANEXO X", "Mês/Ano: 06/2019", "MARIA VIAJANTE", "CUIABÁ - MT", "PEDRO SEM DESTINO",
          "03/06/2019 à 05/06/2019", "000061"},
         {"FORA DO ELEMENTO"}},
        {"I consolidado: cada entidade, um papel repetido uma vez, nome em branco fora",
         &TdmAnexos::ImprimirAnexoI,
         "I",
         "0",
         {"ANEXO I", "Cadastro dos Responsáveis", "MARIA APARECIDA ÁVILA", "ANTÔNIO BRAGA",
          "Mandato 2017/2020", "PERÍODO CARGO/MANDATO"},
         {"PREFEITO SEM NOME"}},
    };
    // Prints every case for June and checks the PDF text of the annex named by its numeral.
    conferirTextos(casos);
}

TEST_F(TdmAnexosTest, AnexoIUmPapelRepetidoSaiUmaVezPorEntidade)
{
    m_anexos->ImprimirAnexoI(QStringLiteral("06"), QStringLiteral("0"));
    // The accountant of both entities; in entity 1 the finance officer repeats the row.
    EXPECT_EQ(texto(QStringLiteral("I")).count(QStringLiteral("JOÃO DA CONCEIÇÃO")), 2);
    data::ClientDataSet* cds = m_anexos->dados(QStringLiteral("I"));
    ASSERT_NE(cds, nullptr);
    QStringList entidades;
    // Rows come grouped by entity, two for each.
    for (cds->first(); !cds->eof(); cds->next())
        entidades << cds->value(QStringLiteral("ENTIDADE")).toString();
    EXPECT_EQ(entidades, QStringList({"1", "1", "2", "2"}));

    // The dataset pointer obtained earlier is refilled by the next print. With entity 2 it holds
    // only that entity's two rows.
    m_anexos->ImprimirAnexoI(QStringLiteral("06"), QStringLiteral("2"));
    EXPECT_EQ(cds->recordCount(), 2);
}

TEST_F(TdmAnexosTest, AnexoIXPrazoEmCadaLinhaEAnexoXDestinoVazio)
{
    m_anexos->ImprimirAnexoIX(QStringLiteral("06"), QStringLiteral("0"));
    const QString t = texto(QStringLiteral("IX"));
    // The deadline, 30/06/2019, is printed once on each of the two June rows.
    EXPECT_EQ(t.count(QStringLiteral("30/06/2019")), 2);
    // February has no rows, so the dataset is left empty.
    m_anexos->ImprimirAnexoIX(QStringLiteral("02"), QStringLiteral("0"));
    data::ClientDataSet* ix = m_anexos->dados(QStringLiteral("IX"));
    EXPECT_TRUE(ix->isEmpty());

    m_anexos->ImprimirAnexoX(QStringLiteral("06"), QStringLiteral("0"));
    data::ClientDataSet* x = m_anexos->dados(QStringLiteral("X"));
    ASSERT_TRUE(x->locate(QStringLiteral("BENEFICIARIO"), QStringLiteral("PEDRO SEM DESTINO")));
    // The database gives " - "; the dataset keeps text without its trailing blank.
    EXPECT_EQ(x->value(QStringLiteral("DESTINO")).toString(), QStringLiteral(" -"));
}

TEST_F(TdmAnexosTest, SoAsAssinaturasMarcadasSaem)
{
    // Stores one signatory per slot for entity 2. The three flags decide which slot names print.
    gravarAssinaturas(QStringLiteral("2"));
    m_anexos->MostraAssinaturaESQ = true;
    m_anexos->ImprimirAnexoIV(QStringLiteral("06"), QStringLiteral("2"));
    QString t = texto(QStringLiteral("IV"));
    EXPECT_TRUE(t.contains(QStringLiteral("ANA ESQUERDA")));
    EXPECT_FALSE(t.contains(QStringLiteral("CARLOS CENTRO")));
    EXPECT_FALSE(t.contains(QStringLiteral("DORA DIREITA")));

    // Swapping the flags swaps which names appear.
    m_anexos->MostraAssinaturaESQ = false;
    m_anexos->MostraAssinaturaCEN = m_anexos->MostraAssinaturaDIR = true;
    m_anexos->ImprimirAnexoIV(QStringLiteral("06"), QStringLiteral("2"));
    t = texto(QStringLiteral("IV"));
    EXPECT_FALSE(t.contains(QStringLiteral("ANA ESQUERDA")));
    EXPECT_TRUE(t.contains(QStringLiteral("CARLOS CENTRO")));
    EXPECT_TRUE(t.contains(QStringLiteral("DORA DIREITA")));
}

TEST_F(TdmAnexosTest, ErroDeBancoComEnvoltorioSoOndeOAnexoTem)
{
    // Dropping these tables makes both prints fail on their queries.
    m_dm->Conexao().executeImmediate(QStringLiteral("DROP TABLE TCMCE_DIARIA"));
    m_dm->Conexao().executeImmediate(QStringLiteral("DROP TABLE TRANSFENTIDADE"));

    // Anexo IX wraps the database error in a core::Erro with its own prefix, and the table name
    // still appears in it.
    try {
        m_anexos->ImprimirAnexoIX(QStringLiteral("06"), QStringLiteral("0"));
        FAIL() << "sem erro";
    } catch (const core::Erro& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.startsWith(QStringLiteral("Ocorreu um erro durante a impressão do Anexo IX.\rErro: ")))
            << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("TCMCE_DIARIA"), Qt::CaseInsensitive)) << e.what();
    }
    // Anexo V lets the database error through without the prefix, so the test catches it as
    // std::exception.
    try {
        m_anexos->ImprimirAnexoV(QStringLiteral("06"), QStringLiteral("0"));
        FAIL() << "sem erro";
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_FALSE(m.contains(QStringLiteral("Ocorreu um erro"))) << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("TRANSFENTIDADE"), Qt::CaseInsensitive)) << e.what();
    }
}

TEST_F(TdmAnexosTest, EntidadeEntraComoValorLigadoNuncaColadaNoSql)
{
    // An entity holding quotes goes into the parameter list and never into the SQL text. Both
    // mes() and filtro() add a "?" placeholder, so the entity is the second parameter.
    annexes::SqlAnexo s(QStringLiteral("06"), QStringLiteral("2' or '1'='1"), QStringLiteral("B.EMPRESA"));
    s << "where x = ";
    s.mes();
    s << " ";
    s.filtro();
    EXPECT_EQ(s.texto(), QStringLiteral("where x = ? AND B.EMPRESA = ? "));
    ASSERT_EQ(s.parametros().size(), 2u);
    EXPECT_EQ(s.parametros()[1].toString(), QStringLiteral("2' or '1'='1"));

    // The consolidated entity "0" adds no filter text.
    annexes::SqlAnexo consolidado(QStringLiteral("06"), QStringLiteral("0"), QStringLiteral("B.EMPRESA"));
    consolidado.filtro();
    EXPECT_TRUE(consolidado.texto().isEmpty());
}

TEST_F(TdmAnexosTest, LayoutGuardadoSubstituiOEmbutidoESemRegiaoDeAssinaturaNaoFalha)
{
    // A stored default layout of Anexo IV with another title and no signature regions.
    report::ReportLayout guardado = TdmAnexos::layoutComum(annexes::anexoIV());
    guardado.findElement(QStringLiteral("lblTitulo4"))->text =
        QStringLiteral("REPASSES (LAYOUT DA ENTIDADE)");
    // Keeping only the first summary element removes the signature regions from the stored layout.
    guardado.summary.elements.resize(1);
    {
        // Stores the trimmed layout as the default (PADRAO 'S') for component RELANEXOIV.
        db::Transaction tr(m_dm->Conexao());
        db::Query q(
            tr, QStringLiteral("INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, "
                               "FORMULARIO, PADRAO, COMPONENTE) VALUES (0, 0, 'Entidade', 1, 43555.5, ?, "
                               "'FRMANEXOS', 'S', 'RELANEXOIV')"));
        q.bind(0, report::ReportSerializer::save(guardado));
        q.execute();
        tr.commit();
    }
    gravarAssinaturas(QStringLiteral("2"));
    m_anexos->MostraAssinaturaESQ = true;
    // The stored title is printed. The left signature flag is on, but with no region for it the
    // name is simply absent and the print does not fail.
    m_anexos->ImprimirAnexoIV(QStringLiteral("06"), QStringLiteral("2"));
    QString t = texto(QStringLiteral("IV"));
    EXPECT_TRUE(t.contains(QStringLiteral("REPASSES (LAYOUT DA ENTIDADE)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Mês/Ano: 06/2019")));
    EXPECT_FALSE(t.contains(QStringLiteral("ANA ESQUERDA")));

    // Without the stored-layout step, and with a step between data and header.
    annexes::DescritorAnexo semGuardado = annexes::anexoIV();
    // A new numeral gives a separate PDF name, RelAnexoIVB.pdf. With layoutGuardado false, the
    // built-in layout prints even though a stored default exists.
    semGuardado.romano = QStringLiteral("IVB");
    semGuardado.layoutGuardado = false;
    int linhas = -1;
    // Called with the filled dataset before printing. Entity 2 has two rows in June.
    semGuardado.aposDados = [&](data::ClientDataSet& cds) { linhas = cds.recordCount(); };
    m_anexos->imprimir(semGuardado, QStringLiteral("06"), QStringLiteral("2"));
    t = texto(QStringLiteral("IVB"));
    EXPECT_TRUE(t.contains(QStringLiteral("Repasses Concedidos")));
    EXPECT_TRUE(t.contains(QStringLiteral("ANA ESQUERDA")));
    EXPECT_EQ(linhas, 2);
}

TEST(CadeiasDeDigitacao, NovaLinhaRecebeCodigoZeroMenosNoXLII)
{
    // ligarNovoRegistro behaves differently by dataset name: on append, CdsXXIII's CODIGO is
    // non-null while CdsXLII's stays null.
    for (const char* nome : {"CdsXXIII", "CdsXLII"}) {
        data::ClientDataSet cds;
        cds.setName(QString::fromLatin1(nome));
        cds.addField(data::typedField(QStringLiteral("CODIGO"), data::FieldType::Integer));
        cds.createDataSet();
        TdmAnexos::ligarNovoRegistro(cds);
        cds.append();
        EXPECT_EQ(cds.isNull(QStringLiteral("CODIGO")), QString::fromLatin1(nome) == u"CdsXLII") << nome;
    }
}

} // namespace
