/*
 * Tests three pension document registers: policy, evaluation and reserves. They use a fixture that
 * opens each form with its court and data folders already set. Most tests open a form with abrir,
 * start an insert with incluir, fill it from a sample map with preencher, call confirmar, and read
 * the stored columns back with valor queries. The same samples feed the shared harness, and
 * acharLinha uses them to find a saved row again. Other tests drive attach naming, combo
 * rebuilding and key-driven focus on live widgets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QFile>

#include "BasePrevidencia.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/pension/FrmRPPSAval.h"
#include "registers/pension/FrmRPPSPol.h"
#include "registers/pension/FrmRPPSReserva.h"

using namespace registers;

namespace {

// Fixture that adds a generic form opener and a small PDF source file to the pension base fixture.
class Documentos : public previdenciatest::BasePrevidencia {
protected:
    // Builds a form of any register type over m_dm, assigns both folders before FormShow runs, and
    // hands ownership to the caller. The data folder is a lambda, so the form reads m_dados' path
    // each time it asks.
    template <class Form> std::unique_ptr<Form> abrir()
    {
        auto f = std::make_unique<Form>(*m_dm);
        f->pastaTribunal = pastaTribunal();
        f->pastaDados = [this] { return m_dados.path(); };
        f->FormShow();
        return f;
    }
    // Writes a file holding only a PDF header into the data folder and returns its path for the
    // attach calls. Each call rewrites the same origem.pdf.
    QString pdf()
    {
        const QString caminho = m_dados.filePath(QStringLiteral("origem.pdf"));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4");
        return caminho;
    }
};

// Sample policy row, mapping field name to the text typed into the form. TIPODOC is given as combo
// text, but only its leading code is stored, as the first test checks.
const registrostest::Amostra kPolitica = {
    {QStringLiteral("NUMDOC"), QStringLiteral("7")},
    {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
    {QStringLiteral("MES"), QStringLiteral("04")},
    {QStringLiteral("ANO"), QStringLiteral("2019")},
    {QStringLiteral("TIPODOC"), QStringLiteral("2 - Revisão da Política Anual")},
    {QStringLiteral("DATADOC"), QStringLiteral("10/04/2019")},
    {QStringLiteral("NOMEARQ"), QStringLiteral("PAINV_201904_00007.PDF")},
};

// Sample evaluation row. PERREF must be one of the items offered for the chosen TIPOPER, here the
// semester list.
const registrostest::Amostra kAvaliacao = {
    {QStringLiteral("NUMDOC"), QStringLiteral("7")},
    {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
    {QStringLiteral("MES"), QStringLiteral("06")},
    {QStringLiteral("ANO"), QStringLiteral("2019")},
    {QStringLiteral("TIPOPER"), QStringLiteral("2 - Semestral")},
    {QStringLiteral("NOMEARQ"), QStringLiteral("RAINV_201906_00007.PDF")},
    {QStringLiteral("PERREF"), QStringLiteral("2 - Semestre")},
};

// Sample reserve row. NUMATA is already in the zero-padded form that saidaAta produces from
// "5/2019", and NOMEARQ is built from ANORESERVA and MES rather than ANO.
const registrostest::Amostra kReserva = {
    {QStringLiteral("NUMATA"), QStringLiteral("00000000005/2019")},
    {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
    {QStringLiteral("MES"), QStringLiteral("06")},
    {QStringLiteral("ANO"), QStringLiteral("2019")},
    {QStringLiteral("ANORESERVA"), QStringLiteral("2018")},
    {QStringLiteral("VALORRESERVA"), QStringLiteral("1500,50")},
    {QStringLiteral("NUMDOC"), QStringLiteral("7")},
    {QStringLiteral("NOMEARQ"), QStringLiteral("RESC_201806_00007.PDF")},
};

TEST_F(Documentos, PolicyPassesTheHarnessAndStoresTheTypeCode)
{
    auto f = abrir<TFrmRPPSPol>();
    registrostest::rodarHarness(*f, kPolitica);
    // Messages shown while confirmar runs are recorded here and joined into the failure text if
    // the save is refused.
    port::RecordingMessageService msgs;
    f->incluir();
    registrostest::preencher(*f, kPolitica);
    ASSERT_TRUE(f->confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPODOC FROM VUVAD_RPPS_POL")), QStringLiteral("2"));
}

TEST_F(Documentos, EvaluationPassesTheHarness)
{
    auto f = abrir<TFrmRPPSAval>();
    registrostest::rodarHarness(*f, kAvaliacao);
}

TEST_F(Documentos, ReservesPassTheHarness)
{
    auto f = abrir<TFrmRPPSReserva>();
    registrostest::rodarHarness(*f, kReserva);
}

// Quarterly offers four reference items and semiannual two. After saving type 1 with reference 3,
// switching an edited row to semiannual blanks PERREF, so the save throws and the stored row is
// unchanged.
TEST_F(Documentos, PeriodTypeRebuildsAndClearsTheReference)
{
    port::RecordingMessageService msgs;
    auto f = abrir<TFrmRPPSAval>();
    f->incluir();
    registrostest::preencher(*f, kAvaliacao);
    f->setTexto(QStringLiteral("TIPOPER"), QStringLiteral("1 - Trimestral"));
    auto* periodo = qobject_cast<QComboBox*>(f->campo(QStringLiteral("PERREF")));
    EXPECT_EQ(periodo->count(), 4);
    f->setTexto(QStringLiteral("PERREF"), QStringLiteral("3 - Trimestre"));
    ASSERT_TRUE(f->confirmar()) << msgs.texts().join(u'|').toStdString();
    // TIPOPER || PERREF concatenates the two stored codes, so "13" means type 1 and reference 3.
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPOPER || PERREF FROM VUVAD_RPPS_AVAL")), QStringLiteral("13"));
    // Reloads the saved row to prove that the stored reference code maps back to its combo text.
    ASSERT_TRUE(registrostest::acharLinha(*f, kAvaliacao));
    EXPECT_EQ(f->texto(QStringLiteral("PERREF")), QStringLiteral("3 - Trimestre"));
    f->alterar();
    f->setTexto(QStringLiteral("TIPOPER"), QStringLiteral("2 - Semestral"));
    // The pointer taken before the save still reads the new list, so the same combo widget is
    // refilled rather than replaced.
    EXPECT_EQ(periodo->count(), 2);
    EXPECT_EQ(periodo->itemText(1), QStringLiteral("2 - Semestre"));
    EXPECT_TRUE(f->texto(QStringLiteral("PERREF")).isEmpty());
    // The reference is required again: the post is refused (the application's handler reports
    // the column) and nothing reaches the table.
    EXPECT_ANY_THROW(f->confirmar());
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPOPER || PERREF FROM VUVAD_RPPS_AVAL")), QStringLiteral("13"));
}

// Both type combos end with an empty third item. Picking it makes the save throw and leaves the
// table empty, while picking the first item stores "1" and reloads as that item's text.
TEST_F(Documentos, TheTypeListsEndWithAnEmptyItemThatTheSaveRefuses)
{
    // One case per register: how to open it, its table, its type column, its sample and the exact
    // combo items expected.
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<FrmRegistro>()> abrir;
        const char* tabela;
        const char* coluna;
        const registrostest::Amostra* amostra;
        QStringList itens;
    };
    const Caso casos[] = {
        {"policy",
         [this] { return std::unique_ptr<FrmRegistro>(abrir<TFrmRPPSPol>()); },
         "VUVAD_RPPS_POL",
         "TIPODOC",
         &kPolitica,
         {QStringLiteral("1 - Política Anual"), QStringLiteral("2 - Revisão da Política Anual"), QString()}},
        {"evaluation",
         [this] { return std::unique_ptr<FrmRegistro>(abrir<TFrmRPPSAval>()); },
         "VUVAD_RPPS_AVAL",
         "TIPOPER",
         &kAvaliacao,
         {QStringLiteral("1 - Trimestral"), QStringLiteral("2 - Semestral"), QString()}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString coluna = QString::fromLatin1(c.coluna);
        // Empties the table so the count and single-value queries below see only this case's rows.
        executarSql(QStringLiteral("DELETE FROM %1").arg(tabela));
        port::RecordingMessageService msgs;
        std::unique_ptr<FrmRegistro> f = c.abrir();
        auto* tipo = qobject_cast<QComboBox*>(f->campo(coluna));
        ASSERT_NE(tipo, nullptr);
        QStringList itens;
        for (int i = 0; i < tipo->count(); ++i)
            itens << tipo->itemText(i);
        EXPECT_EQ(itens, c.itens);

        // The empty item stores nothing: the save refuses the row without its type.
        f->incluir();
        registrostest::preencher(*f, *c.amostra);
        tipo->setCurrentIndex(2);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
        // the form's handler as a user pick would.
        emit tipo->activated(2);
        EXPECT_ANY_THROW(f->confirmar());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)), QStringLiteral("0"));

        // The first item stores its code, and the row shown again shows it.
        f->cds().cancel();
        f->cds().cancelUpdates();
        f->FormShow();
        f->incluir();
        registrostest::preencher(*f, *c.amostra);
        tipo->setCurrentIndex(0);
        emit tipo->activated(0);
        // The evaluation needs a reference valid for the quarterly type picked at index 0.
        if (c.amostra == &kAvaliacao)
            f->setTexto(QStringLiteral("PERREF"), QStringLiteral("4 - Trimestre"));
        ASSERT_TRUE(f->confirmar()) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM %2").arg(coluna, tabela)), QStringLiteral("1"));
        ASSERT_TRUE(registrostest::acharLinha(*f, *c.amostra));
        EXPECT_EQ(f->texto(coluna), c.itens.front());
    }
}

// Each register names the attached PDF from its own fields. The policy uses DATADOC's year and
// month plus NUMDOC padded to five digits, the evaluation uses ANO and MES, and the reserve uses
// ANORESERVA and MES.
TEST_F(Documentos, AttachNamesOfTheThreeRegisters)
{
    port::RecordingMessageService msgs;
    auto pol = abrir<TFrmRPPSPol>();
    pol->incluir();
    pol->setTexto(QStringLiteral("NUMDOC"), QStringLiteral("7"));
    pol->setTexto(QStringLiteral("DATADOC"), QStringLiteral("10/04/2019"));
    ASSERT_TRUE(pol->anexarArquivo(pdf()));
    EXPECT_EQ(pol->texto(QStringLiteral("NOMEARQ")), QStringLiteral("PAINV_201904_00007.PDF"));

    auto aval = abrir<TFrmRPPSAval>();
    aval->incluir();
    aval->setTexto(QStringLiteral("NUMDOC"), QStringLiteral("7"));
    aval->setTexto(QStringLiteral("MES"), QStringLiteral("06"));
    // Without ANO the evaluation refuses the attach, shows exactly one message and moves focus to
    // ANO.
    EXPECT_FALSE(aval->anexarArquivo(pdf()));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Necessário informar o Ano primeiramente.")});
    EXPECT_EQ(aval->campoFocado(), QStringLiteral("ANO"));
    aval->setTexto(QStringLiteral("ANO"), QStringLiteral("2019"));
    ASSERT_TRUE(aval->anexarArquivo(pdf()));
    EXPECT_EQ(aval->texto(QStringLiteral("NOMEARQ")), QStringLiteral("RAINV_201906_00007.PDF"));

    auto res = abrir<TFrmRPPSReserva>();
    res->incluir();
    res->setTexto(QStringLiteral("NUMDOC"), QStringLiteral("7"));
    res->setTexto(QStringLiteral("MES"), QStringLiteral("06"));
    res->setTexto(QStringLiteral("ANORESERVA"), QStringLiteral("2018"));
    ASSERT_TRUE(res->anexarArquivo(pdf()));
    EXPECT_EQ(res->texto(QStringLiteral("NOMEARQ")), QStringLiteral("RESC_201806_00007.PDF"));
    // The attach leaves a file under the new name in the notes folder, not only in the field.
    EXPECT_TRUE(QFile::exists(pastaNotas() + QStringLiteral("RESC_201806_00007.PDF")));

    // The minutes number filled with zeros on leaving.
    res->setTexto(QStringLiteral("NUMATA"), QStringLiteral("5/2019"));
    // saidaAta is run as the exit of NUMATA: "5/2019" becomes an eleven-digit number, then the
    // slash and year.
    res->saidaAta();
    EXPECT_EQ(res->texto(QStringLiteral("NUMATA")), QStringLiteral("00000000005/2019"));
}

// Uses real key events on a shown, active window, because focus only moves among visible widgets.
TEST_F(Documentos, ReservesMoveOnByTheirKeysAndTakeDigitsInTheMinutes)
{
    auto res = abrir<TFrmRPPSReserva>();
    res->show();
    res->activateWindow();
    res->incluir();
    QCoreApplication::processEvents();
    // Sends a bare key press to whichever widget holds focus, as the keyboard would.
    auto tecla = [](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    // Returns the column whose widget holds focus, also matching when focus sits in a child of it.
    // Returns empty when none of the four has focus.
    auto focado = [&] {
        for (const char* c : {"ENTIDADE", "MES", "ANO", "NUMATA"})
            if (QWidget* w = res->campo(QString::fromLatin1(c));
                w && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())))
                return QString::fromLatin1(c);
        return QString();
    };
    struct Passo {
        const char* de;
        int tecla;
        const char* para;
    };
    // Down on ENTIDADE and Up on MES leave focus in place, and Return moves forward. From ANO,
    // Down goes to NUMATA, and Up from NUMATA returns to ANO.
    const Passo passos[] = {
        {"ENTIDADE", Qt::Key_Down, "ENTIDADE"},
        {"ENTIDADE", Qt::Key_Return, "MES"},
        {"MES", Qt::Key_Up, "MES"},
        {"MES", Qt::Key_Return, "ANO"},
        {"ANO", Qt::Key_Down, "NUMATA"},
        {"NUMATA", Qt::Key_Up, "ANO"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(testing::Message() << p.de << " " << p.tecla);
        res->campo(QString::fromLatin1(p.de))->setFocus();
        QCoreApplication::processEvents();
        tecla(p.tecla);
        EXPECT_EQ(focado(), QString::fromLatin1(p.para));
    }

    // The minutes number takes digits and the slash of its year, nothing else.
    struct Caso {
        const char* digitado;
        const char* texto;
    };
    // Letters and extra characters are dropped. "5a/2019x" keeps "5/2019", a twelve-digit number
    // is cut to eleven digits, a five-digit year is cut to four, and "ab-" leaves nothing.
    const Caso casos[] = {{"5a/2019x", "5/2019"}, {"123456789012/20199", "12345678901/2019"}, {"ab-", ""}};
    auto* ata = qobject_cast<QLineEdit*>(res->campo(QStringLiteral("NUMATA")));
    for (const Caso& c : casos) {
        ata->clear();
        QTest::keyClicks(ata, QString::fromLatin1(c.digitado));
        EXPECT_EQ(ata->text(), QString::fromLatin1(c.texto));
    }
    res->fechar();
}

} // namespace
