#pragma once

// The run every register descriptor goes through: Incluir and Confirmar with one good value per
// field (every field round-trips to its column), the required checks in order (each reported
// alone, focus on its field), the entity lookup fed a quote, Alterar and Confirmar, and
// Excluir with its question (No keeps the row, Yes removes it). A register that only alters
// rows kept by another program (no Incluir, no Excluir) runs rodarHarnessAlterar instead: the
// same checks and lookups from Alterar on an existing row, every field round-tripping, and
// Fechar giving back the row as saved.

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QString>

#include "core/BaseDados.h"
#include "port/MessageService.h"
#include "registers/FrmRegistro.h"
#include "registers/FrmRequisicaoEmpenho.h"

namespace registrostest {

// Good values, as typed, per column; the first one must single out the row.
using Amostra = std::vector<std::pair<QString, QString>>;

inline void preencher(registers::FrmRegistro& f, const Amostra& a)
{
    for (const auto& [coluna, texto] : a)
        f.setTexto(coluna, texto);
}

// The window on the screen and active, as the clerk has it.
// The requisition chosen in the requisition-link window's list by a double click.
inline void escolherRequisicao(registers::FrmRequisicaoEmpenho& f, const QString& requisicao)
{
    for (int i = 0; i < f.CdsRequi().recordCount(); ++i)
        if (f.CdsRequi().recordAt(i).value(QStringLiteral("REQUI")).toString() == requisicao) {
            f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(i, 0));
            f.DBGrid1DblClick();
            return;
        }
    ADD_FAILURE() << "no requisition " << requisicao.toStdString();
}

inline void mostrarAtiva(QWidget& janela)
{
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QApplication::setActiveWindow(&janela);
}

// What the clerk types into a cell of a grid: its editor opened, its text selected (Ctrl+A), then
// Delete (`texto` empty) or the keys; a character no key of the keyboard gives ("ş") comes as an
// input method gives it. Enter leaves the cell, unless `enter` is false.
inline void digitarNaGrade(QTableView& grade, const QModelIndex& celula, const QString& texto,
                           bool enter = true)
{
    grade.setCurrentIndex(celula);
    grade.edit(celula);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (texto.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    for (const QChar c : texto) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(editor, c.toLatin1());
        } else {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &tecla);
        }
    }
    if (enter) {
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the grid takes the cell's text after Enter
    }
}

// Keys typed one by one into a field the clerk clicked, over what it held.
inline void redigitar(QWidget* campo, const QString& texto)
{
    QTest::mouseClick(campo, Qt::LeftButton);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, texto);
}

inline bool acharLinha(registers::FrmRegistro& f, const Amostra& a)
{
    f.FormShow();
    for (f.cds().first(); !f.cds().eof(); f.cds().next()) {
        f.carregarCampos();
        if (f.texto(a.front().first) == a.front().second)
            return true;
    }
    return false;
}

// Every field of the sample shows its value (an empty one is not compared).
inline void conferirCampos(registers::FrmRegistro& f, const Amostra& a)
{
    for (const auto& [coluna, texto] : a) {
        if (!texto.isEmpty()) {
            EXPECT_EQ(f.texto(coluna), texto) << coluna.toStdString();
        }
    }
}

// In the edit look: the sample typed and confirmed, a good save with the family's message.
inline void salvarAmostra(registers::FrmRegistro& f, const Amostra& a, port::RecordingMessageService& msgs)
{
    using namespace registers;
    const Mensagens m =
        f.descritor().mensagens ? *f.descritor().mensagens : Mensagens::daFamilia(f.descritor().familia);
    msgs.clear();
    preencher(f, a);
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    if (f.descritor().familia == Familia::A) {
        EXPECT_EQ(msgs.texts(), QStringList{m.gravado});
    }
    EXPECT_FALSE(f.emEdicao());
}

// The required checks in order and every lookup fed a quote, each from the edit look that
// `entrar` opens (Incluir, or Alterar on a row); the rows stay as they were.
inline void conferirChecagensEConsultas(registers::FrmRegistro& f, const Amostra& a,
                                        const std::function<void()>& entrar,
                                        port::RecordingMessageService& msgs)
{
    using namespace registers;
    const int antes = f.cds().recordCount();

    // Required checks in order: with this field and every later one empty, only this one speaks.
    const auto& checagens = f.descritor().checagens;
    for (size_t i = 0; i < checagens.size(); ++i) {
        if (checagens[i].regra == Checagem::Regra::Funcao ||
            checagens[i].regra == Checagem::Regra::Verificacao)
            continue;
        SCOPED_TRACE(checagens[i].mensagem.toStdString());
        entrar();
        preencher(f, a);
        for (size_t j = i; j < checagens.size(); ++j)
            if (!checagens[j].campo.isEmpty())
                f.setTexto(checagens[j].campo, {});
        msgs.clear();
        EXPECT_FALSE(f.confirmar());
        ASSERT_EQ(msgs.texts(), QStringList{checagens[i].mensagem});
        EXPECT_EQ(f.campoFocado().toUpper(),
                  (checagens[i].foco.isEmpty() ? checagens[i].campo : checagens[i].foco).toUpper());
        f.fechar();
        EXPECT_FALSE(f.emEdicao());
    }
    EXPECT_EQ(f.cds().recordCount(), antes);

    // The entity lookup fed a quote: no query error, the picker opens, cancelling keeps the text.
    if (!f.descritor().campoEntidade.isEmpty()) {
        int chamadas = 0;
        auto anterior = f.escolherEntidade;
        f.escolherEntidade = [&chamadas]() -> std::optional<QString> {
            ++chamadas;
            return std::nullopt;
        };
        entrar();
        f.setTexto(f.descritor().campoEntidade, QStringLiteral("1'"));
        EXPECT_NO_THROW(f.saidaEntidade());
        EXPECT_EQ(chamadas, 1);
        EXPECT_EQ(f.texto(f.descritor().campoEntidade), QStringLiteral("1'"));
        f.fechar();
        f.escolherEntidade = anterior;
    }

    // Every other lookup fed a quote: "not found", its picker opens, cancelling keeps the text.
    for (const Consulta& c : f.descritor().consultas) {
        SCOPED_TRACE(c.campo.toStdString());
        int chamadas = 0;
        auto anterior = f.escolherConsulta;
        f.escolherConsulta = [&chamadas](const Consulta&) -> std::optional<QString> {
            ++chamadas;
            return std::nullopt;
        };
        entrar();
        f.setTexto(c.campo, QStringLiteral("1'"));
        EXPECT_NO_THROW(f.saidaConsulta(c.campo));
        EXPECT_EQ(chamadas, 1);
        EXPECT_EQ(f.texto(c.campo), QStringLiteral("1'"));
        f.fechar();
        f.escolherConsulta = anterior;
    }
    EXPECT_EQ(f.cds().recordCount(), antes);
}

inline void rodarHarness(registers::FrmRegistro& f, const Amostra& a)
{
    using namespace registers;
    port::RecordingMessageService msgs;
    f.FormShow();
    const int antes = f.cds().recordCount();
    conferirChecagensEConsultas(
        f, a, [&f] { f.incluir(); }, msgs);

    // Incluir: a good save, every field back from its column.
    f.incluir();
    salvarAmostra(f, a, msgs);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(acharLinha(f, a));
    EXPECT_EQ(f.cds().recordCount(), antes + 1);
    conferirCampos(f, a);

    // Alterar and Confirmar without changes.
    msgs.clear();
    f.alterar();
    EXPECT_TRUE(f.emEdicao());
    EXPECT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();

    // Excluir: No keeps the row, Yes removes it.
    ASSERT_TRUE(acharLinha(f, a));
    msgs.clear();
    msgs.queueAnswer(port::MsgButton::No);
    f.excluir();
    ASSERT_FALSE(msgs.messages().isEmpty());
    EXPECT_EQ(msgs.messages().front().text, QStringLiteral("Deseja realmente Excluir o Registro?"));
    EXPECT_EQ(msgs.messages().front().defaultButton, port::MsgButton::No);
    EXPECT_TRUE(acharLinha(f, a));
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_FALSE(acharLinha(f, a));
    EXPECT_EQ(f.cds().recordCount(), antes);
}

// A register that only alters rows: `chave` singles out an existing row (its column and its
// text as shown), `a` gives new good values of the other fields.
inline void rodarHarnessAlterar(registers::FrmRegistro& f, const Amostra& chave, const Amostra& a)
{
    using namespace registers;
    port::RecordingMessageService msgs;
    f.FormShow();
    for (const char* oculto : {"Incluir", "Excluir"}) {
        const QPushButton* b = f.botao(QString::fromLatin1(oculto));
        EXPECT_TRUE(b == nullptr || !b->isVisibleTo(&f)) << oculto;
    }
    const int antes = f.cds().recordCount();
    ASSERT_TRUE(acharLinha(f, chave));
    const QString chaveAntes = f.texto(chave.front().first);
    auto entrar = [&f, &chave] {
        acharLinha(f, chave);
        f.alterar();
    };
    conferirChecagensEConsultas(f, a, entrar, msgs);

    // Alterar: the key field stays as it was, every other field back from its column.
    entrar();
    ASSERT_TRUE(f.emEdicao());
    salvarAmostra(f, a, msgs);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(acharLinha(f, chave));
    EXPECT_EQ(f.texto(chave.front().first), chaveAntes);
    conferirCampos(f, a);

    // Fechar in the edit look: nothing saved, the row shown as saved.
    entrar();
    for (const auto& [coluna, texto] : a)
        f.setTexto(coluna, {});
    msgs.clear();
    f.fechar();
    EXPECT_FALSE(f.emEdicao());
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    ASSERT_TRUE(acharLinha(f, chave));
    conferirCampos(f, a);
    EXPECT_EQ(f.cds().recordCount(), antes);
}

} // namespace registrostest
