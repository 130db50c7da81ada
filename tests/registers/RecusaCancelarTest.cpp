// A save the database refuses, then what the clerk does next, in every register window of the
// "Lançamento Manual" tree: Cancelar shows what the database holds and a later save of another
// row writes that row alone; or the clerk corrects the refused row and confirms, and it is saved
// once. The refusal comes from the database as an office meets it: another program changed the
// row, and the accounting product's lock of entries refuses every change of the table.

#include <gtest/gtest.h>

#include <QSet>

#include "JanelasDoPrograma.h"
#include "port/MessageService.h"
#include "registers/ListaManual.h"

using namespace registers;
using namespace registrostest;

namespace {

class RecusaCancelar : public JanelasDoPrograma {};

TEST_F(RecusaCancelar, EveryRegisterShowsWhatTheDatabaseHoldsAfterCancelAndSavesTheNextRowAlone)
{
    OutroPrograma outro(m_instalacao->banco());
    port::RecordingMessageService msgs;
    const auto registros = registrosDoPrograma(*m_dm, [this] { return pastaTribunal(); });
    int vistos = 0;
    int fora = 0;
    QSet<QString> feitos;
    for (auto abrir = registros.begin(); abrir != registros.end(); ++abrir) {
        const QString codigo = abrir->first;
        const Caso c = casoDe(codigo);
        SCOPED_TRACE(codigo.toStdString());
        if (c.fora) {
            ++fora;
            continue;
        }
        for (const QString& sql : c.antes)
            if (!feitos.contains(sql)) {
                outro.executar(sql);
                feitos << sql;
            }
        // What another program puts into the field, then what the clerk types in turn.
        const QStringList t = digitadosDe(c);
        const QStringList g = gravadosDe(c);
        const bool abriu = comJanela(
            [&] { abrir->second(nullptr); },
            [&](QDialog& janela) {
                FrmRegistro* f = secaoDe(janela);
                ASSERT_TRUE(f) << "no register section";
                f->escolherEntidade = [] { return std::optional<QString>(); };
                f->escolherConsulta = [](const Consulta&) { return std::optional<QString>(); };
                const QString tabela = f->cds().tableName();
                ASSERT_FALSE(tabela.isEmpty());
                outro.executar(QStringLiteral("DELETE FROM ") + tabela);
                outro.duasLinhas(tabela, c.valores);
                f->FormShow();
                const QString campo = c.campo.isEmpty() ? campoDeTexto(*f) : c.campo;
                ASSERT_FALSE(campo.isEmpty()) << "no field to type into";
                SCOPED_TRACE(tabela.toStdString() + "." + campo.toStdString());
                const Mensagens m = f->descritor().mensagens ? *f->descritor().mensagens
                                                             : Mensagens::daFamilia(f->descritor().familia);
                QPushButton* alterar = f->botao(QStringLiteral("Alterar"));

                // Row one: typed over, changed meanwhile by another program, refused.
                const QStringList antes = linhas(tabela);
                ASSERT_EQ(antes.size(), 2);
                ASSERT_TRUE(escolherLinha(*f, campo, QStringLiteral("1")));
                alterar->click();
                ASSERT_TRUE(f->emEdicao());
                ASSERT_TRUE(f->campo(campo)->isEnabled());
                digitar(*f, campo, t[1]);
                outro.executar(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = '1'").arg(tabela, campo, literal(t[0])));
                outro.travar(tabela, true);
                msgs.clear();
                f->BtnConfirma()->click();
                EXPECT_TRUE(f->emEdicao());
                ASSERT_FALSE(msgs.texts().isEmpty());
                const QStringList recusa = msgs.texts();
                EXPECT_TRUE(std::any_of(recusa.begin(), recusa.end(), [&](const QString& t) {
                    return t.startsWith(m.erroGravar);
                })) << recusa.join(u'|').toStdString();

                // Cancelar: the row as the database holds it, nothing left to save.
                cancelar(*f, janela)->click();
                EXPECT_FALSE(f->emEdicao());
                EXPECT_EQ(f->codigo(campo), t[0]);
                EXPECT_EQ(f->cds().changeCount(), 0);

                // The other program puts the row back and lifts the lock; row two is saved alone.
                outro.travar(tabela, false);
                outro.executar(QStringLiteral("UPDATE %1 SET %2 = '1' WHERE %2 = %3").arg(tabela, campo, literal(t[0])));
                ASSERT_TRUE(escolherLinha(*f, campo, QStringLiteral("2")));
                alterar->click();
                ASSERT_TRUE(f->emEdicao());
                digitar(*f, campo, t[2]);
                msgs.clear();
                f->BtnConfirma()->click();
                EXPECT_FALSE(f->emEdicao()) << msgs.texts().join(u'|').toStdString();
                EXPECT_EQ(linhas(tabela), trocado(antes, campo, QStringLiteral("2"), g[2]));

                // A refused row corrected and confirmed again: saved once.
                const QStringList depois = linhas(tabela);
                ASSERT_TRUE(escolherLinha(*f, campo, g[2]));
                alterar->click();
                digitar(*f, campo, t[1]);
                outro.travar(tabela, true);
                msgs.clear();
                f->BtnConfirma()->click();
                EXPECT_TRUE(f->emEdicao());
                EXPECT_EQ(linhas(tabela), depois);
                outro.travar(tabela, false);
                digitar(*f, campo, t[3]);
                msgs.clear();
                f->BtnConfirma()->click();
                EXPECT_FALSE(f->emEdicao()) << msgs.texts().join(u'|').toStdString();
                EXPECT_EQ(linhas(tabela), trocado(depois, campo, g[2], g[3]));
                ++vistos;
            });
        EXPECT_TRUE(abriu);
    }
    EXPECT_EQ(vistos + fora, int(registros.size()));
    EXPECT_EQ(fora, int(std::count_if(casosDasJanelas().begin(), casosDasJanelas().end(),
                                      [](const Caso& k) { return k.fora != nullptr; })));
}

} // namespace
