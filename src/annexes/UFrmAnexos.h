#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QWidget>

class QCheckBox;
class QDialog;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace core {
class TDM;
}
namespace db {
class Transaction;
}

namespace annexes {

class TdmAnexos;
class TFDefineAssina;
class TFrmRelDetalha;
class TFrmAnexoXXVI;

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
    // How the current-account detail options form is shown (modal by default; tests replace it).
    void setMostrarDetalha(std::function<void(TFrmRelDetalha&)> mostrar)
    {
        m_mostrarDetalha = std::move(mostrar);
    }
    // How a data-entry form is shown (modally unless replaced): the Annex VII/VIII form or the
    // register form of another annex table.
    void setMostrarDigitacao(std::function<void(QDialog&)> mostrar)
    {
        m_mostrarDigitacao = std::move(mostrar);
    }
    // How the options form of Anexo XXVI is shown (modally unless a test replaces it).
    void setMostrarAnexoXXVI(std::function<void(TFrmAnexoXXVI&)> mostrar)
    {
        m_mostrarAnexoXXVI = std::move(mostrar);
    }
    void setLocalizarEmpresa(std::function<bool(QString& empresa, QString& nome)> localizar)
    {
        m_localizar = std::move(localizar);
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
    // The annex data module (the data-entry chains).
    TdmAnexos& dmAnexos() const { return m_anexos; }

    void CheckAnexosClickCheck();
    void RgEntidadeClick();
    void EdtEmpresaExit();
    void LocEmpresaClick();
    void btnAssinaturasClick();
    void BtnImprimirClick();
    void BtnDigitaClick();

    // The automatic fill of annex "VII" or "VIII" for one entity and month (one or two
    // digits) of the exercise year, all of it in one transaction: on success the message
    // "Preenchimento Automático da Entidade/Periodo: <entity>/<month> Efetuado com Sucesso!";
    // when the database refuses a row, nothing is written and an error box says so. Answers
    // whether the fill was written. A written annex VII fill of one entity narrows CdsVII to
    // that entity's rows, by year and month, for the rest of the run.
    bool MontaDadosAnexos(const QString& anexo, const QString& entidade, const QString& mes);
    // Carries the balances of `entidade` through the months of `ano` inside the caller's
    // transaction, which applies or rolls them back (a refusal throws db::DbError).
    void AtualizarSaldoAnterior_Atual(db::Transaction& t, const QString& anexo, const QString& entidade,
                                      const QString& ano);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void imprimirItem(int indice);
    // Where the screen is narrower than its top row, "Digitação" and "Assinaturas" go beside
    // "Imprimir" and "Fechar", in view with them; back in the top row where it has room.
    void arrumarBotoes();

    core::TDM& m_dm;
    TdmAnexos& m_anexos;
    std::function<void(TFDefineAssina&)> m_mostrarAssinaturas;
    std::function<void(TFrmAnexoXXVI&)> m_mostrarAnexoXXVI;
    std::function<bool(QString&, QString&)> m_localizar;
    std::function<void(TFrmRelDetalha&)> m_mostrarDetalha;
    std::function<void(QDialog&)> m_mostrarDigitacao;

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
    QHBoxLayout* m_topo = nullptr;
    QHBoxLayout* m_base = nullptr;
    bool m_shown = false;
};

} // namespace annexes
