/*
 * Tests the actuarial results form TFrmRPPSAtuarial and the amortization forms TFrmRPPSAmort
 * (plans) and TFrmRPPSAmortDetalhe (details). The Atuarial fixture is the bare base. Amortizacao
 * adds three plans: law 12 belongs to entity 1 alone, and law 13 is shared by entities 2 and 5;
 * these drive how a detail finds its entity. Tests replace the forms' escolherPlano and
 * escolherEntidade callbacks with counting lambdas, to see whether a search opened. Results are
 * read back from the database with valor. The tests also cover month padding, taking only the name
 * of a picked file, an empty row refused by the data set, and deletion.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "BasePrevidencia.h"
#include "HarnessRegistro.h"
#include "data/DataSetError.h"
#include "port/MessageService.h"
#include "registers/pension/FrmRPPSAmort.h"
#include "registers/pension/FrmRPPSAtuarial.h"

using namespace registers;

namespace {

using Atuarial = previdenciatest::BasePrevidencia;

// Plans: law 12 of entity 1 alone, law 13 shared by entities 2 and 5.
class Amortizacao : public previdenciatest::BasePrevidencia {
protected:
    void SetUp() override
    {
        BasePrevidencia::SetUp();
        // Each SELECT from RDB$DATABASE yields one row, so this one statement inserts all three
        // plans.
        executarSql(QStringLiteral("INSERT INTO VUVAD_RPPS_PLANO_AMORT (EMPRESA, LEI, DTLEI, FORMA) "
                                   "SELECT 1, '00012/2019', DATE '2019-01-10', 1 FROM RDB$DATABASE UNION ALL "
                                   "SELECT 2, '00013/2019', DATE '2019-02-10', 2 FROM RDB$DATABASE UNION ALL "
                                   "SELECT 5, '00013/2019', DATE '2019-03-10', 4 FROM RDB$DATABASE"));
    }
};

// Each file name here is exactly 22 characters, for example RATUA_ plus 201903 plus _00001 plus
// .PDF. That is the longest name usarArquivo accepts.
const registrostest::Amostra kResultado = {
    {QStringLiteral("EXERCICIO"), QStringLiteral("2019")},
    {QStringLiteral("EMPRESA"), QStringLiteral("1")},
    {QStringLiteral("MESREFERENCIA"), QStringLiteral("03")},
    {QStringLiteral("VALOREXERCICIO"), QStringLiteral("100,25")},
    {QStringLiteral("VALOREXERCICIOANT_01"), QStringLiteral("-50,5")},
    {QStringLiteral("VALOREXERCICIOANT_02"), QStringLiteral("7")},
    {QStringLiteral("NOMEARQPDFAVALIACAO"), QStringLiteral("RATUA_201903_00001.PDF")},
    {QStringLiteral("NOMEARQPDFNOTATECNICA"), QStringLiteral("RATUA_201903_00002.PDF")},
};

TEST_F(Atuarial, PassesTheRegisterHarness)
{
    TFrmRPPSAtuarial f(*m_dm);
    registrostest::rodarHarness(f, kResultado);
}

TEST_F(Atuarial, MonthTwoDigitsAndPickedFilesKeepTheirNameOnly)
{
    port::RecordingMessageService msgs;
    TFrmRPPSAtuarial f(*m_dm);
    f.FormShow();
    f.incluir();
    // Pairs of typed text and the expected text after leaving the field. "3" is padded to "03", an
    // empty field becomes "00", and "12" stays as it is.
    const std::pair<const char*, const char*> meses[] = {{"3", "03"}, {"", "00"}, {"12", "12"}};
    for (const auto& [digitado, fica] : meses) {
        f.setTexto(QStringLiteral("MESREFERENCIA"), QString::fromLatin1(digitado));
        f.saidaMes();
        EXPECT_EQ(f.texto(QStringLiteral("MESREFERENCIA")), QString::fromLatin1(fica)) << digitado;
    }
    registrostest::preencher(f, kResultado);
    const QString coluna = QStringLiteral("NOMEARQPDFAVALIACAO");
    // Only the file name is kept, without its folder, and the call returns true.
    EXPECT_TRUE(f.usarArquivo(coluna, QStringLiteral("/srv/atuaria/2019/RATUA_201903_00009.PDF")));
    EXPECT_EQ(f.texto(coluna), QStringLiteral("RATUA_201903_00009.PDF"));
    // AVALIACAO_ATUARIAL_2019.PDF has 27 characters. It is refused with one message, and the name
    // picked before stays.
    EXPECT_FALSE(f.usarArquivo(coluna, QStringLiteral("/srv/atuaria/AVALIACAO_ATUARIAL_2019.PDF")));
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("O nome do arquivo deve ter no máximo 22 caracteres!")});
    EXPECT_EQ(f.texto(coluna), QStringLiteral("RATUA_201903_00009.PDF"));
    // An empty path stands for a cancelled file dialog and returns false.
    EXPECT_FALSE(f.usarArquivo(coluna, {})); // cancelled
    ASSERT_TRUE(f.confirmar());
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMEARQPDFAVALIACAO FROM VUVAD_RPPS_RESULTADO_ATUARIAL")),
              QStringLiteral("RATUA_201903_00009.PDF"));

    // In the browse look a chosen file never reaches the row.
    f.usarArquivo(coluna, QStringLiteral("/srv/RATUA_201903_00005.PDF"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMEARQPDFAVALIACAO FROM VUVAD_RPPS_RESULTADO_ATUARIAL")),
              QStringLiteral("RATUA_201903_00009.PDF"));
}

TEST_F(Atuarial, AnEmptyRowIsRefusedByTheDataSet)
{
    TFrmRPPSAtuarial f(*m_dm);
    f.FormShow();
    f.incluir();
    // Confirming a row with every field empty throws the data set's own error. The form stays in
    // edit mode afterwards.
    EXPECT_THROW(f.confirmar(), data::DataSetError);
    EXPECT_TRUE(f.emEdicao());
}

TEST_F(Amortizacao, PlansAndDetailsPassTheRegisterHarness)
{
    {
        TFrmRPPSAmort f(*m_dm);
        registrostest::rodarHarness(f,
                                    {{QStringLiteral("LEI"), QStringLiteral("00077/2019")},
                                     {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                     {QStringLiteral("DTLEI"), QStringLiteral("10/01/2019")},
                                     {QStringLiteral("FORMA"), QStringLiteral("2-Aportes periódicos")},
                                     {QStringLiteral("NOMEARQPDF"), QStringLiteral("PLA_201901_00077.PDF")}});
    }
    TFrmRPPSAmortDetalhe f(*m_dm);
    // The detail's law 00012/2019 is one of the plans seeded by the fixture.
    registrostest::rodarHarness(f, {{QStringLiteral("EXERCICIO"), QStringLiteral("2031")},
                                    {QStringLiteral("LEI"), QStringLiteral("00012/2019")},
                                    {QStringLiteral("APORTE"), QStringLiteral("1000,5")},
                                    {QStringLiteral("ALIQUOTA"), QStringLiteral("2,5")}});
}

TEST_F(Amortizacao, TheDetailTakesTheEntityOfItsOnlyPlanOrAsks)
{
    port::RecordingMessageService msgs;
    TFrmRPPSAmortDetalhe f(*m_dm);
    int buscas = 0;
    std::optional<std::pair<QString, QString>> escolha;
    // Counts the times the plan chooser opens. Each case sets escolha beforehand to the answer the
    // chooser will give.
    f.escolherPlano = [&] {
        ++buscas;
        return escolha;
    };
    f.FormShow();
    struct Caso {
        const char* lei;
        std::optional<std::pair<QString, QString>> escolha;
        int buscas;
        const char* empresa; // "" = left as it was
        const char* leiFinal;
    };
    const Caso casos[] = {
        {"00012/2019", std::nullopt, 0, "1", "00012/2019"},
        {"00013/2019", std::pair{QStringLiteral("5"), QStringLiteral("00013/2019")}, 1, "5", "00013/2019"},
        {"00099/2019", std::nullopt, 1, "", "00099/2019"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lei);
        // The counter and the chooser's answer are reset before each case, so every case is judged
        // on its own.
        buscas = 0;
        escolha = c.escolha;
        f.incluir();
        f.setTexto(QStringLiteral("LEI"), QString::fromLatin1(c.lei));
        f.saidaLei();
        EXPECT_EQ(buscas, c.buscas);
        // A null EMPRESA turns into an empty string here, which is what the law 99 case expects.
        EXPECT_EQ(f.cds().value(QStringLiteral("EMPRESA")).toString(), QString::fromLatin1(c.empresa));
        EXPECT_EQ(f.texto(QStringLiteral("LEI")), QString::fromLatin1(c.leiFinal));
        f.setTexto(QStringLiteral("EXERCICIO"), QStringLiteral("2030"));
        ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    }
    // COALESCE turns law 99's null entity into 0. The inner ORDER BY LEI fixes the order of the
    // list, giving "1:00012/2019 5:00013/2019 0:00099/2019".
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(COALESCE(EMPRESA, 0) || ':' || LEI, ' ') FROM "
                                   "(SELECT EMPRESA, LEI FROM VUVAD_RPPS_PLANO_AMORT_DET ORDER BY LEI)")),
              QStringLiteral("1:00012/2019 5:00013/2019 0:00099/2019"));
}

TEST_F(Amortizacao, DeletingAPlanKeepsItsDetailRows)
{
    executarSql(QStringLiteral("INSERT INTO VUVAD_RPPS_PLANO_AMORT_DET (EMPRESA, LEI, EXERCICIO, APORTE) "
                               "VALUES (1, '00012/2019', 2020, 10)"));
    port::RecordingMessageService msgs;
    TFrmRPPSAmort f(*m_dm);
    f.FormShow();
    ASSERT_TRUE(f.cds().locate(QStringLiteral("LEI"), db::Value(QStringLiteral("00012/2019"))));
    // The Yes answer is queued before excluir, so the delete confirmation is answered as it is
    // asked.
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RPPS_PLANO_AMORT")), QStringLiteral("2"));
    // The detail row of the deleted law 12 plan is still there: this form does not remove a plan's
    // details.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RPPS_PLANO_AMORT_DET")), QStringLiteral("1"));
}

// Leaving the entity field of these two forms looks nothing up, whatever it holds.
template <class Form> int pesquisasAoSairDaEntidade(core::TDM& dm)
{
    // Returns how many lookups leaving EMPRESA caused, and also checks that the entity button
    // still looks the entity up. Any lookup would return entity "1", so an unchanged "987" also
    // shows that none happened.
    Form f(dm);
    int escolhas = 0;
    f.escolherEntidade = [&escolhas]() -> std::optional<QString> {
        ++escolhas;
        return QStringLiteral("1");
    };
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("987"));
    // Emitting editingFinished on the line edit stands in for the user leaving the field.
    emit qobject_cast<QLineEdit*>(f.campo(QStringLiteral("EMPRESA")))->editingFinished();
    EXPECT_EQ(f.texto(QStringLiteral("EMPRESA")), QStringLiteral("987"));
    // The count is taken before the button call, so the return value covers leaving the field
    // only.
    const int aoSair = escolhas;
    // Its button still looks the entity up.
    f.localizarEntidade();
    EXPECT_EQ(escolhas, aoSair + 1);
    return aoSair;
}

TEST_F(Amortizacao, LeavingTheEntityChecksNothingInResultsAndPlans)
{
    // Both forms must run no lookup at all when the entity field is left.
    EXPECT_EQ(pesquisasAoSairDaEntidade<TFrmRPPSAtuarial>(*m_dm), 0);
    EXPECT_EQ(pesquisasAoSairDaEntidade<TFrmRPPSAmort>(*m_dm), 0);
}

TEST_F(Amortizacao, DeletingAPlanShowsThePlansTheDatabaseHoldsNow)
{
    port::RecordingMessageService msgs;
    TFrmRPPSAmort f(*m_dm);
    f.FormShow();
    // Another user adds a plan while the window is open.
    executarSql(QStringLiteral("INSERT INTO VUVAD_RPPS_PLANO_AMORT (EMPRESA, LEI, DTLEI, FORMA) "
                               "VALUES (1, '00020/2019', DATE '2019-04-10', 3)"));
    ASSERT_TRUE(f.cds().locate(QStringLiteral("LEI"), db::Value(QStringLiteral("00012/2019"))));
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Deseja realmente Excluir o Registro?")});
    // 3 seeded plans, plus 1 inserted, minus 1 deleted, give 3. Locating 00020/2019 shows that the
    // list was read again after the delete, and not just cut by the deleted row.
    EXPECT_EQ(f.cds().recordCount(), 3);
    EXPECT_TRUE(f.cds().locate(QStringLiteral("LEI"), db::Value(QStringLiteral("00020/2019"))));
}

} // namespace
