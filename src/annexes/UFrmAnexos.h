#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace core {
class TDM;
}

namespace annexes {

class TdmAnexos;
class TFDefineAssina;
class TFrmDig;

// The annex form: the list of the court's 33 monthly annexes, the reference month and the
// entity (consolidated "0" or one entity), "Imprimir" handing both to the annex data module,
// "Digitação" opening the data-entry form of the annex, "Assinaturas" the signatories form.
// An annex whose report or data entry this version does not have answers "Opção não
// disponível nesta versão.". UI thread only.
class TFrmAnexos : public QWidget {
    Q_OBJECT
public:
    TFrmAnexos(core::TDM& dm, TdmAnexos& anexos, QWidget* parent = nullptr);
    ~TFrmAnexos() override;

    // The entity handed to the reports ("0" = consolidated) and the month ("01".."12") of
    // the last print.
    QString CodEMP;
    QString MesATU;

    // How the modal forms are shown (tests replace them): the signatories form, and the
    // entity picker (true and the code and name of the chosen entity on OK).
    void setMostrarAssinaturas(std::function<void(TFDefineAssina&)> mostrar)
    {
        m_mostrarAssinaturas = std::move(mostrar);
    }
    void setLocalizarEmpresa(std::function<bool(QString& empresa, QString& nome)> localizar)
    {
        m_localizar = std::move(localizar);
    }
    // How a data-entry form of an annex table is shown (modally by default).
    void setMostrarDigitacao(std::function<void(TFrmDig&)> mostrar)
    {
        m_mostrarDigitacao = std::move(mostrar);
    }

    // The 33 captions of the list, in order.
    static QStringList itens();

    QComboBox* EdtMes() const { return m_edtMes; }
    QGroupBox* RgEntidade() const { return m_rgEntidade; }
    QRadioButton* Consolidado() const { return m_consolidado; }
    QRadioButton* Entidade() const { return m_entidade; }
    QLineEdit* EdtEmpresa() const { return m_edtEmpresa; }
    QPushButton* LocEmpresa() const { return m_locEmpresa; }
    QLabel* NomeEmpresa() const { return m_nomeEmpresa; }
    QCheckBox* CheckSubTotal() const { return m_checkSubTotal; }
    QCheckBox* CheckSoAnalitica() const { return m_checkSoAnalitica; }
    QPushButton* BtnDigita() const { return m_btnDigita; }
    QPushButton* btnAssinaturas() const { return m_btnAssinaturas; }
    QListWidget* CheckAnexos() const { return m_checkAnexos; }
    QLabel* LabAnexoIX() const { return m_labAnexoIX; }
    QPushButton* BtnImprimir() const { return m_btnImprimir; }
    QPushButton* RzBitBtn3() const { return m_fechar; }

    void CheckAnexosClickCheck();
    void RgEntidadeClick();
    void EdtEmpresaExit();
    void LocEmpresaClick();
    void btnAssinaturasClick();
    void BtnImprimirClick();
    void BtnDigitaClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;

private:
    void imprimirItem(int indice);

    core::TDM& m_dm;
    TdmAnexos& m_anexos;
    std::function<void(TFDefineAssina&)> m_mostrarAssinaturas;
    std::function<bool(QString&, QString&)> m_localizar;
    std::function<void(TFrmDig&)> m_mostrarDigitacao;

    QGroupBox* m_groupMes = nullptr;
    QComboBox* m_edtMes = nullptr;
    QGroupBox* m_rgEntidade = nullptr;
    QRadioButton* m_consolidado = nullptr;
    QRadioButton* m_entidade = nullptr;
    QLineEdit* m_edtEmpresa = nullptr;
    QPushButton* m_locEmpresa = nullptr;
    QLabel* m_nomeEmpresa = nullptr;
    QCheckBox* m_checkSubTotal = nullptr;
    QCheckBox* m_checkSoAnalitica = nullptr;
    QPushButton* m_btnDigita = nullptr;
    QPushButton* m_btnAssinaturas = nullptr;
    QListWidget* m_checkAnexos = nullptr;
    QLabel* m_labAnexoIX = nullptr;
    QPushButton* m_btnImprimir = nullptr;
    QPushButton* m_fechar = nullptr;
    bool m_shown = false;
};

} // namespace annexes
