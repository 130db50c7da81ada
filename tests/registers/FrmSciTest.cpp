/*
 * Covers the internal-control forms: FrmSci with its implanted switch and law lookup, plus the
 * norms and plan registers built by FrmRegistro. The novoSci helper brings an FrmSci to a fresh
 * row for entity 1 in 03/2019. It then applies the IMPLANTADO choice through saidaImplantado,
 * which fills or clears ORGAO. Table-driven cases cover the law validation messages, one message
 * per failing case. The last test reads descriptors directly to pin down bottom notes, re-reading
 * on cancel and grid column styling across the responsibles and council registers.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "BaseResponsaveis.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/FrmCadResp.h"
#include "registers/FrmCiNormas.h"
#include "registers/FrmConselho.h"
#include "registers/FrmConselhoReuniao.h"
#include "registers/FrmConselhomembro.h"
#include "registers/FrmRemResp.h"
#include "registers/FrmRespAtiv.h"
#include "registers/FrmRespDiv.h"
#include "registers/FrmCiPlano.h"
#include "registers/FrmSci.h"
#include "registers/ListaManual.h"

using namespace registers;

namespace {

class ControleInterno : public registrostest::BaseResponsaveis {
protected:
    // Leaves the form inserting a row with IMPLANTADO set. saidaImplantado runs after setTexto so
    // the exit logic that fills or clears ORGAO happens, just as leaving the field would trigger
    // it.
    void novoSci(FrmSci& f, const QString& implantado)
    {
        f.FormShow();
        f.incluir();
        f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        f.setTexto(QStringLiteral("MES"), QStringLiteral("03"));
        f.setTexto(QStringLiteral("ANO"), QStringLiteral("2019"));
        f.setTexto(QStringLiteral("IMPLANTADO"), implantado);
        f.saidaImplantado();
    }
};

TEST_F(ControleInterno, NotImplantedSavesWithoutLawAndOrgan)
{
    port::RecordingMessageService msgs;
    FrmSci f(*m_dm);
    f.FormShow();
    // ORGAO stays disabled until IMPLANTADO is SIM.
    EXPECT_FALSE(f.campo(QStringLiteral("ORGAO"))->isEnabled());
    novoSci(f, QStringLiteral("SIM"));
    // Choosing SIM preselects the first organ and enables the field. Switching back to NÃO clears
    // and disables it.
    EXPECT_EQ(f.texto(QStringLiteral("ORGAO")), QStringLiteral("1 - Poder Executivo"));
    EXPECT_TRUE(f.campo(QStringLiteral("ORGAO"))->isEnabled());
    f.setTexto(QStringLiteral("IMPLANTADO"), QStringLiteral("NÃO"));
    f.saidaImplantado();
    EXPECT_TRUE(f.texto(QStringLiteral("ORGAO")).isEmpty());
    EXPECT_FALSE(f.campo(QStringLiteral("ORGAO"))->isEnabled());
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // COALESCE turns NULL into 'nulo', showing that NÃO saves ORGAO and LEI as NULL rather than as
    // empty text.
    EXPECT_EQ(valor(QStringLiteral("SELECT IMPLANTADO || '|' || COALESCE(ORGAO, 'nulo') || '|' || "
                                   "COALESCE(LEI, 'nulo') FROM VUVAD_SCI")),
              QStringLiteral("NÃO|nulo|nulo"));
}

TEST_F(ControleInterno, ImplantedNeedsTheLawByNumberAndApprovalDate)
{
    struct Caso {
        const char* lei;
        const char* data;
        const char* mensagem; // "" = saved
    };
    // Each failing case yields exactly one message: missing law, missing date, then a number and
    // date pair with no match in the law register. Non-numeric 4x is included in that last kind.
    // The final pair is saved.
    const Caso casos[] = {
        {"", "10/03/2018", "Campo Lei Obrigatório!!!"},
        {"45", "", "Campo Data da Lei Obrigatório!!!"},
        {"45", "11/03/2018", "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"},
        {"4x", "10/03/2018", "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"},
        {"45", "10/03/2018", ""}, // a law of another entity
    };
    for (const Caso& c : casos) {
        // Names the case in any failure output, since every pass of the loop looks alike.
        SCOPED_TRACE(c.lei + std::string(" ") + c.data);
        // A fresh recorder and form for each case keep earlier messages out of the exact-list
        // comparison.
        port::RecordingMessageService msgs;
        FrmSci f(*m_dm);
        novoSci(f, QStringLiteral("SIM"));
        f.setTexto(QStringLiteral("LEI"), QString::fromLatin1(c.lei));
        f.setTexto(QStringLiteral("DTLEI"), QString::fromLatin1(c.data));
        const bool gravou = f.confirmar();
        // An empty mensagem marks a case that must save.
        if (*c.mensagem == 0) {
            EXPECT_TRUE(gravou) << msgs.texts().join(u'|').toStdString();
        } else {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        }
    }
}

TEST_F(ControleInterno, LawPickedWithoutApprovalDateNeverPasses)
{
    port::RecordingMessageService msgs;
    FrmSci f(*m_dm);
    novoSci(f, QStringLiteral("SIM"));
    // The stubbed picker returns law 46 with a null QDate, as when the chosen law has no approval
    // date, so saving must fail on the date.
    f.escolherLeiSci = [] { return std::optional(std::make_pair(QStringLiteral("46"), QDate())); };
    f.localizarLei();
    EXPECT_EQ(f.texto(QStringLiteral("LEI")), QStringLiteral("46"));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Data da Lei Obrigatório!!!")});
    // Picking 45 with 10/03/2018 fills both law and date, after which saving succeeds.
    f.escolherLeiSci = [] { return std::optional(std::make_pair(QStringLiteral("45"), QDate(2018, 3, 10))); };
    f.localizarLei();
    msgs.clear();
    EXPECT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
}

TEST_F(ControleInterno, NormsWithoutSystemAndPlanForTheInitialLoad)
{
    port::RecordingMessageService msgs;
    FrmRegistro normas(*m_dm, descritorCiNormas());
    normas.pastaTribunal = pastaTribunal();
    normas.FormShow();
    normas.incluir();
    normas.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    normas.setTexto(QStringLiteral("DATA_CADASTRO"), QStringLiteral("01/01/2019"));
    normas.setTexto(QStringLiteral("ASSUNTO"), QStringLiteral("NORMA DE COMPRAS"));
    // Norms demand SADM. The save fails with that single message, and focus moves to the field.
    EXPECT_FALSE(normas.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Sistema Administrativo Obrigatório!!!")});
    EXPECT_EQ(normas.campoFocado(), QStringLiteral("SADM"));

    FrmRegistro plano(*m_dm, descritorCiPlano());
    plano.pastaTribunal = pastaTribunal();
    plano.FormShow();
    plano.incluir();
    plano.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    plano.setTexto(QStringLiteral("SADM"), QStringLiteral("2"));
    // The plan also accepts 99 as the initial-load month.
    plano.setTexto(QStringLiteral("MES"), QStringLiteral("99"));
    plano.setTexto(QStringLiteral("ANO"), QStringLiteral("2019"));
    // 37,5 typed with a decimal comma is stored as 37.50, with two decimal places.
    plano.setTexto(QStringLiteral("PERC"), QStringLiteral("37,5"));
    msgs.clear();
    ASSERT_TRUE(plano.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT MES || '|' || PERC FROM VUVAD_CIPLANO")),
              QStringLiteral("99|37.50"));
}

TEST_F(ControleInterno, HarnessesPassAndTreeCodesOpenThem)
{
    {
        // ORGAO takes the full displayed text, number prefix included, in the same form as the '1
        // - Poder Executivo' default.
        FrmSci f(*m_dm);
        registrostest::rodarHarness(f,
                                    {{QStringLiteral("LEI"), QStringLiteral("45")},
                                     {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                     {QStringLiteral("MES"), QStringLiteral("04")},
                                     {QStringLiteral("ANO"), QStringLiteral("2019")},
                                     {QStringLiteral("DTLEI"), QStringLiteral("10/03/2018")},
                                     {QStringLiteral("IMPLANTADO"), QStringLiteral("SIM")},
                                     {QStringLiteral("ORGAO"),
                                      QStringLiteral("3 - Poder Legislativo (com subordinação às normas)")}});
    }
    {
        FrmRegistro f(*m_dm, descritorCiNormas());
        f.pastaTribunal = pastaTribunal();
        registrostest::rodarHarness(f, {{QStringLiteral("ASSUNTO"), QStringLiteral("NORMA 1")},
                                        {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                        {QStringLiteral("DATA_CADASTRO"), QStringLiteral("05/02/2019")},
                                        {QStringLiteral("SADM"), QStringLiteral("1")}});
    }
    {
        FrmRegistro f(*m_dm, descritorCiPlano());
        f.pastaTribunal = pastaTribunal();
        registrostest::rodarHarness(f, {{QStringLiteral("PERC"), QStringLiteral("12,34")},
                                        {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                        {QStringLiteral("SADM"), QStringLiteral("2")},
                                        {QStringLiteral("MES"), QStringLiteral("05")},
                                        {QStringLiteral("ANO"), QStringLiteral("2019")}});
    }
    // Each code from 10.01 to 10.03 must appear exactly once among the program's registers.
    const auto r = registrosDoPrograma(*m_dm, [] { return QString(); });
    for (const char* codigo : {"10.01", "10.02", "10.03"})
        EXPECT_EQ(r.count(QString::fromLatin1(codigo)), 1u) << codigo;
}

TEST_F(ControleInterno, BottomNotesLooksAndReadingAgainOnCancelOfTheResponsiblesRegisters)
{
    // Expected bottom-note texts, where 99 marks the initial-load month.
    const QString inicial = QStringLiteral("Mês/Ano: 99/ANO (Carga Inicial)");
    const QString mensal = QStringLiteral("Mês/Ano: MÊS/ANO (Mensal)");
    struct Caso {
        const char* nome;
        DescritorRegistro d;
        QStringList notas;
        bool rele;
    };
    // notas is compared as an ordered list, so the plan's mensal-then-inicial order is checked as
    // written. rele is false only for the three council registers.
    const Caso casos[] = {
        {"responsáveis", descritorCadResp(), {}, true},
        {"períodos", descritorRespAtiv(), {}, true},
        {"remuneração", descritorRemResp(), {inicial, mensal}, true},
        {"saldos", descritorRespDiv(), {}, true},
        {"conselhos", descritorConselho(), {}, false},
        {"membros", descritorConselhomembro(), {}, false},
        {"reuniões", descritorConselhoReuniao(), {}, false},
        {"controle interno", descritorSci(), {inicial, mensal}, true},
        {"normas",
         descritorCiNormas(),
         {QStringLiteral("Se Informar a Data em 01/01 o registro\nserá enviado na Carga Inicial")},
         true},
        {"plano", descritorCiPlano(), {mensal, inicial}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.d.notasRodape, c.notas);
        EXPECT_EQ(c.d.releAoCancelar, c.rele);
    }

    // Councils: titles bold and centred, the code on money green; meetings: the number centred.
    const DescritorRegistro conselho = descritorConselho();
    for (const ColunaGrade& g : conselho.colunas) {
        EXPECT_TRUE(g.tituloNegrito);
        EXPECT_EQ(g.alinhamentoTitulo, Qt::AlignCenter);
    }
    // The first grid column must be CODIGO, the one given the colour.
    EXPECT_EQ(conselho.colunas.front().coluna, QStringLiteral("CODIGO"));
    EXPECT_EQ(conselho.colunas.front().cor, QColor(0xC0, 0xDC, 0xC0));
    // Only NUMSEQUENCIAL is centred; every other meeting column keeps default alignment.
    for (const ColunaGrade& g : descritorConselhoReuniao().colunas)
        EXPECT_EQ(g.alinhamento,
                  g.coluna == u"NUMSEQUENCIAL" ? Qt::Alignment(Qt::AlignCenter) : Qt::Alignment());
}

} // namespace
