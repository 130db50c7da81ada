#include "core/UPrincipalMT8.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/DMAplic2019.h"
#include "core/Funcoes.h"
#include "core/Icones.h"
#include "core/NivelReceita.h"
#include "core/TabelaTribunal.h"
#include "core/TabelasAplic.h"
#include "core/UAguardeVista.h"
#include "core/VerificacoesInicio.h"
#include "core/uAppException.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"
#include "port/PtBr.h"

namespace core {

namespace {

constexpr QStringView kSiteAplic = u"https://www.tce.mt.gov.br/aplic";
constexpr QStringView kSiteFabricante = u"https://www.quorvane.com.br";
constexpr QStringView kNomeFabricante = u"Quorvane Sistemas";
constexpr QStringView kEnderecoFabricante = u"www.quorvane.com.br";
constexpr QStringView kNaoDisponivel = u"Opção não disponível nesta versão.";
// How long an end request waits for a screen that refused to close (a run going on).
constexpr int kEsperaEncerrar = 500;
const QColor kTeal(0, 128, 128);
// The left panel's usual width; a longer caption widens it.
constexpr int kLarguraPainel = 225;
// The banner's height, and the least it takes: the foot of its title's labels.
constexpr int kAlturaBanner = 71;
constexpr int kMenorBanner = 64;

// What an item does when clicked.
enum class Acao {
    Filha,    // a module screen as a maximised MDI child
    Dialogo,  // a modal dialog
    Especial, // its own steps (web page, external program, court-table checks)
};

struct DefinicaoItem {
    ItemMenu item;
    int grupo;
    const char* nome;
    const char16_t* legenda;
    Acao acao;
    bool aguarde = false; // the wait window around the opening
    // The register tree has no close step of its own: closing it only minimises it, and it
    // stays the active screen until the next item or "Sair" frees it.
    bool minimizaAoFechar = false;
};

constexpr DefinicaoItem kItens[] = {
    {.item = ItemMenu::GerarXml,
     .grupo = 0,
     .nome = "btnGerarXml",
     .legenda = u"Gerar XML",
     .acao = Acao::Filha},
    {.item = ItemMenu::SiteAplic,
     .grupo = 0,
     .nome = "btnSiteAplic",
     .legenda = u"Site Aplic PUG",
     .acao = Acao::Especial},
    {.item = ItemMenu::LrfCidadao,
     .grupo = 0,
     .nome = "btnLrfCidadao",
     .legenda = u"LRF Cidadão",
     .acao = Acao::Filha},
    {.item = ItemMenu::DiarioRazao,
     .grupo = 0,
     .nome = "btnDiarioRazao",
     .legenda = u"Diário Razão",
     .acao = Acao::Especial},
    {.item = ItemMenu::Entidades,
     .grupo = 1,
     .nome = "btnEntidades",
     .legenda = u"Entidades",
     .acao = Acao::Filha,
     .aguarde = true},
    {.item = ItemMenu::TipoOrgao,
     .grupo = 1,
     .nome = "btnTipoOrgao",
     .legenda = u"Tipo de Órgão",
     .acao = Acao::Especial},
    {.item = ItemMenu::ArquivosPadrao,
     .grupo = 1,
     .nome = "btnArquivosPadrao",
     .legenda = u"Arquivos Padrão APLIC",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::LancamentoManual,
     .grupo = 1,
     .nome = "btnLancamentoManual",
     .legenda = u"Lançamento Manual",
     .acao = Acao::Filha,
     .minimizaAoFechar = true},
    {.item = ItemMenu::Receitas,
     .grupo = 1,
     .nome = "btnReceitas",
     .legenda = u"Receitas",
     .acao = Acao::Especial},
    {.item = ItemMenu::ConfiguracoesGerais,
     .grupo = 1,
     .nome = "btnConfiguracoesGerais",
     .legenda = u"Configurações Gerais",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::Dotacoes,
     .grupo = 1,
     .nome = "btnDotacoes",
     .legenda = u"Dotações",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::ImportarXls,
     .grupo = 1,
     .nome = "btnImportarXls",
     .legenda = u"Importar XLS",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::CadGeral,
     .grupo = 1,
     .nome = "btnCadGeral",
     .legenda = u"Cad.Geral",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::Materiais,
     .grupo = 1,
     .nome = "btnMateriais",
     .legenda = u"Materiais",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::CategRestos,
     .grupo = 1,
     .nome = "btnCategRestos",
     .legenda = u"Categ.Restos a Pagar",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::TipoRpps,
     .grupo = 1,
     .nome = "btnTipoRpps",
     .legenda = u"Tipo RPPS",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::Atualizacoes,
     .grupo = 1,
     .nome = "btnAtualizacoes",
     .legenda = u"Atualizações para Lançamento Contábil",
     .acao = Acao::Dialogo},
    {.item = ItemMenu::Anexos,
     .grupo = 2,
     .nome = "btnAnexos",
     .legenda = u"Anexos",
     .acao = Acao::Filha,
     .aguarde = true},
};

struct DefinicaoGrupo {
    const char* nome;
    const char16_t* legenda;
};
constexpr DefinicaoGrupo kGrupos[] = {
    {"RzGroup1", u"Geração"}, {"RzGroup2", u"Configurações"}, {"RzGroup3", u"Anexos"}};

const DefinicaoItem& definicao(ItemMenu item)
{
    for (const DefinicaoItem& d : kItens)
        if (d.item == item)
            return d;
    return kItens[0];
}

// Window updates stay off while a module screen is replaced, and come back on every path.
class TravaAtualizacao {
public:
    explicit TravaAtualizacao(QWidget* janela) : m_janela(janela) { m_janela->setUpdatesEnabled(false); }
    ~TravaAtualizacao() { m_janela->setUpdatesEnabled(true); }
    TravaAtualizacao(const TravaAtualizacao&) = delete;
    TravaAtualizacao& operator=(const TravaAtualizacao&) = delete;

private:
    QWidget* m_janela;
};

// The frame property of a screen whose closing only minimises it.
constexpr char kMinimizaAoFechar[] = "minimizaAoFechar";

// A module screen that closes itself (its "Fechar" button) takes its MDI frame with it: the
// screen's own close step runs first and its answer decides, so a screen that refuses to close
// (a run going on) keeps its frame; a frame closed by its own button asks the screen the same
// way. The frame frees itself, and the screen with it, once closed.
class FechaMolduraComTela : public QObject {
public:
    FechaMolduraComTela(QMdiSubWindow* moldura, QWidget* tela)
        : QObject(moldura), m_moldura(moldura), m_tela(tela)
    {
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo != m_tela || evento->type() != QEvent::Close || m_repassando)
            return QObject::eventFilter(alvo, evento);
        m_repassando = true;
        QCoreApplication::sendEvent(m_tela, evento);
        m_repassando = false;
        // Closing a frame that is already closing (its own button) does nothing more.
        if (evento->isAccepted())
            m_moldura->close();
        return true;
    }

private:
    QMdiSubWindow* m_moldura;
    QWidget* m_tela;
    bool m_repassando = false;
};

// Turns the closing of a module screen into minimising it.
class MinimizaAoFechar : public QObject {
public:
    explicit MinimizaAoFechar(QMdiSubWindow* janela) : QObject(janela), m_janela(janela) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo == m_janela && evento->type() == QEvent::Close) {
            evento->ignore();
            m_janela->showMinimized();
            return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    QMdiSubWindow* m_janela;
};

// The status bar's scrolling court name.
class Letreiro : public QWidget {
public:
    Letreiro(const QString& texto, QWidget* parent) : QWidget(parent), m_texto(texto)
    {
        setFont(QFont(QStringLiteral("Verdana"), 8));
        setAccessibleName(texto);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // One pixel at a time across the room the pane has beside the text, to and fro: the
            // text moves and is always read whole.
            const int folga = std::max(0, width() - fontMetrics().horizontalAdvance(m_texto));
            m_posicao += m_passo;
            if (m_posicao <= 0 || m_posicao >= folga) {
                m_posicao = std::clamp(m_posicao, 0, folga);
                m_passo = -m_passo;
            }
            update();
        });
        timer->start(50);
    }

    // The pane holds the whole text with room to spare, so the text passes through it whole.
    QSize sizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(m_texto) + kFolga, fontMetrics().height() + 4);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.setFont(font());
        pintor.drawText(QRect(m_posicao, 0, fontMetrics().horizontalAdvance(m_texto), height()),
                        Qt::AlignVCenter | Qt::AlignLeft, m_texto);
    }

private:
    static constexpr int kFolga = 60;
    QString m_texto;
    int m_posicao = 0;
    int m_passo = 1;
};

// A label of the maker panel: the hand cursor, and a click opens the maker's page.
class Vinculo : public QLabel {
public:
    Vinculo(const QString& texto, std::function<void()> clique, QWidget* parent)
        : QLabel(texto, parent), m_clique(std::move(clique))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        m_clique();
    }

private:
    std::function<void()> m_clique;
};

} // namespace

TFrmPrincipalMT8::TFrmPrincipalMT8(TDM& dm, TDMAplic2019& dmAplic, TelasPrincipal telas,
                                   const QStringList& argumentos, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_dmAplic(dmAplic), m_telas(std::move(telas)), m_argumentos(argumentos)
{
    setObjectName(QStringLiteral("FrmPrincipalMT8"));
    setWindowTitle(QStringLiteral("TCE-MT - 2019"));
    setWindowIcon(iconePrograma());
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* colunas = new QVBoxLayout(central);
    colunas->setContentsMargins(0, 0, 0, 0);
    colunas->setSpacing(0);
    montarBanner(central);
    auto* meio = new QHBoxLayout;
    meio->setSpacing(0);
    meio->addWidget(montarPainelEsquerdo());
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // Where a screen is only a little taller than the area (Entidades under a window manager's
    // title bar on a netbook's screen), the banner gives it the few pixels down to the foot of
    // its title, rather than the screen scrolling.
    rolarAreaDeTelas(*m_mdi, central->findChild<QWidget*>(QStringLiteral("RzPanel1")), kMenorBanner);
    meio->addWidget(m_mdi, 1);
    colunas->addLayout(meio, 1);
    setCentralWidget(central);
    montarStatus();
    // Every window the program opens over this one fits the screen it opens on.
    qApp->installEventFilter(new AjusteAoEcra(this));

    // What the form's creation does: the version pane and the developer switch.
    m_vrs->setText(QStringLiteral("Vrs: ") + GetBuildInfo());
    m_dm.AbreDesenv = abreDesenvolvimento(m_argumentos);

    m_terminar = [this] {
        close();
        QCoreApplication::quit();
    };
    m_abrirEndereco = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

TFrmPrincipalMT8::~TFrmPrincipalMT8() = default;

void TFrmPrincipalMT8::montarBanner(QWidget* central)
{
    auto* banner = new QWidget(central);
    banner->setObjectName(QStringLiteral("RzPanel1"));
    banner->setFixedHeight(kAlturaBanner);
    banner->setAutoFillBackground(true);
    QPalette p = banner->palette();
    p.setColor(QPalette::Window, Qt::black);
    banner->setPalette(p);

    auto* titulo = new QLabel(QStringLiteral("VUV/AD"), banner);
    titulo->setObjectName(QStringLiteral("Image7"));
    titulo->setStyleSheet(QStringLiteral("color: #00B0B0; font: bold italic 30px 'Bookman Old Style';"));
    titulo->setGeometry(12, 4, 260, 60);
    // "- 2019" twice, the black one a little lower and to the right: a shadow.
    auto* ano1 = new QLabel(QStringLiteral("- 2019"), banner);
    ano1->setObjectName(QStringLiteral("LabANO1"));
    ano1->setStyleSheet(QStringLiteral("color: #404040; font: bold italic 37px 'Bookman Old Style';"));
    ano1->setGeometry(289, 4, 200, 60);
    auto* ano2 = new QLabel(QStringLiteral("- 2019"), banner);
    ano2->setObjectName(QStringLiteral("LabANO2"));
    ano2->setStyleSheet(QStringLiteral("color: white; font: bold italic 37px 'Bookman Old Style';"));
    ano2->setGeometry(281, 0, 200, 60);
    auto* tit = new QLabel(banner);
    tit->setObjectName(QStringLiteral("TIT"));

    auto* sair = new QToolButton(banner);
    sair->setObjectName(QStringLiteral("SpeedButton1"));
    sair->setProperty("Tag", 99);
    sair->setText(QStringLiteral("Sair"));
    // A white glyph on the black banner; under the mouse the button turns teal, so its white
    // caption stays readable.
    sair->setIcon(iconeSair());
    sair->setIconSize(QSize(32, 32));
    sair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    sair->setAutoRaise(true);
    sair->setCursor(Qt::PointingHandCursor);
    sair->setToolTip(QStringLiteral("Sair"));
    sair->setStyleSheet(QStringLiteral("QToolButton { color: white; font: bold 9pt 'Tahoma'; border: none;"
                                       " background: transparent; padding: 2px 6px; }"
                                       " QToolButton:hover { background: #008080; border-radius: 4px; }"
                                       " QToolButton:pressed { background: #006060; }"));
    connect(sair, &QToolButton::clicked, this, [this] { Sair(); });

    auto* linha = new QHBoxLayout(banner);
    linha->setContentsMargins(0, 0, 8, 0);
    linha->addStretch(1);
    linha->addWidget(sair);
    qobject_cast<QVBoxLayout*>(central->layout())->addWidget(banner);
}

QWidget* TFrmPrincipalMT8::montarPainelEsquerdo()
{
    auto* painel = new QWidget;
    painel->setObjectName(QStringLiteral("RzPanel2"));
    // Tag 99: the window styling leaves the teal panel and its group bar with their own look.
    painel->setProperty("Tag", 99);
    painel->setAutoFillBackground(true);
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, kTeal);
    painel->setPalette(p);
    auto* coluna = new QVBoxLayout(painel);
    coluna->setContentsMargins(8, 8, 8, 0);
    coluna->setSpacing(4);

    auto* barra = new QWidget(painel);
    barra->setObjectName(QStringLiteral("RzGroupBar1"));
    barra->setProperty("Tag", 99);
    auto* grupos = new QVBoxLayout(barra);
    grupos->setContentsMargins(0, 0, 0, 0);
    const QString estiloGrupo =
        QStringLiteral("QPushButton { color: white; font: bold 9pt 'Tahoma'; text-align: left; padding: 4px;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #008080, stop:1 white); "
                       "border: none; }");
    const QString estiloItem = QStringLiteral("QToolButton { color: white; font: bold 8pt 'Tahoma'; border: "
                                              "none; padding: 2px 12px; text-align: left; }"
                                              " QToolButton:hover { text-decoration: underline; }");

    for (int g = 0; g < int(std::size(kGrupos)); ++g) {
        auto* cabeca = new QPushButton(QString::fromUtf16(kGrupos[g].legenda), barra);
        cabeca->setObjectName(QString::fromLatin1(kGrupos[g].nome));
        cabeca->setCheckable(true);
        cabeca->setStyleSheet(estiloGrupo);
        auto* itens = new QWidget(barra);
        itens->setObjectName(QString::fromLatin1(kGrupos[g].nome) + QStringLiteral("Itens"));
        auto* lista = new QVBoxLayout(itens);
        lista->setContentsMargins(0, 2, 0, 6);
        lista->setSpacing(1);
        for (const DefinicaoItem& d : kItens) {
            if (d.grupo != g)
                continue;
            auto* botao = new QToolButton(itens);
            botao->setObjectName(QString::fromLatin1(d.nome));
            botao->setText(QString::fromUtf16(d.legenda));
            botao->setStyleSheet(estiloItem);
            botao->setCursor(Qt::PointingHandCursor);
            botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            const ItemMenu item = d.item;
            connect(botao, &QToolButton::clicked, this, [this, item] { escolher(item); });
            lista->addWidget(botao);
        }
        itens->setVisible(false);
        grupos->addWidget(cabeca);
        grupos->addWidget(itens);
        m_grupos.push_back(cabeca);
        m_itensGrupo.push_back(itens);
        // Exclusive: opening one group closes the others.
        connect(cabeca, &QPushButton::toggled, this, [this, g](bool aberto) {
            if (aberto) {
                for (int outro = 0; outro < int(m_grupos.size()); ++outro)
                    if (outro != g)
                        m_grupos[std::size_t(outro)]->setChecked(false);
            }
            m_itensGrupo[std::size_t(g)]->setVisible(aberto);
        });
    }
    grupos->addStretch(1);
    coluna->addWidget(barra, 1);
    // The panel is as wide as its longest caption needs ("Atualizações para Lançamento
    // Contábil"), never narrower than its usual 225 pixels. The captions' own size hints come
    // from their font's metrics and the padding of their style.
    int largura = 0;
    for (QWidget* itens : m_itensGrupo)
        for (const QToolButton* botao : itens->findChildren<QToolButton*>())
            largura = std::max(largura, botao->sizeHint().width());
    for (const QPushButton* cabeca : m_grupos)
        largura = std::max(largura, cabeca->sizeHint().width());
    const QMargins margens = coluna->contentsMargins();
    painel->setFixedWidth(std::max(kLarguraPainel, largura + margens.left() + margens.right()));

    auto* fabricante = new QWidget(painel);
    fabricante->setObjectName(QStringLiteral("Panel4"));
    fabricante->setFixedHeight(109);
    fabricante->setAutoFillBackground(true);
    QPalette branco = fabricante->palette();
    branco.setColor(QPalette::Window, Qt::white);
    fabricante->setPalette(branco);
    auto* linhas = new QVBoxLayout(fabricante);
    auto abrirSite = [this] { abrirEndereco(kSiteFabricante.toString()); };
    auto* logo = new Vinculo(QString(), abrirSite, fabricante);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    logo->setAlignment(Qt::AlignCenter);
    auto* nome = new Vinculo(kNomeFabricante.toString(), abrirSite, fabricante);
    nome->setObjectName(QStringLiteral("Label4"));
    nome->setAlignment(Qt::AlignCenter);
    auto* endereco = new Vinculo(kEnderecoFabricante.toString(), abrirSite, fabricante);
    endereco->setObjectName(QStringLiteral("Label5"));
    endereco->setAlignment(Qt::AlignCenter);
    linhas->addWidget(logo);
    linhas->addWidget(nome);
    linhas->addWidget(endereco);
    coluna->addWidget(fabricante);
    return painel;
}

void TFrmPrincipalMT8::montarStatus()
{
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StsMain"));
    auto rotulo = [status](const char* nome) {
        auto* l = new QLabel(status);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    auto* letreiro = new Letreiro(QStringLiteral("Tribunal de Contas do Estado do Mato Grosso"), status);
    letreiro->setObjectName(QStringLiteral("Marquee"));
    m_exerc = rotulo("Exerc");
    m_data = rotulo("lblData");
    m_hora = rotulo("lblHora");
    m_vrs = rotulo("Vrs");
    m_nomeCliente = rotulo("NomeCliente");
    QLabel* sCliente = rotulo("SCliente");
    sCliente->setText(kNomeFabricante.toString());
    sCliente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(letreiro);
    status->addWidget(m_exerc);
    status->addWidget(m_data);
    status->addWidget(m_hora);
    status->addWidget(m_vrs);
    status->addWidget(m_nomeCliente, 1);
    status->addPermanentWidget(sCliente);

    atualizarRelogios();
    auto* relogio = new QTimer(this);
    connect(relogio, &QTimer::timeout, this, [this] { atualizarRelogios(); });
    relogio->start(100);
}

void TFrmPrincipalMT8::atualizarRelogios()
{
    const QDateTime agora = QDateTime::currentDateTime();
    m_data->setText(port::PtBr::formatDateTime(u"dddd, d' de 'mmmm' de 'yyyy", agora));
    m_hora->setText(port::PtBr::formatDateTime(u"h:nn:ss", agora));
}

void TFrmPrincipalMT8::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The sequence runs from inside the message loop, once the window is on screen.
    if (!m_inicioAgendado) {
        m_inicioAgendado = true;
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

FimInicio TFrmPrincipalMT8::FormShow()
{
    if (m_fimInicio != FimInicio::Pendente)
        return m_fimInicio;
    m_inicioAgendado = true;
    try {
        m_fimInicio = sequenciaInicio();
    } catch (...) {
        m_fimInicio = FimInicio::Interrompido;
        tratarErro(std::current_exception());
    }
    return m_fimInicio;
}

FimInicio TFrmPrincipalMT8::sequenciaInicio()
{
    port::MessageService& mensagens = port::MessageService::current();
    const QString programa = QCoreApplication::applicationName();

    // 1. The connection.
    if (!m_dm.conectarOuAvisar()) {
        terminar();
        return FimInicio::Terminado;
    }

    // 2. The exercise year of the installation record.
    m_dm.abrirCliente();
    m_anoAtu = m_dm.CdsCliente.value(QStringLiteral("MEXER")).toString();
    if (m_anoAtu != kAnoPermitido) {
        mensagens.show(port::Message::of(programa, mensagemAno(m_anoAtu), port::MsgIcon::None));
        close();
        return FimInicio::Fechado;
    }

    // 3. The caption.
    setWindowTitle(tituloPrincipal(dataExecutavel(), GetBuildInfo()));

    // 4. Exercise, client, groups.
    m_exerc->setText(QStringLiteral("Ex: ") + m_anoAtu);
    m_nomeCliente->setText(m_dm.CdsCliente.value(QStringLiteral("CLNT1")).toString());
    fecharGrupos();

    // 5. The court tables' folder.
    const QString local = VerSeTemProgAplic();
    setWindowTitle(windowTitle() + QStringLiteral(" Velmor: ") + local);

    // 6. The accounting product's table-definition program.
    VerificacaoVelmor velmor;
    try {
        velmor = verificarVelmor(port::findFile(m_dm.ambiente().pastaPrograma + kArquivoVelmor.toString()));
    } catch (const std::exception&) {
        velmor.situacao = SituacaoVelmor::ErroLeitura;
    }
    switch (velmor.situacao) {
    case SituacaoVelmor::Aceito:
        break;
    case SituacaoVelmor::Ausente:
        mensagens.show(port::Message::of(programa, mensagemVelmorAusente(), port::MsgIcon::None));
        close();
        return FimInicio::Fechado;
    case SituacaoVelmor::Desatualizado:
        ShowMessageEspecial(mensagemVelmorDesatualizado(velmor.versao, local), TipoDialogo::Aviso,
                            port::MsgButton::Ok, port::MsgButton::Ok, 0, {QStringLiteral("OK")},
                            QStringLiteral("Atenção"));
        close();
        return FimInicio::Fechado;
    case SituacaoVelmor::ErroLeitura: {
        const port::MsgButton resposta =
            ShowMessageEspecial(mensagemVelmorErro(local), TipoDialogo::Confirmacao,
                                port::MsgButton::Yes | port::MsgButton::No, port::MsgButton::Yes, 0,
                                {QStringLiteral("&Sim"), QStringLiteral("&Não")}, QStringLiteral("Atenção"));
        if (resposta == port::MsgButton::Yes)
            abrirDialogo(ItemMenu::ConfiguracoesGerais);
        terminar();
        return FimInicio::Terminado;
    }
    }

    // 7. The table-definition scripts applied to the database.
    m_dm.abrirAux(m_dm.CdsAux, QStringLiteral("SELECT * FROM VERSAO"));
    std::optional<int> nroScript;
    if (!m_dm.CdsAux.isEmpty())
        nroScript = int(m_dm.CdsAux.value(QStringLiteral("NROSCRIPT")).toInt());
    m_dm.CdsAux.close();
    if (!scriptAceito(nroScript)) {
        ShowMessageEspecial(mensagemTabDef(QString::number(nroScript.value_or(0))), TipoDialogo::Aviso,
                            port::MsgButton::Ok, port::MsgButton::Ok, 0, {QStringLiteral("OK")},
                            QStringLiteral("Atenção"));
        close();
        return FimInicio::Fechado;
    }

    // 8. The data fixes.
    FazAjuste();
    return FimInicio::Concluido;
}

std::optional<QString> TFrmPrincipalMT8::dataExecutavel() const
{
    // The program of the exercise, as installed beside the product; under Linux the
    // executable may go without the extension, or live elsewhere than the program folder.
    const QString pasta = m_dm.ambiente().pastaPrograma;
    QString arquivo = port::findFile(pasta + QStringLiteral("Zundrel") + m_anoAtu + QStringLiteral(".EXE"));
    if (arquivo.isEmpty())
        arquivo = port::findFile(pasta + QStringLiteral("Zundrel") + m_anoAtu);
    if (arquivo.isEmpty() && !m_executavel.isEmpty() && QFileInfo::exists(m_executavel))
        arquivo = m_executavel;
    if (arquivo.isEmpty())
        return std::nullopt;
    const QDateTime alterado = QFileInfo(arquivo).lastModified();
    if (!alterado.isValid())
        return std::nullopt;
    return port::PtBr::formatDate(alterado.date()) + u' ' + port::PtBr::formatTime(alterado.time());
}

QString TFrmPrincipalMT8::VerSeTemProgAplic()
{
    return core::VerSeTemProgAplic(m_dmAplic.CdsVer, m_dm.ambiente());
}

void TFrmPrincipalMT8::FazAjuste()
{
    core::FazAjuste(m_dm);
}

void TFrmPrincipalMT8::fecharGrupos()
{
    for (QPushButton* g : m_grupos)
        g->setChecked(false);
}

QMdiSubWindow* TFrmPrincipalMT8::filhaAtiva() const
{
    if (QMdiSubWindow* atual = m_mdi->currentSubWindow())
        return atual;
    return m_filha.data();
}

void TFrmPrincipalMT8::escolher(ItemMenu item)
{
    try {
        const DefinicaoItem& d = definicao(item);
        switch (d.acao) {
        case Acao::Filha:
            abrirFilha(item);
            return;
        case Acao::Dialogo:
            abrirDialogo(item);
            return;
        case Acao::Especial:
            break;
        }
        switch (item) {
        case ItemMenu::SiteAplic:
            abrirEndereco(kSiteAplic.toString());
            return;
        case ItemMenu::DiarioRazao:
            executarDiarioRazao();
            return;
        case ItemMenu::TipoOrgao: {
            const QString pasta = VerSeTemProgAplic();
            if (pasta.isEmpty())
                return;
            if (caminhoTabelaTribunal(pasta, QStringLiteral("TIPO_ORGAO.XML")).isEmpty()) {
                port::MessageService::current().warning(
                    QStringLiteral("Tabela Interna \"TIPO_ORGAO\" pertencente ao Aplic não Econtrada!!!"));
                return;
            }
            abrirDialogo(item);
            return;
        }
        case ItemMenu::Receitas:
            if (VerSeTemProgAplic().isEmpty())
                return;
            abrirDialogo(item);
            return;
        default:
            return;
        }
    } catch (...) {
        tratarErro(std::current_exception());
    }
}

void TFrmPrincipalMT8::abrirFilha(ItemMenu item)
{
    const auto fabrica = m_telas.filhas.find(item);
    if (fabrica == m_telas.filhas.end() || !fabrica->second) {
        naoDisponivel();
        return;
    }
    std::unique_ptr<TfrmAguardeVista> aguarde;
    if (definicao(item).aguarde) {
        aguarde = std::make_unique<TfrmAguardeVista>();
        aguarde->mostrar();
    }
    // A screen that refuses to close (a run going on) stays, and no other opens.
    if (!fecharFilhaAtiva())
        return;
    TravaAtualizacao trava(this);
    std::unique_ptr<QWidget> form(fabrica->second());
    if (!form)
        return;
    QWidget* tela = form.release();
    auto* sub = m_mdi->addSubWindow(tela);
    sub->setWindowIcon(windowIcon());
    if (definicao(item).minimizaAoFechar) {
        sub->setProperty(kMinimizaAoFechar, true);
        sub->installEventFilter(new MinimizaAoFechar(sub));
    } else {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        tela->installEventFilter(new FechaMolduraComTela(sub, tela));
    }
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    m_filha = sub;
}

void TFrmPrincipalMT8::abrirDialogo(ItemMenu item)
{
    const auto fabrica = m_telas.dialogos.find(item);
    if (fabrica == m_telas.dialogos.end() || !fabrica->second) {
        naoDisponivel();
        return;
    }
    fabrica->second(*this);
}

bool TFrmPrincipalMT8::fecharFilhaAtiva()
{
    QMdiSubWindow* ativa = filhaAtiva();
    return !ativa || liberarFilha(ativa);
}

bool TFrmPrincipalMT8::liberarFilha(QMdiSubWindow* filha)
{
    QPointer<QMdiSubWindow> guarda = filha;
    // The register tree only minimises when asked to close; it is freed all the same.
    const bool minimiza = filha->property(kMinimizaAoFechar).toBool();
    if (filha->isVisible() && !filha->close() && !minimiza)
        return false;
    delete guarda.data();
    return true;
}

void TFrmPrincipalMT8::naoDisponivel()
{
    port::MessageService::current().information(kNaoDisponivel.toString());
}

void TFrmPrincipalMT8::executarDiarioRazao()
{
    const QString pasta = m_dm.ambiente().pastaPrograma;
    const QString arquivo = port::findFile(pasta + QStringLiteral("SOLTERNA.EXE"));
    if (arquivo.isEmpty()) {
        port::MessageService::current().warning(
            QStringLiteral("Arquivo \"SOLTERNA.EXE\" não encontrado na pasta \"") + pasta +
            QStringLiteral("\" !!!"));
        return;
    }
    if (!QProcess::startDetached(arquivo, {QStringLiteral("ok"), QStringLiteral("design")}, pasta))
        port::MessageService::current().error(QStringLiteral("Não foi possível executar o arquivo \"") +
                                              arquivo + QStringLiteral("\"."));
}

void TFrmPrincipalMT8::Sair()
{
    if (QMdiSubWindow* ativa = filhaAtiva(); ativa && ativa->isVisible()) {
        liberarFilha(ativa);
        return;
    }
    const port::MsgButton resposta = port::MessageService::current().show(port::Message::of(
        QStringLiteral("Atenção"), QStringLiteral("Deseja Finalizar o Módulo VUV/AD?"), port::MsgIcon::None,
        port::MsgButton::Yes | port::MsgButton::No, port::MsgButton::No));
    if (resposta == port::MsgButton::Yes)
        close();
}

void TFrmPrincipalMT8::closeEvent(QCloseEvent* event)
{
    const QList<QMdiSubWindow*> filhas = m_mdi->subWindowList();
    for (QMdiSubWindow* filha : filhas) {
        if (!liberarFilha(filha)) {
            event->ignore();
            return;
        }
    }
    try {
        m_dm.desconectar();
    } catch (...) {
        tratarErro(std::current_exception());
    }
    QMainWindow::closeEvent(event);
}

void TFrmPrincipalMT8::encerrar()
{
    // A dialog's caller goes on once the dialog is cancelled; the program ends after it, from
    // the main loop, so that no screen is freed under a dialog it opened.
    if (QThread::currentThread()->loopLevel() > 1) {
        if (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialogo->reject();
        QTimer::singleShot(0, this, [this] { encerrar(); });
        return;
    }
    if (!close()) {
        QTimer::singleShot(kEsperaEncerrar, this, [this] { encerrar(); });
        return;
    }
    terminar();
}

void TFrmPrincipalMT8::abrirEndereco(const QString& endereco)
{
    if (m_abrirEndereco && m_abrirEndereco(QUrl(endereco)))
        return;
    port::MessageService::current().warning(
        QStringLiteral("Não foi possível abrir o endereço \"") + endereco + QStringLiteral("\".") +
        QChar(u'\r') + QStringLiteral("Verifique se há um navegador de internet instalado."));
}

void TFrmPrincipalMT8::tratarErro(std::exception_ptr erro)
{
    core::tratarErro(std::move(erro));
}

void TFrmPrincipalMT8::terminar()
{
    if (m_terminar)
        m_terminar();
}

} // namespace core
