/*
 * Runs the layout manager for one form's report. A list of stored layouts, read and written
 * through m_itens, sits beside a preview of the selected one. Selecting a row loads its bytes into
 * the shared report::Report, binds its pipeline and prepares a preview that can be cancelled
 * between rows. The toolbar and the "Opções" menu add, edit in the designer, delete, rename, copy,
 * export, import, mark as default or restore the original layouts. Each action writes its row at
 * once, so Ok only resets the edit state. The file pickers, the designer and the help opener are
 * std::function members set in the constructor.
 */
#include "annexes/URelatorio.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "port/AtomicFile.h"
#include "port/FileDialogs.h"
#include "port/IntervaloEventos.h"
#include "port/MessageService.h"
#include "report/Report.h"
#include "report/ReportDesigner.h"
#include "report/ReportPreview.h"
#include "report/ReportSerializer.h"

namespace annexes {

namespace {

const QString kTituloNome = QStringLiteral("Gerador de Relatórios");
const QString kSegundaLinhaProtegido =
    QStringLiteral("Se Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"");
// Saving offers only the RTM pattern; opening also allows any file.
const QString kFiltroSalvar = QStringLiteral("Quorvane Relatorio (*.RTM)");
const QString kFiltroAbrir = QStringLiteral("Quorvane Relatórios (RTM) (*.RTM);;Todos (*.*) (*)");
// Each "+" or "-" press changes the preview zoom by this amount from its current value.
constexpr int kPassoZoom = 5;

void validacao(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QStringLiteral("Validação"), texto, port::MsgIcon::Warning));
}

// Returns true only for a Yes answer. Yes is the default button, so Enter confirms.
bool perguntaSimNao(const QString& caption, const QString& texto)
{
    return port::MessageService::current().show(port::Message::of(
               caption, texto, port::MsgIcon::Question, port::MsgButton::Yes | port::MsgButton::No,
               port::MsgButton::Yes)) == port::MsgButton::Yes;
}

void mensagemCancelado()
{
    port::MessageService::current().information(
        QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"), QStringLiteral("Atenção"));
}

// Returns an empty string when the dialog is cancelled or nothing is chosen, and callers treat
// empty as "do nothing". ExistingFile only accepts a path that exists when it is picked.
QString escolherAbrir(QWidget* parent, const QString& caption, const QString& inicio, const QString& filtro)
{
    QFileDialog dialogo(parent, caption, inicio, filtro);
    port::prepareFileDialog(dialogo);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

} // namespace

// m_itens is bound to the connection, the form and the report's name. m_relatorio is edited in
// place by every action, while m_relOriginal serves only as the template that Incluir copies.
TFRelatorio::TFRelatorio(db::Connection& conexao, const QString& formulario, report::Report& relatorio,
                         report::Report& relOriginal, const QString& pastaLayouts, QWidget* parent)
    : QDialog(parent), m_itens(conexao, formulario, relatorio.name()), m_relatorio(relatorio),
      m_relOriginal(relOriginal), m_pastaLayouts(pastaLayouts)
{
    setWindowTitle(QString::fromUtf8(kCaption));
    // Failures inside m_itens are reported as error boxes instead of reaching the callers.
    m_itens.setTratarErro([](const QString& m) { port::MessageService::current().error(m); });
    m_escolhaSalvar = [this](const QString& caption, const QString& proposto, const QString& filtro) {
        return port::chooseSaveFile(this, caption, proposto, filtro);
    };
    m_escolhaAbrir = [this](const QString& caption, const QString& inicio, const QString& filtro) {
        return escolherAbrir(this, caption, inicio, filtro);
    };
    // The designer runs modally and maximized, and it changes rel in place. Alterar takes its
    // snapshot before this call and decides afterwards whether to keep the changes.
    m_designer = [](report::Report& rel, QWidget* pai) {
        report::ReportDesigner designer(rel, pai);
        designer.setWindowState(Qt::WindowMaximized);
        designer.exec();
    };
    m_abrirAjuda = [](const QString& caminho) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    };

    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* ajuda = barra->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QString());
    ajuda->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    connect(ajuda, &QAction::triggered, this, &TFRelatorio::Ajuda);
    connect(barra->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Incluir")),
            &QAction::triggered, this, &TFRelatorio::Incluir);
    connect(
        barra->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Alterar")),
        &QAction::triggered, this, &TFRelatorio::Alterar);
    connect(barra->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Excluir")),
            &QAction::triggered, this, &TFRelatorio::Excluir);
    m_menuOpcoes = new QMenu(this);
    connect(m_menuOpcoes->addAction(QStringLiteral("Renomear")), &QAction::triggered, this,
            &TFRelatorio::Renomear);
    connect(m_menuOpcoes->addAction(QStringLiteral("Copiar")), &QAction::triggered, this,
            &TFRelatorio::Copiar);
    connect(m_menuOpcoes->addAction(QStringLiteral("Salvar em Arquivo")), &QAction::triggered, this,
            &TFRelatorio::SalvarEmArquivo);
    connect(m_menuOpcoes->addAction(QStringLiteral("Carregar de Arquivo")), &QAction::triggered, this,
            &TFRelatorio::CarregarDeArquivo);
    m_opcoes = new QToolButton(barra);
    m_opcoes->setText(QStringLiteral("Opções"));
    m_opcoes->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    m_opcoes->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_opcoes->setMenu(m_menuOpcoes);
    // InstantPopup opens the menu on any click, because the button has no action of its own.
    m_opcoes->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(m_opcoes);
    connect(barra->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Padrão")),
            &QAction::triggered, this, &TFRelatorio::Padrao);
    connect(barra->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Original")),
            &QAction::triggered, this, &TFRelatorio::Original);

    auto* tituloLista = new QLabel(QStringLiteral("Selecione o Relatório Abaixo"), this);
    tituloLista->setAlignment(Qt::AlignCenter);
    m_lista = new QTreeWidget(this);
    m_lista->setHeaderLabels(
        {QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora"), QStringLiteral("Padrão")});
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setIconSize(QSize(16, 16));
    m_lista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Changing the current row is what prepares a preview. preencherLista blocks this signal, so
    // refilling the list does not prepare the report again.
    connect(m_lista, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* atual, QTreeWidgetItem*) { aoSelecionar(atual); });
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, [this] { Alterar(); });

    m_preview = new report::ReportPreviewWidget(this);
    auto* mais = new QPushButton(QStringLiteral("+"), this);
    auto* menos = new QPushButton(QStringLiteral("-"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    connect(mais, &QPushButton::clicked, this, &TFRelatorio::zoomMais);
    connect(menos, &QPushButton::clicked, this, &TFRelatorio::zoomMenos);
    connect(cancelar, &QPushButton::clicked, this, &TFRelatorio::CancelarVisualizacao);
    m_status = new QLabel(this);
    m_status->setFrameShape(QFrame::StyledPanel);

    auto* linhaPreview = new QHBoxLayout;
    linhaPreview->addWidget(mais);
    linhaPreview->addWidget(menos);
    linhaPreview->addWidget(cancelar);
    linhaPreview->addWidget(m_status, 1);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(tituloLista);
    esquerda->addWidget(m_lista);
    auto* direita = new QVBoxLayout;
    direita->addWidget(m_preview, 1);
    direita->addLayout(linhaPreview);
    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda, 2);
    meio->addLayout(direita, 3);

    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &TFRelatorio::Ok);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(sair);
    rodape->addWidget(m_ok);

    auto* principal = new QVBoxLayout(this);
    principal->setMenuBar(barra);
    principal->addLayout(meio, 1);
    principal->addLayout(rodape);
    resize(900, 600);

    // The list is filled with nothing current, so no preview is prepared until the user picks a
    // row.
    preencherLista();
}

TFRelatorio::~TFRelatorio() = default;

QString TFRelatorio::status() const
{
    return m_status->text();
}

void TFRelatorio::setStatus(const QString& texto)
{
    m_status->setText(texto);
}

int TFRelatorio::codigoSelecionado() const
{
    const QTreeWidgetItem* item = m_lista->currentItem();
    // Zero stands for "no row". Every action that reads it returns early on zero.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Removes each listed character and keeps spaces. For example, "Anexo I/II - Resumo" becomes
// "Anexo III  Resumo.RTM".
QString TFRelatorio::nomeDeArquivo(const QString& nome)
{
    static const QString kRetirar = QStringLiteral(",.:/*-´\"()[]{}|");
    QString out;
    for (const QChar c : nome)
        if (!kRetirar.contains(c))
            out += c;
    return out + QStringLiteral(".RTM");
}

void TFRelatorio::preencherLista()
{
    // The current code is remembered before clear() so the same row can be made current again
    // after the reload. If that row is gone, nothing is current.
    const int antes = codigoSelecionado();
    // The blocker lasts until the function returns, so restoring the current row below does not
    // fire aoSelecionar. That is why the arrow icon is set here by hand.
    const QSignalBlocker bloqueio(m_lista);
    m_lista->clear();
    for (const ItemRelatorio& it : m_itens.listar()) {
        auto* item = new QTreeWidgetItem(
            m_lista, {it.nome, it.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")), it.padrao});
        item->setData(0, Qt::UserRole, it.codigo);
        item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    // The date and "Padrão" read whole; the name takes the rest.
    m_lista->resizeColumnToContents(1);
    m_lista->resizeColumnToContents(2);
    if (antes != 0)
        for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
            if (m_lista->topLevelItem(i)->data(0, Qt::UserRole).toInt() == antes) {
                m_lista->setCurrentItem(m_lista->topLevelItem(i));
                m_lista->topLevelItem(i)->setIcon(0, style()->standardIcon(QStyle::SP_ArrowRight));
            }
}

bool TFRelatorio::selecionar(int codigo)
{
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        if (m_lista->topLevelItem(i)->data(0, Qt::UserRole).toInt() == codigo) {
            // setCurrentItem on the row that is already current emits no change, so aoSelecionar
            // is called directly to force the preview. Returns false when the code is not in the
            // list.
            if (m_lista->currentItem() == m_lista->topLevelItem(i))
                aoSelecionar(m_lista->topLevelItem(i));
            else
                m_lista->setCurrentItem(m_lista->topLevelItem(i));
            return true;
        }
    return false;
}

void TFRelatorio::aoSelecionar(QTreeWidgetItem* item)
{
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* outro = m_lista->topLevelItem(i);
        // Only the selected row gets the arrow. A null item, as when the list is cleared, resets
        // every icon and prepares nothing.
        outro->setIcon(0, style()->standardIcon(outro == item ? QStyle::SP_ArrowRight : QStyle::SP_FileIcon));
    }
    if (item)
        mostrar(item->data(0, Qt::UserRole).toInt());
}

bool TFRelatorio::carregarLayout(int codigo)
{
    // A missing row gives a warning and unreadable bytes give a validation message. In both cases
    // m_relatorio keeps its previous layout and false is returned.
    const std::optional<QByteArray> bytes = m_itens.layout(codigo);
    if (!bytes) {
        port::MessageService::current().warning(QStringLiteral("Relatório não Encontrado"),
                                                QStringLiteral("Validação"));
        return false;
    }
    try {
        m_relatorio.setLayout(report::ReportSerializer::load(*bytes));
        return true;
    } catch (const report::LayoutError&) {
        validacao(QStringLiteral("O Layout do Relatório Selecionado não pode ser Lido"));
        return false;
    }
}

void TFRelatorio::mostrar(int codigo)
{
    if (!carregarLayout(codigo))
        return;
    // The preview is prepared only when m_relatorio.pipeline accepts the pipeline named in the
    // loaded layout.
    if (m_relatorio.pipeline(m_relatorio.layout().pipeline))
        visualizar();
}

void TFRelatorio::visualizar()
{
    setStatus(QString());
    // Cleared first, so a "Cancelar" pressed during an earlier preview does not stop this one.
    m_cancelado = false;
    // "Cancelar" is read between rows: the window stays painted while a long report prepares,
    // its events served every few tens of milliseconds rather than on every row.
    m_relatorio.setCancelCheck([this, intervalo = port::IntervaloEventos()]() mutable {
        // processEvents lets CancelarVisualizacao run in the middle of prepare(), and that is the
        // only way m_cancelado turns true while a preview is being prepared.
        if (intervalo.vencido())
            QCoreApplication::processEvents();
        return m_cancelado;
    });
    try {
        m_preview->setReport(m_relatorio.prepare());
        // The check is removed on every path, so later prepare() calls do not call back into this
        // dialog.
        m_relatorio.setCancelCheck({});
    } catch (const report::PreparationCancelled&) {
        m_relatorio.setCancelCheck({});
        m_preview->setReport(report::PreparedReport());
        setStatus(QStringLiteral("Visualização Cancelada"));
    } catch (const std::exception& e) {
        m_relatorio.setCancelCheck({});
        m_preview->setReport(report::PreparedReport());
        setStatus(QString::fromUtf8(e.what()));
    }
}

void TFRelatorio::aparenciaEdicao(bool edicao)
{
    // Ok is enabled by Incluir and Original and disabled again by Ok, Padrao and Original.
    m_ok->setEnabled(edicao);
}

bool TFRelatorio::pedirNome(QString& nome)
{
    // Asks again until the trimmed name is not blank. Only a cancel ends the loop with false,
    // after a message that nothing was saved.
    for (;;) {
        QString valor;
        if (!port::MessageService::current().inputQuery(kTituloNome, QStringLiteral("Nome do Relatório"),
                                                        valor)) {
            mensagemCancelado();
            return false;
        }
        if (!valor.trimmed().isEmpty()) {
            nome = valor.trimmed();
            return true;
        }
        validacao(QStringLiteral("Nome de Relatório Inválido"));
    }
}

bool TFRelatorio::protegido(int codigo, const QString& primeiraLinha)
{
    const std::optional<ItemRelatorio> it = m_itens.item(codigo);
    // An unknown code counts as unprotected, so callers go on and fail later in m_itens.
    if (!it || !it->protegido)
        return false;
    // The caller's line and the fixed hint pointing to "Copiar" are joined with '\r' as two lines.
    port::MessageService::current().information(primeiraLinha + QLatin1Char('\r') + kSegundaLinhaProtegido,
                                                QStringLiteral("Atenção"));
    return true;
}

void TFRelatorio::Incluir()
{
    aparenciaEdicao(true);
    QByteArray bytes;
    try {
        // The new layout is a deep copy of the original template, serialized before the name is
        // asked, so a failure here stops before any prompt. m_relatorio holds the copy even if the
        // name is then cancelled.
        m_relatorio.setLayout(m_relOriginal.layout().deepCopy());
        bytes = report::ReportSerializer::save(m_relatorio.layout());
    } catch (const std::exception&) {
        port::MessageService::current().error(QStringLiteral("Falha ao Restaurar Layout Laser"));
        return;
    }
    QString nome;
    if (pedirNome(nome)) {
        // incluir returns 0 on failure. The list is refilled either way, and the new row is
        // selected only on success.
        const int codigo = m_itens.incluir(nome, bytes);
        preencherLista();
        if (codigo != 0)
            selecionar(codigo);
        return;
    }
    preencherLista();
}

void TFRelatorio::Ok()
{
    // Every operation has already written its row: nothing is pending.
    aparenciaEdicao(false);
}

void TFRelatorio::Alterar()
{
    const int codigo = codigoSelecionado();
    if (codigo == 0 || protegido(codigo, QStringLiteral("Esse Relatório não Pode Sofrer Alteração")))
        return;
    if (!carregarLayout(codigo))
        return;
    // Snapshot taken before the designer runs. Answering No reloads it, so m_relatorio drops the
    // designer's changes before the preview is prepared again.
    const QByteArray antes = report::ReportSerializer::save(m_relatorio.layout());
    if (m_designer)
        m_designer(m_relatorio, this);
    if (perguntaSimNao(QStringLiteral("Salvar alterações"),
                       QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"))) {
        m_itens.gravarLayout(codigo, report::ReportSerializer::save(m_relatorio.layout()));
    } else {
        m_relatorio.setLayout(report::ReportSerializer::load(antes));
    }
    if (m_relatorio.pipeline(m_relatorio.layout().pipeline))
        visualizar();
}

void TFRelatorio::Excluir()
{
    const int codigo = codigoSelecionado();
    if (codigo == 0 || protegido(codigo, QStringLiteral("Esse Relatório não Pode ser Excluído")))
        return;
    if (!perguntaSimNao(QStringLiteral("Excluir Relatório"),
                        QStringLiteral("Confirma Exclusão do Relatório Selecionado?")))
        return;
    // The row is checked again after confirmation. If it has vanished, an error is shown and the
    // list is refilled to match the table.
    if (!m_itens.item(codigo)) {
        port::MessageService::current().error(QStringLiteral("Falha ao Tentar Excluir Relatório"),
                                              QStringLiteral("Falha Excluir"));
        preencherLista();
        return;
    }
    if (!m_itens.excluir(codigo))
        return;
    // Deleting the item removes the row without refilling the list, and the cleared preview no
    // longer shows the deleted layout.
    delete m_lista->currentItem();
    m_preview->setReport(report::PreparedReport());
}

void TFRelatorio::Padrao()
{
    const int codigo = codigoSelecionado();
    if (codigo == 0)
        return;
    m_itens.tornarPadrao(codigo);
    aparenciaEdicao(false);
    // The list is refilled so the "Padrão" column shows the new default.
    preencherLista();
}

void TFRelatorio::Original()
{
    if (m_lista->topLevelItemCount() == 0)
        return;
    // Set before the question, so answering No leaves Ok enabled.
    aparenciaEdicao(true);
    if (!perguntaSimNao(QStringLiteral("Atenção"),
                        QStringLiteral("Tem certeza que deseja voltar o Layout Original ?")))
        return;
    const bool ok = m_itens.restaurarOriginal();
    aparenciaEdicao(false);
    preencherLista();
    if (ok)
        port::MessageService::current().show(port::Message::of(
            QCoreApplication::applicationName(),
            QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."),
            port::MsgIcon::None));
}

void TFRelatorio::Renomear()
{
    const int codigo = codigoSelecionado();
    // Protected rows can be neither renamed nor changed. Copiar has no such check, so it is the
    // path that the message offers.
    if (codigo == 0 || protegido(codigo, QStringLiteral("Esse Relatório não Pode Sofre Alteração")))
        return;
    QString nome = m_lista->currentItem()->text(0);
    if (!port::MessageService::current().inputQuery(kTituloNome, QStringLiteral("Novo nome do Relatório"),
                                                    nome))
        return;
    // A blank name is rejected once without asking again, unlike pedirNome.
    if (nome.trimmed().isEmpty()) {
        validacao(QStringLiteral("Nome de Relatório Inválido"));
        return;
    }
    if (m_itens.renomear(codigo, nome))
        m_lista->currentItem()->setText(0, m_itens.item(codigo)->nome);
}

void TFRelatorio::Copiar()
{
    const int codigo = codigoSelecionado();
    if (codigo == 0)
        return;
    QString nome;
    if (!pedirNome(nome))
        return;
    // Copies the row's stored bytes, not the layout held in m_relatorio.
    const std::optional<QByteArray> bytes = m_itens.layout(codigo);
    const int novo = bytes ? m_itens.incluir(nome, *bytes) : 0;
    preencherLista();
    if (novo != 0)
        selecionar(novo);
}

void TFRelatorio::SalvarEmArquivo()
{
    const int codigo = codigoSelecionado();
    if (codigo == 0) {
        validacao(QStringLiteral("Selecione um Relatório"));
        return;
    }
    // The proposed file sits in the layouts folder and is named after the row, without the
    // characters that nomeDeArquivo removes.
    const QString proposto = QDir(m_pastaLayouts).filePath(nomeDeArquivo(m_lista->currentItem()->text(0)));
    const QString destino = m_escolhaSalvar(QStringLiteral("Salvar em Arquivo"), proposto, kFiltroSalvar);
    if (destino.isEmpty())
        return;
    const std::optional<QByteArray> bytes = m_itens.layout(codigo);
    if (!bytes)
        return;
    try {
        // Loading into m_relatorio is a side effect only. The file is written from the stored
        // bytes whether or not they parse.
        m_relatorio.setLayout(report::ReportSerializer::load(*bytes));
    } catch (const report::LayoutError&) {
        // The file keeps the row's bytes as they are.
    }
    try {
        // A write failure is shown together with the target path and the error text. Nothing else
        // changes.
        port::writeFileAtomic(destino, *bytes);
    } catch (const port::IoError& e) {
        port::MessageService::current().error(QStringLiteral("Não foi possível gravar o arquivo ") + destino +
                                              QLatin1Char('\r') + e.what());
    }
}

void TFRelatorio::CarregarDeArquivo()
{
    const QString origem =
        m_escolhaAbrir(QStringLiteral("Carregar de Arquivo"), m_pastaLayouts, kFiltroAbrir);
    if (origem.isEmpty())
        return;
    QFile arquivo(origem);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        validacao(QStringLiteral("Não foi possível ler o arquivo ") + origem);
        return;
    }
    const QByteArray bytes = arquivo.readAll();
    report::ReportLayout layout;
    try {
        // The file is parsed before the name is asked, so an invalid file never reaches the
        // prompt.
        layout = report::ReportSerializer::load(bytes);
    } catch (const report::LayoutError&) {
        validacao(QStringLiteral("O Arquivo Selecionado não é um Layout de Relatório Válido") +
                  QLatin1Char('\r') + QFileInfo(origem).fileName());
        return;
    }
    QString nome;
    if (!pedirNome(nome))
        return;
    m_relatorio.setLayout(std::move(layout));
    // The file's bytes are stored exactly as read, not saved again from the parsed layout.
    const int codigo = m_itens.incluir(nome, bytes);
    preencherLista();
    if (codigo != 0)
        selecionar(codigo);
}

void TFRelatorio::Ajuda()
{
    // m_pastaPrograma, when set, replaces the application folder as the place where the help file
    // is looked for.
    const QString pasta =
        m_pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : m_pastaPrograma;
    const QString caminho = QDir(pasta).filePath(QString::fromLatin1(kArquivoAjuda));
    if (!QFileInfo::exists(caminho)) {
        port::MessageService::current().warning(
            QStringLiteral("O Arquivo de Ajuda do KORV 8.0 (KORV8_2007.chm), ") + QLatin1Char('\r') +
                QStringLiteral("não foi Encontrado na Pasta do Programa."),
            QStringLiteral("Arquivo de Ajuda"));
        return;
    }
    m_abrirAjuda(caminho);
}

void TFRelatorio::zoomMais()
{
    m_preview->setZoom(m_preview->zoom() + kPassoZoom);
}

void TFRelatorio::zoomMenos()
{
    m_preview->setZoom(m_preview->zoom() - kPassoZoom);
}

void TFRelatorio::CancelarVisualizacao()
{
    // While prepare() runs, the cancel check reads this flag at the next row. Otherwise the call
    // only empties the preview and sets the status.
    m_cancelado = true;
    m_preview->setReport(report::PreparedReport());
    setStatus(QStringLiteral("Visualização Cancelada"));
}

} // namespace annexes
