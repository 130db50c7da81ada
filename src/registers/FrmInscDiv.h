#pragma once

// The active-debt registers (tax and non-tax; the twin's differences are data): one window with
// three register sections, the inscriptions on top and their write-offs and executions (details
// on CODINSC) in two tabs below. One section is edited at a time while the other two are
// locked; a good save, a delete or Cancelar reads the three again with the totals.
// The write-off checks are those of BaixaDividaAtiva.h. UI thread only.

#include <QDialog>

#include "port/Decimal.h"
#include "registers/FrmRegistro.h"
#include "registers/ImportarBaixas.h"

class QLabel;
class QTabWidget;

namespace registers {

// The inscription section of the tax (VUVAD_INSCDIVTRIB) or non-tax (VUVAD_INSCDIVNTRIB) register.
DescritorRegistro descritorInscricaoDivida(const Destino& destino);
// The write-off and execution sections: their rows name the current inscription in CODINSC.
DescritorRegistro descritorBaixaDivida(const Destino& destino);
DescritorRegistro descritorExecucaoDivida(const Destino& destino);

// The sums of one inscription's write-offs and executions, read from the database.
struct TotaisDivida {
    port::Decimal principal;
    port::Decimal encargos;
    port::Decimal geral;
    port::Decimal execucao;
};
TotaisDivida totaisDaInscricao(core::TDM& dm, const Destino& destino, qint64 codInsc);

// TFrmInscDivTrib / TFrmInscDivNTrib.
class FrmInscDiv : public QDialog {
public:
    enum class Secao { Inscricao, Baixa, Execucao };

    FrmInscDiv(core::TDM& dm, const Destino& destino, QWidget* parent = nullptr);
    ~FrmInscDiv() override;

    FrmRegistro& secao(Secao s) const;
    // The court reference folder (the modality lookup).
    void setPastaTribunal(const QString& pasta);

    // Show: the three sections read, the first tab, the totals.
    void FormShow();
    // "Fechar": closes the window in the browse look; cancels the section being edited otherwise.
    void fechar();
    QPushButton* BtnFechar() const { return m_fechar; }
    QTabWidget* paginas() const { return m_paginas; }
    // The totals bars of the tax form ("" for the non-tax one): LbTotPrincipal, LbTotEncargos,
    // LbTotGeral, LbTotExecucao.
    QString textoTotal(const QString& nome) const;
    // The law picker of the write-off section (replaceable in tests).
    std::function<std::optional<std::pair<QString, QString>>()> escolherLeiBaixa;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // On the first showing: the sections' edit areas spread over columns where the screen is
    // too short for them, the window sized and centred.
    void ajustarAoEcra();
    void depoisDaOperacao(Secao s);
    void inscricaoMudou();
    void atualizarTudo();
    void atualizarTotais();
    bool algumaEmEdicao() const;

    core::TDM& m_dm;
    Destino m_destino;
    FrmRegistro* m_secoes[3] = {};
    QTabWidget* m_paginas = nullptr;
    QPushButton* m_fechar = nullptr;
    bool m_podeFechar = false;
    bool m_ajustado = false;
    QSize m_tamanho; // the window's own size, before it is fitted to the screen
};

} // namespace registers
