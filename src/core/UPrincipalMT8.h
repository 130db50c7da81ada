#pragma once

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QToolButton;

namespace core {

class TDM;
class TDMAplic2019;

// The items of the group bar, in the bar's order.
enum class ItemMenu {
    // "Geração"
    GerarXml,
    SiteAplic,
    LrfCidadao,
    DiarioRazao,
    // "Configurações"
    Entidades,
    TipoOrgao,
    ArquivosPadrao,
    LancamentoManual,
    Receitas,
    ConfiguracoesGerais,
    Dotacoes,
    ImportarXls,
    CadGeral,
    Materiais,
    CategRestos,
    TipoRpps,
    Atualizacoes,
    // "Anexos"
    Anexos,
};

class TFrmPrincipalMT8;

// The screens the group bar opens, filled by the program's main (the screens live in
// higher layers than this window). An item without a factory says that the option is not
// available in this version.
struct TelasPrincipal {
    // A module screen: the form created with no parent; the window makes it a maximised MDI
    // child and owns it from then on.
    std::map<ItemMenu, std::function<QWidget*()>> filhas;
    // A dialog: create it (the main window may be its owner), show it modally, free it.
    std::map<ItemMenu, std::function<void(TFrmPrincipalMT8&)>> dialogos;
};

// How the start-up sequence ended.
enum class FimInicio {
    Pendente,     // not run yet
    Concluido,    // every step ran
    Terminado,    // the program was asked to end at once (connection, velmor8.exe reading)
    Fechado,      // a check failed and the main window was closed
    Interrompido, // an error went to the application-wide handler; the window stays open
};

// The main window: an MDI frame with the banner and "Sair", the group bar of the three
// groups, the maker panel and the status bar. When first shown it runs the start-up
// sequence (connection, exercise year, caption, court tables' folder, velmor8.exe,
// table-definition scripts, data fixes). Module screens open one at a time as maximised MDI
// children. The data modules are not owned and must outlive the window. UI thread only.
class TFrmPrincipalMT8 : public QMainWindow {
public:
    TFrmPrincipalMT8(TDM& dm, TDMAplic2019& dmAplic, TelasPrincipal telas, const QStringList& argumentos,
                     QWidget* parent = nullptr);
    ~TFrmPrincipalMT8() override;

    TDM& dm() { return m_dm; }

    // The start-up sequence; runs once (later calls answer the first result).
    FimInicio FormShow();
    FimInicio fimInicio() const { return m_fimInicio; }
    // The exercise year read at start-up.
    const QString& AnoAtu() const { return m_anoAtu; }

    // The court tables' folder (ending in the separator) or "" after a warning.
    QString VerSeTemProgAplic();
    // The start-up data fixes.
    void FazAjuste();

    // The click of a group-bar item and of "Sair".
    void escolher(ItemMenu item);
    void Sair();

    // The module screen open as MDI child, if any.
    QMdiSubWindow* filhaAtiva() const;
    QMdiArea* mdiArea() const { return m_mdi; }
    // Closes the groups of the group bar.
    void fecharGrupos();

    // The program's own executable, dated in the caption when the program folder holds no
    // executable under the exercise's program name.
    void setExecutavel(const QString& caminho) { m_executavel = caminho; }
    // How the program is ended at once (default: close the window and quit the application).
    void setTerminar(std::function<void()> terminar) { m_terminar = std::move(terminar); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montarBanner(QWidget* central);
    QWidget* montarPainelEsquerdo();
    void montarStatus();
    void atualizarRelogios();
    FimInicio sequenciaInicio();
    std::optional<QString> dataExecutavel() const;
    void abrirFilha(ItemMenu item);
    void abrirDialogo(ItemMenu item);
    void fecharFilhaAtiva();
    void naoDisponivel();
    void executarDiarioRazao();
    void tratarErro(std::exception_ptr erro);
    void terminar();

    TDM& m_dm;
    TDMAplic2019& m_dmAplic;
    TelasPrincipal m_telas;
    QStringList m_argumentos;
    QString m_anoAtu;
    QString m_executavel;
    std::function<void()> m_terminar;
    FimInicio m_fimInicio = FimInicio::Pendente;
    bool m_inicioAgendado = false;

    QMdiArea* m_mdi = nullptr;
    QPointer<QMdiSubWindow> m_filha;
    std::vector<QPushButton*> m_grupos;
    std::vector<QWidget*> m_itensGrupo;
    QLabel* m_exerc = nullptr;
    QLabel* m_data = nullptr;
    QLabel* m_hora = nullptr;
    QLabel* m_vrs = nullptr;
    QLabel* m_nomeCliente = nullptr;
};

} // namespace core
