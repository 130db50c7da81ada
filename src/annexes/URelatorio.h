#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "annexes/ItensRelatorio.h"

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Connection;
}
namespace report {
class Report;
class ReportPreviewWidget;
} // namespace report

namespace annexes {

// The manager of a report's stored layouts: lists them, designs one, adds one from the
// built-in layout, copies, renames, deletes, saves to and loads from ".RTM" files, marks the
// default or goes back to the built-in layout. Every item of the list keeps its row's CODIGO
// and every operation acts on that row. Messages go through port::MessageService; the file
// choosers, the designer and the help opener are replaceable (tests). UI thread only.
class TFRelatorio : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kCaption = "Gerênciador de Relatórios - KORV 8.0";
    static constexpr auto kArquivoAjuda = "KORV8_2007.chm";

    // `relatorio` is the report shown and designed, `relOriginal` the report in its built-in
    // state; both must outlive the window. `pastaLayouts` is where the file choosers start.
    TFRelatorio(db::Connection& conexao, const QString& formulario, report::Report& relatorio,
                report::Report& relOriginal, const QString& pastaLayouts, QWidget* parent = nullptr);
    ~TFRelatorio() override;

    // A file chooser: caption, proposed path, filter; "" when cancelled.
    using EscolhaArquivo = std::function<QString(const QString&, const QString&, const QString&)>;
    void setEscolhaSalvar(EscolhaArquivo escolha) { m_escolhaSalvar = std::move(escolha); }
    void setEscolhaAbrir(EscolhaArquivo escolha) { m_escolhaAbrir = std::move(escolha); }
    // The designer: changes the report's layout in place, modal; returns when it closes.
    using Designer = std::function<void(report::Report&, QWidget* parent)>;
    void setDesigner(Designer designer) { m_designer = std::move(designer); }
    // Opens the help file; false when the desktop could not.
    void setAbrirAjuda(std::function<bool(const QString& caminho)> abrir) { m_abrirAjuda = std::move(abrir); }
    // The program's folder, where the help file lies; the executable's folder when not set.
    void setPastaPrograma(const QString& pasta) { m_pastaPrograma = pasta; }

    ItensRelatorio& itens() { return m_itens; }

    // The list and the row of the selected item (0: none).
    QTreeWidget* lista() const { return m_lista; }
    report::ReportPreviewWidget* visualizacao() const { return m_preview; }
    QString status() const;
    int codigoSelecionado() const;
    // Selects the item of the row and shows its layout; false when the list has no such row.
    bool selecionar(int codigo);

    void preencherLista();
    void Incluir();
    void Ok();
    void Alterar();
    void Excluir();
    void Padrao();
    void Original();
    void Renomear();
    void Copiar();
    void SalvarEmArquivo();
    void CarregarDeArquivo();
    void Ajuda();
    void zoomMais();
    void zoomMenos();
    void CancelarVisualizacao();

    // The file name proposed for a layout: the name without , . : / * - ´ " ( ) [ ] { } |
    // followed by ".RTM".
    static QString nomeDeArquivo(const QString& nome);

private:
    void aoSelecionar(QTreeWidgetItem* item);
    void mostrar(int codigo);
    void visualizar();
    bool carregarLayout(int codigo);
    // The name prompt loop; false on cancel (after the cancel message).
    bool pedirNome(QString& nome);
    bool protegido(int codigo, const QString& primeiraLinha);
    void aparenciaEdicao(bool edicao);
    void setStatus(const QString& texto);

    ItensRelatorio m_itens;
    report::Report& m_relatorio;
    report::Report& m_relOriginal;
    QString m_pastaLayouts;
    QString m_pastaPrograma;
    EscolhaArquivo m_escolhaSalvar;
    EscolhaArquivo m_escolhaAbrir;
    Designer m_designer;
    std::function<bool(const QString&)> m_abrirAjuda;

    QTreeWidget* m_lista = nullptr;
    report::ReportPreviewWidget* m_preview = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_ok = nullptr;
    QToolButton* m_opcoes = nullptr;
    QMenu* m_menuOpcoes = nullptr;
    bool m_cancelado = false;
};

} // namespace annexes
