#pragma once

#include <array>

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace core {
class TDM;
}

namespace annexes {

// The signatories of the annex reports of one entity: three blocks (left, centre, right) of
// name, position and CPF, each shown or not, kept in TDM.CdsAssinatura and saved whole to
// the signatories file in the binary packet form. A block can be pre-filled from the
// officials of TABEMPRESA. A file that cannot be read is reported and left as it is.
class TFDefineAssina : public QDialog {
public:
    explicit TFDefineAssina(core::TDM& dm, QWidget* parent = nullptr);

    // The entity code set by the creator ("0" = consolidated); normalised on show.
    QString VarCodEMP;

    // One block: "ESQ", "CEN" or "DIR".
    struct Bloco {
        QString posicao;
        QString campo; // "ESQUERDA" ...
        QCheckBox* check = nullptr;
        QComboBox* tipo = nullptr;
        QLineEdit* nome = nullptr;
        QLineEdit* cargo = nullptr;
        QLineEdit* cpf = nullptr;
    };
    const Bloco& bloco(const QString& posicao) const;
    QLabel* LabEMP() const { return m_labEmp; }

    // The show step: code, entity label, the file (made when missing), the three blocks.
    void preparar();
    // Fills the block of `posicao` from the entity's stored row, or all three when empty.
    void AchaAssinaturaManual(const QString& posicao);
    // Pre-fills a block from the officials of the kind chosen in its list.
    void Retorna_Assinatura(const QString& posicao, const QString& tipo);
    void BtnConfirmaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Bloco& blocoMutavel(const QString& posicao);
    bool abrirArquivo();

    core::TDM& m_dm;
    QLabel* m_labEmp = nullptr;
    std::array<Bloco, 3> m_blocos;
    bool m_preenchendo = false;
    bool m_preparado = false;
    bool m_arquivoIlegivel = false;
};

} // namespace annexes
