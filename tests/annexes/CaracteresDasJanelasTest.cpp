// What the windows outside the register frame store of a text typed with characters that
// Windows-1252 lacks: a WIN1252 database refuses it, naming the field and the character; one
// that another program made in UTF8 stores it exactly, and so does the signatories' file of
// that city. A tab in a one-line field is refused always.
// Each case on a fresh copy of the database, typed and confirmed as the clerk does, then the
// stored row or file read back.

#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "annexes/UDefineAssina.h"
#include "core/BaseDados.h"
#include "core/UEntidade.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"
#include "support/PrintQt.h"

namespace {

// Keys typed as the keyboard sends them, each character with its text (a character outside the
// 16-bit range as one key).
void digitar(QLineEdit* campo, const QString& texto)
{
    QTest::mouseClick(campo, Qt::LeftButton);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    // A tab no key puts into a one-line field: the text comes whole, by a road no rule knows.
    if (texto.contains(u'\t')) {
        campo->setText(texto);
        return;
    }
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QString tecla = texto.mid(i, n);
        i += n - 1;
        QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, tecla);
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, tecla);
        QApplication::sendEvent(campo, &aperta);
        QApplication::sendEvent(campo, &solta);
    }
}

// An installation over a copy of a fixture database: KORV.INI in <tmp>/prog/, the database in
// <tmp>/ARQ2019/, and its main data module.
struct Instalacao {
    explicit Instalacao(const testsupport::FixtureDb& banco)
    {
        const QString dados = dir.filePath(QStringLiteral("ARQ2019")) + u'/';
        QDir().mkpath(dados);
        QDir().mkpath(dir.filePath(QStringLiteral("prog")));
        QFile::copy(banco.path(), dados + QStringLiteral("KORV2019.FDB"));
        ambiente.pastaPrograma = dir.filePath(QStringLiteral("prog")) + u'/';
        QFile ini(ambiente.pastaPrograma + QStringLiteral("KORV.INI"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write((QStringLiteral("[KORV]\r\nAno=2019\r\nCaminho_Base_Dados=") + dir.path() +
                       QStringLiteral("/\r\nDLL=gds32.dll\r\n"))
                          .toLatin1());
        ini.close();
        dm = std::make_unique<core::TDM>(ambiente);
    }

    QTemporaryDir dir;
    core::Ambiente ambiente;
    std::unique_ptr<core::TDM> dm;
};

// What the store of a window holds: the treasurer's RG in the entity's row, the signatures file.
QByteArray rgGravado(Instalacao& i)
{
    db::Transaction t(i.dm->Conexao(), db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT CAST(RG_TESOU AS VARCHAR(60) CHARACTER SET OCTETS) FROM TABEMPRESA "
                                  "WHERE EMPRESA = 1"));
    q.execute();
    return q.next() ? q.value(0).toBytes() : QByteArray("<sem linha>");
}

QByteArray assinaturasGravadas(Instalacao& i)
{
    const QString arquivo = i.dm->arquivoAssinaturas();
    if (!QFile::exists(arquivo))
        return "<sem arquivo>";
    const data::ClientDataSet lido = data::loadPacket(arquivo);
    for (int r = 0; r < lido.recordCount(); ++r)
        if (lido.recordAt(r).value(QStringLiteral("COD_EMPRESA")).toString() == u"1")
            return lido.recordAt(r).value(QStringLiteral("NOME_CENTRO")).toString().toUtf8();
    return "<sem linha>";
}

// The entities window: the treasurer's RG, on its tab, through Alterar and Confirmar. Answers
// what the store held before Confirmar.
QByteArray confirmarEntidade(Instalacao& i, const QString& texto)
{
    core::TFrmEntidade f(*i.dm);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.findChild<QPushButton*>(QStringLiteral("btnAlterar"))->click();
    f.findChild<QTabWidget*>(QStringLiteral("pgcEntidade"))
        ->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("tabTesoureiro")));
    digitar(f.findChild<QLineEdit*>(QStringLiteral("edtRG_TESOU")), texto);
    const QByteArray antes = rgGravado(i);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("btnConfirmar")), Qt::LeftButton);
    return antes;
}

// The signatories window: the centre's name, kept in the signatures file.
QByteArray confirmarAssinaturas(Instalacao& i, const QString& texto)
{
    annexes::TFDefineAssina f(*i.dm);
    f.VarCodEMP = QStringLiteral("1");
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.preparar();
    digitar(f.bloco(QStringLiteral("CEN")).nome, texto);
    const QByteArray antes = assinaturasGravadas(i);
    f.BtnConfirmaClick();
    return antes;
}

struct Janela {
    QByteArray (*confirmar)(Instalacao&, const QString&);
    QByteArray (*guardado)(Instalacao&);
    const char* gravado; // what a good save tells, or nothing
};
constexpr Janela kEntidade{confirmarEntidade, rgGravado, nullptr};
constexpr Janela kAssinaturas{confirmarAssinaturas, assinaturasGravadas, "Salvo com Sucesso!"};

class CaracteresDasJanelas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_win1252 = new testsupport::FixtureDb();
        s_utf8 = new testsupport::FixtureDb({}, std::nullopt, QStringLiteral("UTF8"));
    }
    static void TearDownTestSuite()
    {
        delete s_win1252;
        delete s_utf8;
        s_win1252 = s_utf8 = nullptr;
    }

    inline static testsupport::FixtureDb* s_win1252 = nullptr;
    inline static testsupport::FixtureDb* s_utf8 = nullptr;
};

const QString kFim =
    QStringLiteral(", que o banco de dados não aceita!!\rApague-o ou troque-o e confirme novamente.");

TEST_F(CaracteresDasJanelas,
       ATextTheCodePageLacksIsRefusedWhereItsStoreCannotHoldItAndStoredExactlyWhereItCan)
{
    // "KAYAő😀<U+200B>": a letter, a character outside the 16-bit range, one that does not show.
    const QString fora = QStringLiteral("KAYA\u0151\U0001F600\u200B");
    struct Caso {
        const char* nome;
        Janela janela;
        bool utf8;
        QString texto;
        QString recusa; // empty: stored as typed
    };
    const Caso casos[] = {
        {"entities, WIN1252", kEntidade, false, fora,
         QStringLiteral("O Campo \"RG\" contém o caractere \"\u0151\" (U+0151) na posição 5") + kFim},
        {"entities, UTF8", kEntidade, true, fora, {}},
        {"entities, UTF8, a tab", kEntidade, true, QStringLiteral("KAYA\tX"),
         QStringLiteral(
             "O Campo \"RG\" contém o caractere U+0009 (tabulação) na posição 5, que um campo de uma "
             "linha não aceita!!\rApague-o ou troque-o e confirme novamente.")},
        {"signatories, WIN1252", kAssinaturas, false, QStringLiteral("ANA \u0150"),
         QStringLiteral(
             "O Campo \"Nome da Assinatura do Centro\" contém o caractere \"\u0150\" (U+0150) na posição 5") +
             kFim},
        {"signatories, UTF8", kAssinaturas, true, QStringLiteral("ANA \u0150"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao instalacao(c.utf8 ? *s_utf8 : *s_win1252);
        ASSERT_EQ(instalacao.dm->Conexao().unicodeTexts(), c.utf8);
        port::RecordingMessageService mensagens;
        const QByteArray antes = c.janela.confirmar(instalacao, c.texto);
        if (c.recusa.isEmpty()) {
            const QStringList gravado =
                c.janela.gravado ? QStringList{QString::fromUtf8(c.janela.gravado)} : QStringList{};
            EXPECT_EQ(mensagens.texts(), gravado);
            EXPECT_EQ(c.janela.guardado(instalacao), c.texto.toUtf8());
        } else {
            EXPECT_EQ(mensagens.texts(), QStringList{c.recusa});
            EXPECT_EQ(c.janela.guardado(instalacao), antes);
        }
    }
}

} // namespace
