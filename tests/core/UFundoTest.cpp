/*
 * Checks FormBackShowModal, which shows a dialog modally over a backdrop taken from a FundosModais
 * and returns a result code. Dialogo closes itself as soon as it is shown, after running an
 * optional callback, so a test can nest further calls from inside a showing dialog. Afterwards
 * every backdrop level must be free again.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "TestApp.h"
#include "core/UFundo.h"
#include "core/uAppException.h"

using namespace core;

namespace {

// A dialog that, once shown, runs `aoMostrar` and then closes with `resultado`.
class Dialogo : public QDialog {
public:
    std::function<void()> aoMostrar;
    int resultado = QDialog::Accepted;
    int vezesMostrado = 0;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++vezesMostrado;
        // Deferred to the event loop, so the callback and done() run after showEvent returns,
        // while the dialog is already showing; `resultado` is the code done() reports.
        QTimer::singleShot(0, this, [this] {
            if (aoMostrar)
                aoMostrar();
            done(resultado);
        });
    }
};

TEST(FormBackShowModal, ConfirmedDialogStaysForTheCaller)
{
    coretest::aplicacao();
    FundosModais fundos;
    auto* d = new Dialogo;
    d->setProperty("Tag", 7);
    QDialog* x = d;
    QPointer<QDialog> vivo(d);
    // An accepted dialog gives 1. The caller's pointer still points at the dialog, and the dialog
    // is not deleted, so the test deletes it itself below.
    EXPECT_EQ(FormBackShowModal(x, fundos), 1);
    EXPECT_EQ(x, d);
    EXPECT_FALSE(vivo.isNull());
    EXPECT_EQ(d->vezesMostrado, 1);
    for (TFrmFundo* f : fundos.niveis)
        EXPECT_EQ(f, nullptr);
    delete d;

    auto* cancelado = new Dialogo;
    cancelado->resultado = QDialog::Rejected;
    x = cancelado;
    EXPECT_EQ(FormBackShowModal(x, fundos), kResultadoCancelado);
    delete cancelado;
}

TEST(FormBackShowModal, FiveLevelsThenZero)
{
    coretest::aplicacao();
    FundosModais fundos;
    std::vector<std::unique_ptr<Dialogo>> dialogos;
    std::vector<QDialog*> variaveis(6, nullptr);
    std::vector<int> resultados(6, -1);
    std::vector<std::array<bool, 5>> emUso(6);
    for (int i = 0; i < 6; ++i) {
        dialogos.push_back(std::make_unique<Dialogo>());
        variaveis[std::size_t(i)] = dialogos.back().get();
    }
    // Each dialog opens the next over a backdrop of its own.
    for (int i = 0; i < 5; ++i) {
        // Capturing by reference is enough here: every callback runs inside the first call below,
        // while these vectors are alive.
        dialogos[std::size_t(i)]->aoMostrar = [&, i] {
            for (int n = 0; n < 5; ++n)
                emUso[std::size_t(i)][std::size_t(n)] = fundos.niveis[std::size_t(n)] != nullptr;
            // Dialog i opens dialog i+1 from within its own show, so the calls nest; by dialog 4
            // all five levels are taken.
            resultados[std::size_t(i + 1)] = FormBackShowModal(variaveis[std::size_t(i + 1)], fundos);
        };
    }
    resultados[0] = FormBackShowModal(variaveis[0], fundos);

    EXPECT_EQ(resultados[0], 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(resultados[std::size_t(i)], 1) << i;
    // The sixth nested call finds no free level, so it returns 0 without ever showing its dialog.
    EXPECT_EQ(resultados[5], 0);
    EXPECT_EQ(dialogos[5]->vezesMostrado, 0);
    EXPECT_EQ(emUso[0], (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_EQ(emUso[4], (std::array<bool, 5>{true, true, true, true, true}));
    for (TFrmFundo* f : fundos.niveis)
        EXPECT_EQ(f, nullptr);
}

} // namespace
