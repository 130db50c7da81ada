#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QDate>
#include <QWidget>

#include "engine/OpcoesGeracao.h"
#include "engine/ProgressoGeracao.h"
#include "engine/RegistroEscritores.h"

namespace Ui {
class TFrmAplic2019;
}
namespace core {
class TDM;
class TfrmAguardeVista;
} // namespace core
namespace data {
class DataSetModel;
}
class QTreeWidgetItem;

namespace engine {

class TdmArqs;

// What the bidding picker answered: whether the user chose a row, and its send date.
struct EscolhaLicitacao {
    bool selecionada = false;
    std::optional<QDate> dataEnvio;
};

// The generation screen: load type, month or date, entity, folder, layouts and options of a
// run, the run itself (pre-checks, data fixes, a fresh engine module per run, the end
// messages), the progress the engine reports, and the validation log with its filter.
//
// Takes the main data module by reference (it must outlive the screen) and the writer table
// by value. Owns every engine module of its runs. While a run is going the start and close
// controls are disabled and the screen refuses to close, so no second run or close can start
// inside it. Every message goes through port::MessageService. UI thread only.
class TFrmAplic2019 : public QWidget, public ProgressoGeracao {
public:
    TFrmAplic2019(core::TDM& dm, RegistroEscritores escritores, QWidget* parent = nullptr);
    ~TFrmAplic2019() override;

    // Replaceable dialogs and lookups (tests; the defaults are the real ones).
    // The court tables' folder, or "" after the lookup's own warning.
    void setLocalTabelas(std::function<QString()> f) { m_localTabelas = std::move(f); }
    // The folder chooser: the chosen folder, or nullopt when cancelled.
    void setEscolherPasta(std::function<std::optional<QString>(const QString&)> f)
    {
        m_escolherPasta = std::move(f);
    }
    // The bidding picker for an entity, shown modally.
    void setEscolherLicitacao(std::function<EscolhaLicitacao(int)> f) { m_escolherLicitacao = std::move(f); }

    // --- handlers (public so that the screen can be driven headless) ---
    void FormShow();
    void ComboTIPOChange();
    void CheckBoxXMLClick();
    void BtnAbreClick();
    void BtnLicitacaoClick();
    void CkTodasClick();
    void Button1Click();
    void ComboFiltroErroChange();
    void RzBitBtn1Click();
    void BtnFecharClick();
    void BtnConfirmaClick();
    void GravaINI();
    void FazAberturaDesenv();

    // --- state of the latest run ---
    bool emExecucao() const { return m_emExecucao; }
    const OpcoesGeracao& cdsOpcoes() const { return m_cdsOpcoes; }
    TdmArqs* dmArqs() const { return _dmarqs; }
    int modulosCriados() const { return int(m_modulos.size()); }
    const QString& Caminho() const { return m_caminho; }
    const QString& PathAplic() const { return m_pathAplic; }
    // The entity code of the chosen item (kept as the item's data), nullopt with no choice.
    std::optional<int> entidadeEscolhida() const;

    // --- ProgressoGeracao ---
    void limparLista() override;
    void adicionarLinha(const QString& arquivo, const QString& tipoArquivo, ImagemEstado imagem) override;
    void completarLinha(const QString& registros, const QString& data, const QString& tamanho,
                        const QString& status, ImagemEstado imagem) override;
    void marcarLinhaAtual(ImagemEstado imagem) override;
    void parcialTotal(int total) override;
    void parcialPosicao(int posicao) override;
    void avancarParcial() override;
    void totalMaximo(int total) override;
    void totalPosicao(int posicao) override;
    void avancarTotal() override;
    void labTotal(const QString& texto) override;
    void labParcial(const QString& texto) override;
    void labContaErros(const QString& texto) override;
    void trace(const QString& linha) override;
    void processEvents() override;
    void inicioGeracao() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preencherEntidades();
    void restaurarINI();
    void PreencheEscolheArq();
    QString pastaDoTipo() const;
    QString situacoes() const;
    QStringList layoutsMarcados() const;
    void ajustarColunasOpcoes();
    void arrumarColunasLog();
    void mostrarLogPagina(bool visivel);
    // The log page's filter and order for what a run found.
    void mostrarAchados(int erros, int advertencias);
    void atualizarDetalheLog();
    void DBGrid1TitleClick(int coluna);
    // What the user chose, read from the widgets once per run.
    EscolhaGeracao escolhaDaTela() const;
    // The screen's own steps between the engine's two parts of the checks (the court tables,
    // the entity, folder, load type and date chosen, the settings): false when one stopped
    // the run.
    bool verificarEscolha(const EscolhaGeracao& escolha);
    // The engine's second part of the checks, the engine, and the end of the run: false when a
    // check stopped the run before the engine started.
    bool gerar(const EscolhaGeracao& escolha);
    // The wait window goes out of the way of a dialog of the run.
    void esconderEspera();
    // Both progress bars empty, as before any run.
    void reiniciarProgresso();

    std::unique_ptr<Ui::TFrmAplic2019> ui;
    core::TDM& m_dm;
    RegistroEscritores m_escritores;
    data::DataSetModel* m_modeloLog = nullptr;

    std::function<QString()> m_localTabelas;
    std::function<std::optional<QString>(const QString&)> m_escolherPasta;
    std::function<EscolhaLicitacao(int)> m_escolherLicitacao;

    OpcoesGeracao m_cdsOpcoes;
    std::vector<std::unique_ptr<TdmArqs>> m_modulos;
    std::unique_ptr<core::TfrmAguardeVista> m_espera;
    TdmArqs* _dmarqs = nullptr;
    QTreeWidgetItem* Ilst = nullptr;

    QString m_tipoArq;
    QString m_caminho;
    QString m_pasta;
    QString m_pathAplic;
    bool Parar = false;
    bool m_emExecucao = false;
    bool m_mostrado = false;
    bool m_desenv = false;
};

// The screen as the main window's group bar opens it ("Gerar XML").
QWidget* criarTelaAplic2019(core::TDM& dm, const RegistroEscritores& escritores, QWidget* parent = nullptr);

// The background of a completed progress row by its status: light pink for "... COM ERROS!",
// the button face for "... COM ADVERTÊNCIA!", none otherwise.
std::optional<QColor> corDaLinha(const QString& status, int colunas);

} // namespace engine
