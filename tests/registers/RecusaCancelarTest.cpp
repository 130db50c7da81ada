// A save the database refuses, then what the clerk does next, in every register window of the
// "Lançamento Manual" tree: Cancelar shows what the database holds and a later save of another
// row writes that row alone; or the clerk corrects the refused row and confirms, and it is saved
// once. The refusal comes from the database as an office meets it: another program changed the
// row, and the accounting product's lock of entries refuses every change of the table.

#include <gtest/gtest.h>

#include "JanelasDoPrograma.h"

using namespace registers;
using namespace registrostest;

namespace {

class RecusaCancelar : public JanelasDoPrograma {
protected:
    // Row one typed over, changed meanwhile by another program and refused, then Cancelar; row
    // two saved alone; a refused row corrected and saved once.
    void alterarRecusado(Janela& j)
    {
        FrmRegistro& f = j.f;
        QPushButton* alterar = f.botao(QStringLiteral("Alterar"));
        const QStringList antes = linhas(j.tabela);
        ASSERT_EQ(antes.size(), 2);
        ASSERT_TRUE(escolherLinha(f, j.campo, QStringLiteral("1")));
        alterar->click();
        ASSERT_TRUE(f.emEdicao());
        ASSERT_TRUE(f.campo(j.campo)->isEnabled());
        digitar(f, j.campo, j.t[1]);
        m_outro->executar(
            QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = '1'").arg(j.tabela, j.campo, literal(j.t[0])));
        recusado(j);

        // Cancelar: the row as the database holds it, nothing left to save.
        cancelar(f, j.janela)->click();
        EXPECT_FALSE(f.emEdicao());
        EXPECT_EQ(f.codigo(j.campo), j.t[0]);
        EXPECT_EQ(f.cds().changeCount(), 0);

        // The other program puts the row back and lifts the lock; row two is saved alone.
        m_outro->travar(j.tabela, false);
        m_outro->executar(
            QStringLiteral("UPDATE %1 SET %2 = '1' WHERE %2 = %3").arg(j.tabela, j.campo, literal(j.t[0])));
        ASSERT_TRUE(escolherLinha(f, j.campo, QStringLiteral("2")));
        alterar->click();
        ASSERT_TRUE(f.emEdicao());
        digitar(f, j.campo, j.t[2]);
        confirmarGravado(j);
        EXPECT_EQ(linhas(j.tabela), trocado(antes, j.campo, QStringLiteral("2"), j.g[2]));

        // A refused row corrected and confirmed again: saved once.
        const QStringList depois = linhas(j.tabela);
        ASSERT_TRUE(escolherLinha(f, j.campo, j.g[2]));
        alterar->click();
        digitar(f, j.campo, j.t[1]);
        recusadoECorrigido(j, j.t[3]);
        EXPECT_EQ(linhas(j.tabela), trocado(depois, j.campo, j.g[2], j.g[3]));
    }

    // A window whose rows are entered only: a new row refused, Cancelar, another one saved alone,
    // and a refused one corrected and saved once.
    void incluirRecusado(Janela& j)
    {
        auto novaLinha = [&](const QString& texto) {
            j.f.botao(QStringLiteral("Incluir"))->click();
            ASSERT_TRUE(j.f.emEdicao());
            for (const auto& [coluna, valor] : j.c.incluir)
                digitar(j.f, coluna, valor);
            digitar(j.f, j.campo, texto);
        };
        // The one row `depois` has that `antes` lacks holds what was typed.
        auto umaNova = [&](QStringList depois, const QStringList& antes, const QString& gravado) {
            for (const QString& l : antes)
                depois.removeOne(l);
            ASSERT_EQ(depois.size(), 1);
            EXPECT_TRUE(depois.front().split(u'|').contains(j.campo + u'=' + gravado))
                << depois.front().toStdString();
        };

        const QStringList antes = linhas(j.tabela);
        novaLinha(j.t[1]);
        recusado(j);
        cancelar(j.f, j.janela)->click();
        EXPECT_FALSE(j.f.emEdicao());
        EXPECT_EQ(j.f.cds().changeCount(), 0);
        EXPECT_EQ(j.f.cds().recordCount(), 2);

        // Another new row: saved alone.
        m_outro->travar(j.tabela, false);
        novaLinha(j.t[2]);
        confirmarGravado(j);
        const QStringList depois = linhas(j.tabela);
        umaNova(depois, antes, j.g[2]);

        // A refused new row corrected and confirmed again: saved once.
        novaLinha(j.t[1]);
        recusadoECorrigido(j, j.t[3]);
        umaNova(linhas(j.tabela), depois, j.g[3]);
    }
};

TEST_F(RecusaCancelar, EveryRegisterShowsWhatTheDatabaseHoldsAfterCancelAndSavesTheNextRowAlone)
{
    emCadaJanela([](const Caso& c) { return c.fora != nullptr; },
                 [this](Janela& j) {
                     m_outro->executar(QStringLiteral("DELETE FROM ") + j.tabela);
                     m_outro->duasLinhas(j.tabela, j.c.valores);
                     j.f.FormShow();
                     if (j.c.incluir.empty())
                         alterarRecusado(j);
                     else
                         incluirRecusado(j);
                 });
}

} // namespace
