/*
 * Checks the registry of dataset chains against a fixture database. Each descriptor from
 * cadeiasRegistro names a ClientDataSet member of the data module TDM, the name it must carry and
 * its persistent fields. The tests open chains with abrirCadeia, then post and apply them with
 * salvar or operarCadeia, and read what reached the tables through valor. Schema changes go
 * through executarSql. Errors are checked either as the exception itself or as the message box the
 * application-wide handler would show, which caixaDoTratador rebuilds through traduzirExcecao.
 */
#include <gtest/gtest.h>

#include "InstalacaoTeste.h"
#include "ModuloComBanco.h"
#include "TestApp.h"
#include "core/BaseDados.h"
#include "core/CadeiasRegistro.h"
#include "core/uAppException.h"
#include "data/DataSetError.h"
#include "db/Query.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

using namespace core;

namespace {

// Fixture on a database loaded from kScript; m_dm, executarSql and valor come from ModuloComBanco,
// which takes this class as its template argument.
class Cadeias : public coretest::ModuloComBanco<Cadeias> {
public:
    // Data script for the fixture database, as a path relative to the folder the tests run in.
    static constexpr const char* kScript = "tests/core/cadeias_data.sql";

protected:
    void SetUp() override { ModuloComBanco::SetUp(); }

    // The box the application-wide handler shows for what `acao` throws.
    port::Message caixaDoTratador(const std::function<void()>& acao)
    {
        try {
            acao();
        } catch (const std::exception& e) {
            // The handler's own translation step: the exception's class and message pick the
            // caption, text and icon, so the box matches what a clerk would see.
            const TraducaoExcecao t = traduzirExcecao(classeDe(e), mensagemDe(e));
            // Some translations show no box; those fall through to the failure below, like an
            // action that threw nothing.
            if (t.caixa)
                return *t.caixa;
        }
        // Reached when nothing was thrown or no box came out; the empty Message then fails the
        // caller's comparisons too.
        ADD_FAILURE() << "no error";
        return {};
    }
};

TEST_F(Cadeias, EveryChainOpensWithItsPersistentFieldsInOrder)
{
    // The registry's size is pinned, so adding or removing a chain means updating this count.
    const std::vector<DescritorCadeia> cadeias = cadeiasRegistro();
    EXPECT_EQ(cadeias.size(), 56u);
    for (const DescritorCadeia& d : cadeias) {
        SCOPED_TRACE(d.nome);
        // d.cds is a pointer to a TDM member, applied to the data module to reach that chain's
        // dataset.
        data::ClientDataSet& cds = m_dm.get()->*d.cds;
        EXPECT_EQ(cds.name(), QString::fromLatin1(d.nome));
        // ASSERT ends this test at the first chain that cannot open, because the checks on its
        // fields would be meaningless.
        ASSERT_NO_THROW(m_dm->abrirCadeia(cds));
        EXPECT_TRUE(cds.isActive());
        // A descriptor with no fields is a lookup-only chain: it must still open with fields, and
        // it must be read-only.
        if (d.campos.empty()) {
            EXPECT_GT(cds.fieldCount(), 0);
            EXPECT_TRUE(d.somenteLeitura);
            EXPECT_TRUE(cds.field(0).readOnly); // lookups only
            continue;
        }
        // ASSERT keeps the loop below from indexing d.campos out of range when the counts differ.
        ASSERT_EQ(cds.fieldCount(), int(d.campos.size()));
        for (int i = 0; i < cds.fieldCount(); ++i)
            EXPECT_EQ(cds.field(i).name, d.campos[size_t(i)].def.name);
    }
}

TEST_F(Cadeias, AMissingColumnGivesTheStructureMessageNamingFieldAndChain)
{
    // One case per chain: the SQL that drops a column, the chain whose open must fail, and the
    // first line of the expected message, trailing space included.
    struct Caso {
        const char* nome;
        const char* alteracao;
        data::ClientDataSet TDM::*cds;
        const char* texto;
    };
    const Caso casos[] = {
        {"register table", "ALTER TABLE VUVAD_SCI DROP EMPRESA", &TDM::CdsSci,
         "O Campo \"EMPRESA\" não foi encontrado na tabela CdsSci!! "},
        {"product table", "ALTER TABLE TABORGAO DROP CODAUDESP", &TDM::CdsOrgao,
         "O Campo \"CODAUDESP\" não foi encontrado na tabela CdsOrgao!! "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executarSql(QString::fromLatin1(c.alteracao));
        // Disconnecting makes the next open start on a fresh connection, after the column is gone.
        m_dm->desconectar();
        const port::Message m = caixaDoTratador([&] { m_dm->abrirCadeia(m_dm.get()->*c.cds); });
        EXPECT_EQ(m.caption, QStringLiteral("ERRO DE ESTRUTURA"));
        // Only the text up to the first carriage return is compared, so whatever follows that line
        // in the message is not checked.
        EXPECT_EQ(m.text.split(u'\r').value(0).toStdString(), std::string(c.texto));
    }
}

TEST_F(Cadeias, ANewLawStartsWithCodigoZeroAndTakesTheDatabasesKeyOnApply)
{
    data::ClientDataSet& lei = m_dm->CdsLei;
    m_dm->abrirCadeia(lei);
    // The fixture holds exactly one law before the new row is added.
    ASSERT_EQ(lei.recordCount(), 1);
    lei.append();
    EXPECT_EQ(lei.value(QStringLiteral("CODIGO")).toInt(), 0);
    EXPECT_TRUE(lei.isNull(QStringLiteral("EMPRESA")));
    EXPECT_TRUE(lei.isNull(QStringLiteral("LEI_NUMERO")));

    // A post without EMPRESA reaches the clerk through the translator as a fill-in message, not as
    // a DataSetError.
    const port::Message m = caixaDoTratador([&] { lei.post(); });
    EXPECT_EQ(m.text, QStringLiteral("O Campo 'EMPRESA' deve ser preenchido!!"));
    lei.setValue(QStringLiteral("EMPRESA"), 1);
    // This error is thrown straight to the caller, without a box.
    EXPECT_THROW(lei.post(), data::DataSetError); // LEI_NUMERO is required too
    lei.setValue(QStringLiteral("LEI_NUMERO"), 250);
    lei.setValue(QStringLiteral("lei_ano"), 2019);
    // salvar returns 0 on a clean apply; the failed apply further down returns 1.
    ASSERT_EQ(m_dm->salvar(lei), 0);

    // After the apply, CODIGO no longer holds the placeholder 0 but the key the database assigned.
    const int codigo = lei.value(QStringLiteral("CODIGO")).toInt();
    EXPECT_GT(codigo, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO FROM VUVAD_LEI WHERE LEI_NUMERO = 250")),
              QString::number(codigo));

    // A second change before reopening finds its row.
    lei.edit();
    lei.setValue(QStringLiteral("ESFERA"), QStringLiteral("Municipal"));
    ASSERT_EQ(m_dm->salvar(lei), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT ESFERA FROM VUVAD_LEI WHERE CODIGO = ") + QString::number(codigo)),
              QStringLiteral("Municipal"));
    // Two rows in total: the fixture's law plus the new one, so the edit did not insert a
    // duplicate.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_LEI")), QStringLiteral("2"));
}

TEST_F(Cadeias, OrganTypeChangeReachesEveryRowOfThePairAndNothingElse)
{
    data::ClientDataSet& tipo = m_dm->CdsTipoOrgao;
    m_dm->abrirCadeia(tipo);
    ASSERT_EQ(tipo.recordCount(), 3); // 01/01 once, 02/01, 02/02; power 99 left out
    // The type rows are keyed by the PODER/ORGAO pair, so the lookup uses both fields.
    ASSERT_TRUE(tipo.locate(QStringList{QStringLiteral("PODER"), QStringLiteral("ORGAO")},
                            {QStringLiteral("01"), QStringLiteral("01")}));
    EXPECT_EQ(tipo.value(QStringLiteral("NOME_ORGAO")).toString(), QStringLiteral("CÂMARA MUNICIPAL"));

    tipo.edit();
    tipo.setValue(QStringLiteral("CODAUDESP"), 77);
    ASSERT_EQ(m_dm->salvar(tipo), 0);
    // LIST joins every TABORGAO row in key order. Both names under 01/01 (CÂMARA - GABINETE and
    // CÂMARA MUNICIPAL) now read 77, while the 02 rows and the power-99 row keep 10, 20 and 10.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CODAUDESP || ':' || NOME, '|') FROM (SELECT CODAUDESP, NOME "
                                   "FROM TABORGAO ORDER BY PODER, ORGAO, NOME)")),
              QStringLiteral("77:CÂMARA - GABINETE|77:CÂMARA MUNICIPAL|10:GABINETE DO PREFEITO|"
                             "20:SECRETARIA DE FINANÇAS|10:EXTRA"));
}

// A failed apply is shown as one message, and the pending change is kept for another try.
TEST_F(Cadeias, AFailedApplyOfOrganTypesGoesToTheTranslator)
{
    port::RecordingMessageService mensagens;
    data::ClientDataSet& tipo = m_dm->CdsTipoOrgao;
    m_dm->abrirCadeia(tipo);
    // The row is removed behind the open dataset, so the update that salvar sends finds nothing.
    executarSql(QStringLiteral("DELETE FROM TABORGAO WHERE PODER = '02' AND ORGAO = '02'"));
    ASSERT_TRUE(tipo.locate(QStringLiteral("ORGAO"), QStringLiteral("02")));
    tipo.edit();
    tipo.setValue(QStringLiteral("CODAUDESP"), 5);
    EXPECT_EQ(m_dm->salvar(tipo), 1);
    EXPECT_EQ(mensagens.messages().size(), 1);
    // The change stays in the change log instead of being dropped when the apply fails.
    EXPECT_EQ(tipo.changeCount(), 1);
}

// operarCadeia sends post errors on the debt-balance chain to the translator and returns false; on
// other chains the error reaches the caller.
TEST_F(Cadeias, DebtBalanceErrorsOfPostGoToTheTranslatorOtherChainsThrow)
{
    port::RecordingMessageService mensagens;
    m_dm->abrirCadeia(m_dm->CdsSaldoDivida);
    m_dm->CdsSaldoDivida.append();
    // Posting an empty appended row fails; the error becomes one recorded message and the call
    // returns false.
    EXPECT_FALSE(m_dm->operarCadeia(m_dm->CdsSaldoDivida, [&] { m_dm->CdsSaldoDivida.post(); }));
    EXPECT_EQ(mensagens.messages().size(), 1);

    m_dm->abrirCadeia(m_dm->CdsSci);
    m_dm->CdsSci.append();
    // A null CODIGO makes the post fail, and for this chain the DataSetError must come out of
    // operarCadeia.
    m_dm->CdsSci.setValue(QStringLiteral("CODIGO"), db::Value());
    EXPECT_THROW((void)m_dm->operarCadeia(m_dm->CdsSci, [&] { m_dm->CdsSci.post(); }), data::DataSetError);
}

} // namespace
