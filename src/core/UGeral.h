#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace Ui {
class TFrmGeral;
}

namespace controls {
class TEvDateEdit;
}

namespace data {
class ClientDataSet;
}

namespace core {

class TDM;

// "Configurações Gerais": the court tables' folder (settings packet beside the program), the
// installation's choices in CADCLI, the journal date of the initial load (TCEMTPARAM.INI) and
// the starting sequence numbers of the contract and bidding-document attachments
// (PR_SEQGERENCIA). Shown modally; stays open after confirming. Errors of "Confirmar" stop it
// and go to the application's handler (those of the CADCLI apply to the translator); those of
// "Atualizar" are silent. UI thread only.
class TFrmGeral : public QDialog {
public:
    explicit TFrmGeral(TDM& dm, QWidget* parent = nullptr);
    ~TFrmGeral() override;

    // Fills the form from the four places its settings live.
    void mostrar();
    // Stores every setting; false when the CADCLI apply failed (reported).
    bool confirmar();
    // Stores the bidding-document sequence of the reference month.
    void atualizarSequencia();
    // The sequence that counts for the reference date into edSeq.
    void saidaDataReferencia();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Contrato {
        QCheckBox* marca;
        QLineEdit* numero;
    };
    void regraRemanejamento();
    QString ano() const;
    // Writes the CADCLI edit that `altera` makes; false when its apply failed.
    bool gravarCliente(const std::function<void(data::ClientDataSet&)>& altera);

    TDM& m_dm;
    std::unique_ptr<Ui::TFrmGeral> m_ui;
    controls::TEvDateEdit* m_dtTemp = nullptr;
    QButtonGroup* m_detalhe = nullptr;
    QButtonGroup* m_contrato = nullptr;
    QButtonGroup* m_licitacao = nullptr;
    std::vector<Contrato> m_contratos;
    bool m_mostrado = false;
};

} // namespace core
