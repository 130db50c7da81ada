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
class QUrl;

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
    // Ends the program as a confirmed "Sair" does (SIGINT, SIGTERM): an open dialog is
    // cancelled first, every module screen closes through its own close step (its settings
    // are written there), the connection is closed and the program ends with code 0. While a
    // screen refuses to close (a run going on) it tries again until the screen agrees.
    void encerrar();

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
    // How a web page is opened (default: the desktop's browser); false when it could not be.
    void setAbrirEndereco(std::function<bool(const QUrl&)> abrir) { m_abrirEndereco = std::move(abrir); }
    // Opens a web page of the group bar or the maker panel; says so when the desktop cannot.
    void abrirEndereco(const QString& endereco);

protected:
    void showEvent(QShowEvent* event) override;
    // Closing the window closes every module screen first (a screen may refuse) and then the
    // connection.
    void closeEvent(QCloseEvent* event) override;

private:
    void montarBanner(QWidget* central);
    QWidget* montarPainelEsquerdo();
    void montarStatus();
    void atualizarRelogios();
    FimInicio sequenciaInicio();
    std::optional<QString> dataExecutavel() const;
    void abrirFilha(ItemMenu item);
    void abrirDialogo(ItemMenu item);
    // Close and free the active module screen; false when it refused to close.
    bool fecharFilhaAtiva();
    bool liberarFilha(QMdiSubWindow* filha);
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
    std::function<bool(const QUrl&)> m_abrirEndereco;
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
