#include "engine/UAplic2019.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTreeWidgetItem>

#include "controls/EDateEd.h"
#include "controls/EntradaCampo.h"
#include "controls/LarguraTexto.h"
#include "core/BaseDados.h"
#include "core/Excecoes.h"
#include "core/Funcoes.h"
#include "core/TabelasAplic.h"
#include "core/TrataErros.h"
#include "core/UAguardeVista.h"
#include "core/uAppException.h"
#include "data/DataSetModel.h"
#include "engine/Catalogo.h"
#include "engine/GeracaoSemTela.h"
#include "engine/PreparacaoGeracao.h"
#include "engine/TdmArqs.h"
#include "engine/ULicittemp.h"
#include "port/FileDialogs.h"
#include "port/MessageService.h"
#include "ui_UAplic2019.h"

namespace engine {

namespace {

const QString kCr = QStringLiteral("\r");
const QString kArquivoLogErros = QStringLiteral("LOG_ERROS.XML");

enum ColunaProgresso { Arquivo, TipoArquivo, Registros, Data, Tamanho, Status, Extra, QuantidadeColunas };

QIcon iconeEstado(ImagemEstado imagem)
{
    QColor cor;
    switch (imagem) {
    case ImagemEstado::Erros:
        cor = QColor(220, 40, 40);
        break;
    case ImagemEstado::Sucesso:
        cor = QColor(40, 160, 60);
        break;
    case ImagemEstado::SemRegistros:
        cor = QColor(150, 150, 150);
        break;
    case ImagemEstado::Preenchendo:
        cor = QColor(40, 110, 220);
        break;
    case ImagemEstado::Advertencias:
        cor = QColor(230, 170, 20);
        break;
    }
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(cor);
    p.setPen(cor.darker());
    p.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

void aviso(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QStringLiteral("Atenção"), texto, port::MsgIcon::Warning));
}

// The platform's simple message box: the application's title, no icon.
void mensagemSimples(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QCoreApplication::applicationName(), texto, port::MsgIcon::None));
}

// The log grid's model: the column of the file is titled "arquivo".
class ModeloLog : public data::DataSetModel {
public:
    ModeloLog(data::ClientDataSet& log, QObject* parent) : data::DataSetModel(log, parent), m_log(log) {}

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < m_log.fieldCount() && m_log.field(section).name == u"Arquivo")
            return QStringLiteral("arquivo");
        return data::DataSetModel::headerData(section, orientation, role);
    }

private:
    const data::ClientDataSet& m_log;
};

// Columns of the log grid in the order shown, with their usual widths (0: the default). The
// columns of the error and of the file widen to their longest text; an error wider than the
// limit wraps onto more lines of its row.
struct ColunaLog {
    const char* campo;
    int largura;
    bool ajustaAoTexto = false;
};
constexpr ColunaLog kColunasLog[] = {{.campo = "erro", .largura = 212, .ajustaAoTexto = true},
                                     {.campo = "descricao", .largura = 201},
                                     {.campo = "Arquivo", .largura = 155, .ajustaAoTexto = true},
                                     {.campo = "linha", .largura = 0},
                                     {.campo = "tipo", .largura = 0}};
constexpr int kLarguraMaximaLog = 360;

// The filter of the log page (the items of ComboFiltroErro).
enum FiltroLog { SoErros, SoAdvertencias, ErrosEAdvertencias };
// The log's order after a run that found both: errors ("E") before warnings ("A").
const QString kIndiceErrosPrimeiro = QStringLiteral("idxErrosPrimeiro");

// The four fixed columns of the layout list: items run down a column and on into the next.
constexpr int kColunasOpcoes = 4;
// The room between two columns of the layout list.
constexpr int kFolgaOpcoes = 12;

// While a run goes on, every message, the screen's and the engine's alike (both go through the
// installed service), first hides the wait window: it stays on top and would cover the message
// box. Installed for its lifetime; the previous service answers.
class MensagensSemEspera : public port::MessageService {
public:
    explicit MensagensSemEspera(std::function<void()> esconderEspera)
        : m_esconder(std::move(esconderEspera)), m_servico(port::MessageService::current()),
          m_anterior(port::MessageService::install(this))
    {
    }
    ~MensagensSemEspera() override { port::MessageService::install(m_anterior); }
    MensagensSemEspera(const MensagensSemEspera&) = delete;
    MensagensSemEspera& operator=(const MensagensSemEspera&) = delete;

    port::MsgButton show(const port::Message& message) override
    {
        m_esconder();
        return m_servico.show(message);
    }
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        m_esconder();
        return m_servico.inputQuery(caption, prompt, value);
    }
    void beep() override { m_servico.beep(); }

private:
    std::function<void()> m_esconder;
    port::MessageService& m_servico;
    port::MessageService* m_anterior;
};

} // namespace

std::optional<QColor> corDaLinha(const QString& status, int colunas)
{
    if (colunas >= 5 && status.right(10) == u"COM ERROS!")
        return QColor(255, 230, 230);
    if (colunas >= 5 && status.right(16) == u"COM ADVERTÊNCIA!")
        return QApplication::palette().color(QPalette::Button);
    return std::nullopt;
}

TFrmAplic2019::TFrmAplic2019(core::TDM& dm, RegistroEscritores escritores, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrmAplic2019>()), m_dm(dm),
      m_escritores(std::move(escritores))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_cdsOpcoes = OpcoesGeracao::registroVazio();

    ui->LstArqs->setColumnCount(QuantidadeColunas);
    ui->LstArqs->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo de Arquivo"),
                                  QStringLiteral("Registros"), QStringLiteral("Data"),
                                  QStringLiteral("Tamanho"), QStringLiteral("Status"), QString()});
    const int larguras[] = {400, 90, 90, 90, 120, 160, 297};
    for (int i = 0; i < QuantidadeColunas; ++i)
        ui->LstArqs->setColumnWidth(i, larguras[i]);
    // The load type's name shows whole in every row ("CARGA ESPECIAL DE CONTAS DE GOVERNO").
    QStringList cargas;
    for (int i = 0; i < ui->ComboTIPO->count(); ++i)
        cargas.append(ui->ComboTIPO->itemText(i));
    ui->LstArqs->setColumnWidth(
        TipoArquivo,
        std::max(larguras[TipoArquivo],
                 controls::larguraColuna(*ui->LstArqs, *ui->LstArqs->header(), TipoArquivo, cargas)));
    // The status column takes the width of its texts.
    ui->LstArqs->header()->setSectionResizeMode(Status, QHeaderView::ResizeToContents);

    ui->EdDtTemp->setShowButton(true);
    ui->ComboXML->setVisible(false);
    ui->lblXML->setVisible(false);
    ui->chkItensLote->setVisible(false);
    ui->CheckIgnoraRecDes->setVisible(false);
    ui->LabErroIgnorado->setVisible(false);
    ui->LabContaDuplicada->setVisible(false);
    ui->pnSituacao_Licitacao->setVisible(false);
    ui->ComboFiltroErro->setCurrentIndex(ErrosEAdvertencias);
    // The filter's list shows its longest choice ("Erros e Advertências") whole, with the room
    // the style keeps for the mark of the current one.
    QAbstractItemView* escolhas = ui->ComboFiltroErro->view();
    escolhas->setMinimumWidth(escolhas->sizeHintForColumn(0) + 2 * ui->ComboFiltroErro->view()->frameWidth());
    // The legend: each label follows the image its rows carry.
    const std::pair<QLabel*, ImagemEstado> legenda[] = {{ui->lblLegSucesso, ImagemEstado::Sucesso},
                                                        {ui->lblLegErros, ImagemEstado::Erros},
                                                        {ui->lblLegAdvertencias, ImagemEstado::Advertencias},
                                                        {ui->lblLegPreenchendo, ImagemEstado::Preenchendo},
                                                        {ui->lblLegSemRegistros, ImagemEstado::SemRegistros}};
    for (const auto& [rotulo, imagem] : legenda) {
        auto* figura = new QLabel(this);
        figura->setObjectName(rotulo->objectName() + QStringLiteral("Img"));
        figura->setPixmap(iconeEstado(imagem).pixmap(12, 12));
        ui->layLegenda->insertWidget(ui->layLegenda->indexOf(rotulo), figura);
    }
    ui->PageGeral->setStyleSheet(QStringLiteral("QTabBar::tab { background: #DCE6F2; padding: 4px 10px; } "
                                                "QTabBar::tab:selected { background: #B8CCE4; "
                                                "font-weight: bold; }"));
    ui->ProgParcial->setStyleSheet(QStringLiteral(
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #006060, "
        "stop:1 #20B2AA); }"));

    ui->lstOpcoes->setFlow(QListView::TopToBottom);
    ui->lstOpcoes->setWrapping(true);
    ui->lstOpcoes->setResizeMode(QListView::Adjust);
    ui->lstOpcoes->setUniformItemSizes(true);
    ui->lstOpcoes->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->lstOpcoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ajustarColunasOpcoes();

    m_modeloLog = new ModeloLog(m_dm.CdsLog, this);
    m_modeloLog->setReadOnly(true);
    ui->DBGrid1->setModel(m_modeloLog);
    ui->DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // A long error wraps: its row grows to show it whole.
    ui->DBGrid1->setWordWrap(true);
    ui->DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_localTabelas = [this] { return core::VerSeTemProgAplic(m_dm.CdsVer, m_dm.ambiente()); };
    m_escolherPasta = [this](const QString& inicial) -> std::optional<QString> {
        const QString pasta =
            port::chooseFolder(this, QStringLiteral("Selecione onde o Arquivo será Gerado"), inicial);
        if (pasta.isEmpty())
            return std::nullopt;
        return pasta;
    };
    m_escolherLicitacao = [this](int entidade) {
        TFrmLicitTemp picker(m_dm.Conexao(), entidade, this);
        EscolhaLicitacao escolha;
        if (picker.exec() == QDialog::Accepted) {
            escolha.selecionada = true;
            escolha.dataEnvio = picker.dataEscolhida();
        }
        return escolha;
    };

    auto protegido = [this](void (TFrmAplic2019::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                core::tratarErro(std::current_exception());
            }
        };
    };
    connect(ui->ComboTIPO, &QComboBox::currentIndexChanged, this, protegido(&TFrmAplic2019::ComboTIPOChange));
    connect(ui->CheckBoxXML, &QCheckBox::clicked, this, protegido(&TFrmAplic2019::CheckBoxXMLClick));
    connect(ui->BtnAbre, &QToolButton::clicked, this, protegido(&TFrmAplic2019::BtnAbreClick));
    connect(ui->BtnLicitacao, &QPushButton::clicked, this, protegido(&TFrmAplic2019::BtnLicitacaoClick));
    connect(ui->CkTodas, &QCheckBox::clicked, this, protegido(&TFrmAplic2019::CkTodasClick));
    connect(ui->Button1, &QPushButton::clicked, this, protegido(&TFrmAplic2019::Button1Click));
    connect(ui->ComboFiltroErro, &QComboBox::currentIndexChanged, this,
            protegido(&TFrmAplic2019::ComboFiltroErroChange));
    connect(ui->ComboXML, &QComboBox::currentIndexChanged, this,
            protegido(&TFrmAplic2019::ComboFiltroErroChange));
    connect(ui->RzBitBtn1, &QPushButton::clicked, this, protegido(&TFrmAplic2019::RzBitBtn1Click));
    connect(ui->BtnFechar, &QPushButton::clicked, this, protegido(&TFrmAplic2019::BtnFecharClick));
    connect(ui->BtnConfirma, &QPushButton::clicked, this, protegido(&TFrmAplic2019::BtnConfirmaClick));
    connect(ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmAplic2019::DBGrid1TitleClick);
    // The grid keeps its selection model for the model's whole life, resets included.
    connect(ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { atualizarDetalheLog(); });

    // The form sees every key first (developer mode, Ctrl+A of the trace).
    qApp->installEventFilter(this);
}

TFrmAplic2019::~TFrmAplic2019()
{
    qApp->removeEventFilter(this);
}

QWidget* criarTelaAplic2019(core::TDM& dm, const RegistroEscritores& escritores, QWidget* parent)
{
    return new TFrmAplic2019(dm, escritores, parent);
}

void TFrmAplic2019::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    try {
        FormShow();
    } catch (...) {
        core::tratarErro(std::current_exception());
    }
}

void TFrmAplic2019::closeEvent(QCloseEvent* event)
{
    if (m_emExecucao) {
        // The run's engine module lives in this screen.
        event->ignore();
        return;
    }
    try {
        GravaINI();
    } catch (...) {
        core::tratarErro(std::current_exception());
    }
    QWidget::closeEvent(event);
}

bool TFrmAplic2019::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == ui->lstOpcoes->viewport())
        ajustarColunasOpcoes();
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            auto* tecla = static_cast<QKeyEvent*>(event);
            if (tecla->key() == Qt::Key_F11 && (tecla->modifiers() & Qt::ControlModifier)) {
                try {
                    FazAberturaDesenv();
                } catch (...) {
                    core::tratarErro(std::current_exception());
                }
                return true;
            }
            if (widget == ui->Memo1 && tecla->key() == Qt::Key_A &&
                (tecla->modifiers() & Qt::ControlModifier)) {
                ui->Memo1->selectAll();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- showing, lists and settings ---

void TFrmAplic2019::FormShow()
{
    ui->PageGeral->setTabVisible(ui->PageGeral->indexOf(ui->TabSQL), m_desenv);
    mostrarLogPagina(false);
    ui->PageGeral->setCurrentWidget(ui->TabGeracao);

    preencherEntidades();
    QFile::remove(m_dm.ambiente().pastaPrograma + kArquivoLogErros);
    restaurarINI();
    ComboTIPOChange();
    ui->ComboTIPO->setFocus();
}

void TFrmAplic2019::preencherEntidades()
{
    const QSignalBlocker bloqueio(ui->Cbent);
    ui->Cbent->clear();
    m_dm.abrirEntidade();
    data::ClientDataSet& entidades = m_dm.CdsEntidade;
    for (entidades.first(); !entidades.eof(); entidades.next()) {
        const int codigo = int(entidades.value(QStringLiteral("EMPRESA")).toInt());
        // The code travels as the item's data: the text shows at least four digits, and a
        // code of five digits or more stays whole.
        ui->Cbent->addItem(QString::number(codigo).rightJustified(4, u'0') + QStringLiteral(" - ") +
                               entidades.value(QStringLiteral("NOME")).toString(),
                           codigo);
    }
    ui->Cbent->setCurrentIndex(ui->Cbent->count() > 0 ? 0 : -1);
}

void TFrmAplic2019::restaurarINI()
{
    const core::ParametrosTcemt ini(core::CaminhoDB(QStringLiteral("D"), m_dm.ambiente()));
    auto escolher = [](QComboBox* combo, int indice) {
        const QSignalBlocker bloqueio(combo);
        combo->setCurrentIndex(indice >= 0 && indice < combo->count() ? indice : -1);
    };
    ui->EdtLocal->setText(ini.caminho());
    escolher(ui->ComboTIPO, ini.tipoArquivo());
    ui->EdDtTemp->setDateText(ini.dataTempestivo());
    escolher(ui->CbMes, ini.referencia());
    escolher(ui->Cbent, ini.entidade());
}

void TFrmAplic2019::ComboTIPOChange()
{
    const int indice = ui->ComboTIPO->currentIndex();
    const bool mensal = indice == int(IndiceCarga::Mensal);
    const bool imediato = indice == int(IndiceCarga::EnvioImediato);
    if (mensal) {
        if (ui->CbMes->currentIndex() < 0)
            ui->CbMes->setCurrentIndex(0);
    } else {
        ui->CbMes->setCurrentIndex(-1);
    }
    ui->CbMes->setEnabled(mensal);
    ui->EdDtTemp->setVisible(imediato);
    ui->CbMes->setVisible(!imediato);
    ui->Label1->setText(imediato ? QStringLiteral("Data de Referência")
                                 : QStringLiteral("Mês de Referência"));
    ui->BtnLicitacao->setEnabled(imediato);
    PreencheEscolheArq();
}

void TFrmAplic2019::PreencheEscolheArq()
{
    const int indice = ui->ComboTIPO->currentIndex();
    if (indice < 0)
        return;
    // The names come from the engine's catalogue, each load type's list in the order the
    // screen always showed it.
    ui->lstOpcoes->clear();
    for (const QString& layout : layoutsDaTela(IndiceCarga(indice))) {
        auto* item = new QListWidgetItem(layout, ui->lstOpcoes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ajustarColunasOpcoes();
    CheckBoxXMLClick();
}

void TFrmAplic2019::CheckBoxXMLClick()
{
    for (int i = 0; i < ui->lstOpcoes->count(); ++i) {
        QListWidgetItem* item = ui->lstOpcoes->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TFrmAplic2019::ajustarColunasOpcoes()
{
    // Four columns share the list's width; where four would cut the longest name, as many as
    // hold it whole. More items than the columns hold flow into further columns reached by the
    // horizontal scroll bar.
    int nome = 0;
    for (int i = 0; i < ui->lstOpcoes->count(); ++i)
        nome = std::max(nome, ui->lstOpcoes->sizeHintForIndex(ui->lstOpcoes->model()->index(i, 0)).width());
    const int visivel = ui->lstOpcoes->viewport()->width();
    const int colunas = std::clamp(visivel / std::max(1, nome + kFolgaOpcoes), 1, kColunasOpcoes);
    const int largura = std::max({1, visivel / colunas, nome + kFolgaOpcoes});
    const int altura = ui->lstOpcoes->fontMetrics().height() + 4;
    if (ui->lstOpcoes->gridSize() != QSize(largura, altura))
        ui->lstOpcoes->setGridSize(QSize(largura, altura));
}

QStringList TFrmAplic2019::layoutsMarcados() const
{
    QStringList marcados;
    for (int i = 0; i < ui->lstOpcoes->count(); ++i) {
        if (ui->lstOpcoes->item(i)->checkState() == Qt::Checked)
            marcados.append(ui->lstOpcoes->item(i)->text().trimmed());
    }
    return marcados;
}

void TFrmAplic2019::BtnAbreClick()
{
    esconderEspera();
    const QString inicial = ui->EdtLocal->text();
    const std::optional<QString> pasta = m_escolherPasta(inicial);
    if (!pasta)
        return;
    ui->EdtLocal->setText(pasta->endsWith(u'/') ? *pasta : *pasta + u'/');
}

std::optional<int> TFrmAplic2019::entidadeEscolhida() const
{
    if (ui->Cbent->currentIndex() < 0 || ui->Cbent->currentText().isEmpty())
        return std::nullopt;
    return ui->Cbent->currentData().toInt();
}

void TFrmAplic2019::BtnLicitacaoClick()
{
    const std::optional<int> entidade = entidadeEscolhida();
    if (!entidade) {
        aviso(QStringLiteral("Selecione a Entidade!"));
        controls::focarCampo(*ui->Cbent);
        return;
    }
    const EscolhaLicitacao escolha = m_escolherLicitacao(*entidade);
    if (!escolha.selecionada)
        return;
    if (escolha.dataEnvio)
        ui->EdDtTemp->setDateValue(*escolha.dataEnvio);
    ui->EdDtTemp->setFocus();
    ui->pnSituacao_Licitacao->move((width() - ui->pnSituacao_Licitacao->width()) / 2,
                                   (height() - ui->pnSituacao_Licitacao->height()) / 2);
    ui->pnSituacao_Licitacao->setVisible(true);
    ui->pnSituacao_Licitacao->raise();
    ui->CkTodas->setChecked(true);
    CkTodasClick();
}

void TFrmAplic2019::CkTodasClick()
{
    const bool marcado = ui->CkTodas->isChecked();
    for (int i = 1; i <= 13; ++i) {
        if (auto* caixaSituacao = findChild<QCheckBox*>(QStringLiteral("CkSit%1").arg(i, 2, 10, QChar(u'0'))))
            caixaSituacao->setChecked(marcado);
    }
}

void TFrmAplic2019::Button1Click()
{
    ui->pnSituacao_Licitacao->setVisible(false);
}

QString TFrmAplic2019::situacoes() const
{
    QString texto;
    for (int i = 1; i <= 13; ++i) {
        const auto* caixaSituacao =
            findChild<QCheckBox*>(QStringLiteral("CkSit%1").arg(i, 2, 10, QChar(u'0')));
        texto += caixaSituacao && caixaSituacao->isChecked() ? u'1' : u'0';
    }
    return texto;
}

QString TFrmAplic2019::pastaDoTipo() const
{
    const int indice = ui->ComboTIPO->currentIndex();
    if (indice < 0)
        return m_pasta;
    if (indice == int(IndiceCarga::Mensal))
        return QStringLiteral("CARGA MENSAL (") + ui->CbMes->currentText().left(2) + QStringLiteral(")/");
    return ui->ComboTIPO->currentText() + u'/';
}

void TFrmAplic2019::GravaINI()
{
    m_pasta = pastaDoTipo();
    const QString local = ui->EdtLocal->text();
    core::ParametrosTcemt ini(core::CaminhoDB(QStringLiteral("D"), m_dm.ambiente()));
    ini.setCaminho(local);
    ini.setCaminhoVisual(local + m_pasta);
    ini.setTipoArquivo(ui->ComboTIPO->currentIndex());
    ini.setDataTempestivo(ui->EdDtTemp->DateText());
    ini.setReferencia(ui->CbMes->currentIndex());
    ini.setEntidade(ui->Cbent->currentIndex());
    // Without a run in this screen's life there is no folder of a last generation: the one
    // stored by an earlier run stays for the packet viewer.
    if (!m_caminho.isEmpty())
        ini.setUltimoCaminhoGerado(m_caminho + m_pasta);
}

// --- log page ---

void TFrmAplic2019::mostrarLogPagina(bool visivel)
{
    ui->PageGeral->setTabVisible(ui->PageGeral->indexOf(ui->TabErros), visivel);
}

void TFrmAplic2019::ComboFiltroErroChange()
{
    data::ClientDataSet& log = m_dm.CdsLog;
    if (log.fieldCount() == 0)
        return;
    QString filtro;
    switch (ui->ComboFiltroErro->currentIndex()) {
    case SoErros:
        filtro = QStringLiteral("(TIPO = 'E') ");
        break;
    case SoAdvertencias:
        filtro = QStringLiteral("(TIPO = 'A') ");
        break;
    default:
        break;
    }
    log.setFiltered(false);
    log.setFilter(nullptr);
    log.setFilterText(filtro);
    const QString arquivo = ui->ComboXML->currentText();
    if (arquivo != u"TODOS" && !arquivo.isEmpty()) {
        // The file is compared as a value, never pasted into the filter text.
        const QString tipo =
            filtro.isEmpty() ? QString() : (ui->ComboFiltroErro->currentIndex() == SoErros ? "E" : "A");
        log.setFilterText(QString());
        log.setFilter([tipo, arquivo](const data::RecordView& r) {
            return (tipo.isEmpty() || r.value(QStringLiteral("tipo")).toString() == tipo) &&
                   r.value(QStringLiteral("Arquivo")).toString() == arquivo;
        });
    }
    log.setFiltered(true);
    m_modeloLog->reload();
    arrumarColunasLog();
    if (m_modeloLog->rowCount() > 0)
        ui->DBGrid1->selectRow(0);
    atualizarDetalheLog();
}

void TFrmAplic2019::mostrarAchados(int erros, int advertencias)
{
    // The log opens on what this run found, whatever filter was chosen before: errors,
    // warnings, or both with the errors first (in the order they were logged, then the
    // warnings).
    data::ClientDataSet& log = m_dm.CdsLog;
    if (log.fieldCount() > 0 && log.isActive()) {
        log.clearIndexDefs();
        if (erros > 0 && advertencias > 0) {
            log.addIndex(kIndiceErrosPrimeiro, {QStringLiteral("tipo")}, true);
            log.setIndexName(kIndiceErrosPrimeiro);
        }
    }
    if (erros > 0 || advertencias > 0) {
        const QSignalBlocker bloqueio(ui->ComboFiltroErro);
        ui->ComboFiltroErro->setCurrentIndex(advertencias == 0 ? SoErros
                                             : erros == 0      ? SoAdvertencias
                                                               : ErrosEAdvertencias);
    }
    ComboFiltroErroChange();
}

void TFrmAplic2019::arrumarColunasLog()
{
    data::ClientDataSet& log = m_dm.CdsLog;
    QHeaderView* cabecalho = ui->DBGrid1->horizontalHeader();
    for (const char* memo : {"problema", "solucao"}) {
        const int coluna = log.fieldIndex(QString::fromLatin1(memo));
        if (coluna >= 0)
            ui->DBGrid1->setColumnHidden(coluna, true);
    }
    int posicao = 0;
    for (const ColunaLog& c : kColunasLog) {
        const int coluna = log.fieldIndex(QString::fromLatin1(c.campo));
        if (coluna < 0)
            continue;
        cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
        int largura = c.largura;
        if (c.ajustaAoTexto) {
            QStringList textos;
            for (int linha = 0; linha < m_modeloLog->rowCount(); ++linha)
                textos.append(m_modeloLog->index(linha, coluna).data().toString());
            largura = std::max(largura,
                               std::min(kLarguraMaximaLog,
                                        controls::larguraColuna(*ui->DBGrid1, *cabecalho, coluna, textos)));
        }
        if (largura > 0)
            ui->DBGrid1->setColumnWidth(coluna, largura);
    }
}

void TFrmAplic2019::atualizarDetalheLog()
{
    data::ClientDataSet& log = m_dm.CdsLog;
    const QModelIndex atual = ui->DBGrid1->currentIndex();
    if (!log.isActive() || !atual.isValid() || atual.row() >= log.recordCount()) {
        ui->mmProblema->clear();
        ui->mmSolucao->clear();
        return;
    }
    log.setRecNo(atual.row() + 1);
    // The texts keep their lone CR line breaks; the memos show them as lines.
    ui->mmProblema->setPlainText(log.value(QStringLiteral("problema")).toString().replace(u'\r', u'\n'));
    ui->mmSolucao->setPlainText(log.value(QStringLiteral("solucao")).toString().replace(u'\r', u'\n'));
}

void TFrmAplic2019::DBGrid1TitleClick(int coluna)
{
    data::ClientDataSet& log = m_dm.CdsLog;
    if (coluna < 0 || coluna >= log.fieldCount())
        return;
    // The highlighted row stays on the same log row in the new order (the sort itself goes to
    // the first record), and the memos with it.
    auto valoresDaLinha = [this](int linha) {
        QVariantList valores;
        for (int c = 0; c < m_modeloLog->columnCount(); ++c)
            valores.append(m_modeloLog->index(linha, c).data(Qt::EditRole));
        return valores;
    };
    const QModelIndex atual = ui->DBGrid1->currentIndex();
    const QVariantList escolhida = atual.isValid() ? valoresDaLinha(atual.row()) : QVariantList();
    core::ORDENA_GRID(&log, log.field(coluna).name);
    m_modeloLog->reload();
    int linha = 0;
    while (!escolhida.isEmpty() && linha < m_modeloLog->rowCount() && valoresDaLinha(linha) != escolhida)
        ++linha;
    if (linha < m_modeloLog->rowCount())
        ui->DBGrid1->selectRow(linha);
    atualizarDetalheLog();
}

void TFrmAplic2019::RzBitBtn1Click()
{
    data::ClientDataSet& log = m_dm.CdsLog;
    if (!log.isActive() || log.recordCount() == 0) {
        mensagemSimples(QStringLiteral("Não há registros para Imprimir!!!"));
        return;
    }
    try {
        m_dm.RelLog();
    } catch (const core::Erro& erro) {
        // No report printer installed in this build: the data module says so.
        aviso(erro.mensagem());
    }
}

// --- closing and developer mode ---

void TFrmAplic2019::BtnFecharClick()
{
    Parar = true;
    if (m_emExecucao)
        return;
    ui->BtnFechar->setEnabled(true);
    ui->BtnConfirma->setEnabled(true);
    if (ui->BtnFechar->text() == u"Fechar") {
        close();
        return;
    }
    ui->BtnFechar->setText(QStringLiteral("Fechar"));
}

void TFrmAplic2019::FazAberturaDesenv()
{
    if (!m_dm.AbreDesenv)
        return;
    // The developer's output folder lives under the system's temporary folder, named after
    // the client folder and the year folder of the exercise's data folder.
    const QStringList partes = core::CaminhoDB(QStringLiteral("D"), m_dm.ambiente()).split(u'/');
    if (partes.size() < 5)
        return;
    QString local = QDir::tempPath() + QStringLiteral("/MT - APLIC/") + partes[3].mid(5, 200) + u'/';
    QDir().mkpath(local);
    local += partes[4].mid(3, 4) + u'/';
    QDir().mkpath(local);
    ui->EdtLocal->setText(local);

    ui->CheckIgnoraRecDes->setVisible(true);
    ui->CheckFonteRecurso->setVisible(true);
    ui->CheckFonteRecurso->setChecked(false);
    ui->LabErroIgnorado->setVisible(true);
    ui->LabContaDuplicada->setVisible(true);
    m_desenv = true;
    ui->PageGeral->setTabVisible(ui->PageGeral->indexOf(ui->TabSQL), true);
}

// --- progress (the engine's view of the screen) ---

void TFrmAplic2019::limparLista()
{
    ui->LstArqs->clear();
    Ilst = nullptr;
}

void TFrmAplic2019::adicionarLinha(const QString& arquivo, const QString& tipoArquivo, ImagemEstado imagem)
{
    Ilst = new QTreeWidgetItem(ui->LstArqs, QStringList{arquivo, tipoArquivo});
    Ilst->setIcon(Arquivo, iconeEstado(imagem));
    Ilst->setData(Arquivo, Qt::UserRole, int(imagem));
    for (int coluna : {TipoArquivo, Registros, Data, Tamanho})
        Ilst->setTextAlignment(coluna, Qt::AlignCenter);
    ui->LstArqs->scrollToItem(Ilst);
}

void TFrmAplic2019::completarLinha(const QString& registros, const QString& data, const QString& tamanho,
                                   const QString& status, ImagemEstado imagem)
{
    if (!Ilst)
        return;
    Ilst->setText(Registros, registros);
    Ilst->setText(Data, data);
    Ilst->setText(Tamanho, tamanho);
    Ilst->setTextAlignment(Tamanho, Qt::AlignRight | Qt::AlignVCenter);
    Ilst->setText(Status, status);
    Ilst->setIcon(Arquivo, iconeEstado(imagem));
    Ilst->setData(Arquivo, Qt::UserRole, int(imagem));
    if (const std::optional<QColor> cor = corDaLinha(status, 5)) {
        for (int coluna = 0; coluna < QuantidadeColunas; ++coluna)
            Ilst->setBackground(coluna, *cor);
    }
}

void TFrmAplic2019::marcarLinhaAtual(ImagemEstado imagem)
{
    if (!Ilst)
        return;
    Ilst->setIcon(Arquivo, iconeEstado(imagem));
    Ilst->setData(Arquivo, Qt::UserRole, int(imagem));
}

void TFrmAplic2019::parcialTotal(int total)
{
    // A total of 0 (a file without records, the run's preparation) shows an empty bar; the
    // toolkit would animate a bar with no range as busy.
    ui->ProgParcial->setMaximum(std::max(total, 1));
}

void TFrmAplic2019::parcialPosicao(int posicao)
{
    ui->ProgParcial->setValue(posicao);
}

void TFrmAplic2019::avancarParcial()
{
    ui->ProgParcial->setValue(std::min(ui->ProgParcial->value() + 1, ui->ProgParcial->maximum()));
}

void TFrmAplic2019::avancarTotal()
{
    ui->ProgTotal->setValue(std::min(ui->ProgTotal->value() + 1, ui->ProgTotal->maximum()));
}

void TFrmAplic2019::labTotal(const QString& texto)
{
    ui->LabTotal->setText(texto);
}

void TFrmAplic2019::labParcial(const QString& texto)
{
    ui->LabParcial->setText(texto);
}

void TFrmAplic2019::labContaErros(const QString& texto)
{
    ui->LabContaErros->setText(texto);
}

void TFrmAplic2019::trace(const QString& linha)
{
    ui->Memo1->appendPlainText(linha);
}

void TFrmAplic2019::processEvents()
{
    QCoreApplication::processEvents();
}

// --- the run ---

void TFrmAplic2019::totalMaximo(int total)
{
    ui->ProgTotal->setMaximum(std::max(total, 1));
}

void TFrmAplic2019::totalPosicao(int posicao)
{
    ui->ProgTotal->setValue(posicao);
}

void TFrmAplic2019::inicioGeracao()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->BtnFechar->setText(QStringLiteral("Cancelar"));
    QCoreApplication::processEvents();
}

void TFrmAplic2019::BtnConfirmaClick()
{
    if (m_emExecucao)
        return;
    // No second run, and no close, can start while this one goes on (the engine lets
    // window messages run after every record).
    m_emExecucao = true;
    ui->BtnConfirma->setEnabled(false);
    ui->BtnFechar->setEnabled(false);
    reiniciarProgresso();
    const MensagensSemEspera mensagens([this] { esconderEspera(); });
    try {
        const EscolhaGeracao escolha = escolhaDaTela();
        // The engine's checks come in two parts, with the screen's own steps between them
        // (verificarEscolha). The first part comes before the wait window, so that a run
        // stopped by the events' version never shows it.
        if (const std::optional<port::Message> parada = verificarBase(m_dm.Conexao(), escolha)) {
            port::MessageService::current().show(*parada);
        } else {
            mostrarLogPagina(false);
            ui->PageGeral->setCurrentWidget(ui->TabGeracao);
            m_espera = std::make_unique<core::TfrmAguardeVista>(this);
            m_espera->mostrar();
            ui->LabErroIgnorado->setText(QStringLiteral("..."));
            ui->LabContaErros->setText(QStringLiteral("..."));
            ui->LabContaMov->clear();
            Parar = false;
            ui->Memo1->clear();
            {
                const QSignalBlocker bloqueio(ui->ComboXML);
                ui->ComboXML->clear();
                ui->ComboXML->addItem(QStringLiteral("TODOS"));
                ui->ComboXML->setCurrentIndex(0);
            }
            // The wait window stays up through the run; every message hides it first, as it
            // stays on top and would cover the message.
            if (!verificarEscolha(escolha) || !gerar(escolha))
                reiniciarProgresso();
        }
    } catch (...) {
        m_espera.reset();
        m_emExecucao = false;
        ui->BtnConfirma->setEnabled(true);
        ui->BtnFechar->setEnabled(true);
        throw;
    }
    m_espera.reset();
    m_emExecucao = false;
    ui->BtnConfirma->setEnabled(true);
    ui->BtnFechar->setEnabled(true);
}

EscolhaGeracao TFrmAplic2019::escolhaDaTela() const
{
    EscolhaGeracao escolha;
    const int indiceCarga = ui->ComboTIPO->currentIndex();
    // Without a load type the run stops before the engine reads it.
    if (indiceCarga >= 0)
        escolha.carga = IndiceCarga(indiceCarga);
    escolha.mes = escolha.carga == IndiceCarga::Mensal ? ui->CbMes->currentText().left(2).toInt() : 1;
    escolha.entidade = entidadeEscolhida();
    // A folder typed by hand has no separator at the end, and the load-type folder goes
    // under it, not beside it ("/tmp/saidaCARGA MENSAL (01)").
    escolha.pastaSaida = ui->EdtLocal->text();
    if (!escolha.pastaSaida.isEmpty() && !escolha.pastaSaida.endsWith(u'/'))
        escolha.pastaSaida += u'/';
    escolha.dataReferencia = ui->EdDtTemp->DateValue();
    try {
        escolha.pastaDados = core::CaminhoDB(QStringLiteral("D"), m_dm.ambiente());
    } catch (const std::exception&) {
        // Without the data folder the invoices' files are reported missing, one by one.
    }
    escolha.layoutsMarcados = layoutsMarcados();
    escolha.gerarSemRegistros = ui->CkReg->isChecked();
    escolha.gerarAssinatura = ui->CheckAssinatura->isChecked();
    escolha.novaClassificacaoItem = ui->CheckNovaClassificacaoItem->isChecked();
    escolha.ignorarReceitaDespesa = ui->CheckIgnoraRecDes->isChecked();
    escolha.itensLote = ui->chkItensLote->isChecked();
    escolha.situacoes = situacoes();
    return escolha;
}

bool TFrmAplic2019::verificarEscolha(const EscolhaGeracao& escolha)
{
    ui->EdtLocal->setText(escolha.pastaSaida);
    m_caminho = escolha.pastaSaida;
    limparLista();
    m_pathAplic = m_localTabelas();
    if (m_pathAplic.isEmpty())
        return false;

    if (!escolha.entidade) {
        aviso(QStringLiteral("Selecione a Entidade!"));
        return false;
    }
    if (const std::optional<port::Message> parada = verificarPastaSaida(m_caminho)) {
        port::MessageService::current().show(*parada);
        BtnAbreClick();
        return false;
    }
    if (ui->ComboTIPO->currentIndex() < 0) {
        aviso(QStringLiteral("Selecione pelo menos 1(um) tipo de arquivo a ser gerado!"));
        return false;
    }
    // The immediate-sending load selects its biddings by this date: without it the run
    // would select none and report success.
    if (escolha.carga == IndiceCarga::EnvioImediato && !escolha.dataReferencia.isValid()) {
        aviso(QStringLiteral("Informe a Data de Referência!"));
        controls::focarCampo(*ui->EdDtTemp);
        return false;
    }

    GravaINI();
    return true;
}

void TFrmAplic2019::esconderEspera()
{
    if (m_espera)
        m_espera->hide();
}

void TFrmAplic2019::reiniciarProgresso()
{
    for (QProgressBar* barra : {ui->ProgParcial, ui->ProgTotal}) {
        barra->setMaximum(std::max(barra->maximum(), 1));
        barra->reset();
    }
}

bool TFrmAplic2019::gerar(const EscolhaGeracao& escolha)
{
    // A new log fills in the order its rows come; the order of the last one goes with it.
    m_dm.CdsLog.clearIndexDefs();
    RecursosGeracao recursos{.conexao = m_dm.Conexao(),
                             .cdsLog = m_dm.CdsLog,
                             .cdsHash = m_dm.CdsHash,
                             .progresso = *this,
                             .pathAplic = m_pathAplic,
                             .pastaPrograma = m_dm.ambiente().pastaPrograma};
    ResultadoGeracao resultado = executarGeracao(escolha, recursos, m_escritores);
    if (m_desenv && resultado.duplicadosRemovidos)
        ui->LabContaDuplicada->setText(QString::number(*resultado.duplicadosRemovidos));
    if (!resultado.iniciada) {
        port::MessageService::current().show(resultado.mensagem);
        QCoreApplication::processEvents();
        return false;
    }

    m_tipoArq = resultado.opcoes.TIPOARQ;
    m_cdsOpcoes = resultado.opcoes;
    m_pasta = resultado.pasta;
    if (resultado.modulo) {
        _dmarqs = resultado.modulo.get();
        m_modulos.push_back(std::move(resultado.modulo));
    }
    QApplication::restoreOverrideCursor();
    m_espera.reset();
    m_modeloLog->reload();

    if (!resultado.concluida) {
        // The close button keeps "Cancelar" until it is pressed once.
        port::MessageService::current().show(resultado.mensagem);
        return true;
    }

    avancarTotal();
    ui->BtnFechar->setText(QStringLiteral("Fechar"));
    QCoreApplication::processEvents();

    mostrarAchados(resultado.erros, resultado.advertencias);
    port::MessageService::current().show(resultado.mensagem);
    if (resultado.erros > 0) {
        mostrarLogPagina(true);
        ui->PageGeral->setCurrentWidget(ui->TabErros);
    } else if (resultado.advertencias > 0) {
        mostrarLogPagina(true);
    }
    ui->DBGrid1->setEnabled(true);
    QCoreApplication::processEvents();
    return true;
}

} // namespace engine
