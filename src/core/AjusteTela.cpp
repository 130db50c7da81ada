#include "core/AjusteTela.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include <QApplication>
#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "data/ClientDataSet.h"
#include "data/FieldDef.h"

namespace core {

namespace {

// A name and what it reads as.
struct Leitura {
    const char* nome;
    const char* texto; // UTF-8
};

// Whole column names whose words alone do not read well.
constexpr Leitura kTitulosConhecidos[] = {
    {"ANOEMPENHO", "Ano Emp."},
    {"ANOLEI", "Ano da Lei"},
    {"ATAAPROVACAO", "Ata de Aprovação"},
    {"CEPCI", "CEP"},
    {"CGC", "CNPJ"},
    {"CNCCOM", "Concorrência Compras"},
    {"CNCOBR", "Concorrência Obras"},
    {"CNVCOM", "Convite Compras"},
    {"CNVOBR", "Convite Obras"},
    {"COD", "Código"},
    {"COMPL", "Complemento"},
    {"CONTROLE_ATA_RP", "Controle da Ata RP"},
    {"CODIF", "Código"},
    {"CODRE", "Receita"},
    {"CODTIP", "Tipo"},
    {"DATACADASTRO", "Data de Cadastro"},
    {"DATAFIM", "Data de Fim"},
    {"DATAINICIO", "Data de Início"},
    {"DSPCOM", "Dispensa Compras"},
    {"DSPOBR", "Dispensa Obras"},
    {"DTCAD", "Dt.Cadastro"},
    {"EMPRESA", "Entidade"},
    {"ENDER", "Endereço"},
    {"INEST", "Inscrição Estadual"},
    {"INSCIM", "Inscrição Municipal"},
    {"INSMF", "CNPJ/CPF"},
    {"LEI_ALTERA", "Altera Lei"},
    {"LEI_ANO", "Ano da Lei"},
    {"LEI_ANOALT", "Ano da Lei Alterada"},
    {"LEI_DATAPUBLICACAO", "Data de Publicação"},
    {"LEI_NUMEROALT", "Lei Alterada"},
    {"LEI_TIPOALTERA", "Tipo de Alteração"},
    {"LEI_VEICCOMUNICACAO", "Veículo de Comunicação"},
    {"LIMLIC_COD", "Limite de Licitação"},
    {"LEI_NUMERO", "Número da Lei"},
    {"NEMPG", "Nro Emp."},
    {"NLANC_ANULA", "Lançamento Anulado"},
    {"NOME_ARQDIGITAL_TCE", "Arquivo no TCE"},
    {"NOMRE", "Descrição"},
    {"NUMEROLEI", "Número da Lei"},
    {"ORG_CODIGO", "Órgão"},
    {"PESS_MATRICULA", "Matrícula"},
    {"PKEMP", "Chave Emp."},
    {"TELEF", "Telefone"},
    {"TMDCOM", "Tomada de Preços Compras"},
    {"TIPO_DESC_MT", "Tipo de Desconto"},
    {"TPARQDIGITAL", "Tipo do Arquivo"},
    {"TMDOBR", "Tomada de Preços Obras"},
};

// Words written with their accents (and a few joined words taken apart).
constexpr Leitura kPalavrasConhecidas[] = {
    {"ADESAO", "Adesão"},
    {"ADM", "Adm."},
    {"AGENCIA", "Agência"},
    {"ALIQUOTA", "Alíquota"},
    {"ALT", "Alterada"},
    {"ARQ", "Arquivo"},
    {"AMORTIZACAO", "Amortização"},
    {"APLICACAO", "Aplicação"},
    {"APROVACAO", "Aprovação"},
    {"ATIV", "Atividade"},
    {"AVALIACAO", "Avaliação"},
    {"BALCO", "Conta"},
    {"CALCULO", "Cálculo"},
    {"CARENCIA", "Carência"},
    {"CLASSIFICACAO", "Classificação"},
    {"COD", "Cód."},
    {"CODIF", "Código"},
    {"CODIGO", "Código"},
    {"COMPETENCIA", "Competência"},
    {"COMUNICACAO", "Comunicação"},
    {"CONJUGUE", "Cônjuge"},
    {"CONTRIBUICAO", "Contribuição"},
    {"COTIZACAO", "Cotização"},
    {"DESCRICAO", "Descrição"},
    {"DESTINACAO", "Destinação"},
    {"DIARIO", "Diário"},
    {"DIV", "Dívida"},
    {"DIVIDA", "Dívida"},
    {"DT", "Dt."},
    {"EMISSAO", "Emissão"},
    {"EXEC", "Execução"},
    {"EXECUCAO", "Execução"},
    {"EMPRESA", "Entidade"},
    {"ENDERECO", "Endereço"},
    {"ESPECIFICACAO", "Especificação"},
    {"EXERCICIO", "Exercício"},
    {"FINAN", "Financeira"},
    {"FISICA", "Física"},
    {"FUNCAO", "Função"},
    {"GESTAO", "Gestão"},
    {"INICIO", "Início"},
    {"INSC", "Inscrição"},
    {"INSCRICAO", "Inscrição"},
    {"INSTITUICAO", "Instituição"},
    {"INVEST", "Investimento"},
    {"LICITACAO", "Licitação"},
    {"LIQ", "Líq."},
    {"MAE", "Mãe"},
    {"MATRICULA", "Matrícula"},
    {"MES", "Mês"},
    {"MOVIM", "Movimento"},
    {"MOVIMENTACAO", "Movimentação"},
    {"MUNICIPIO", "Município"},
    {"NFE", "NF-e"},
    {"NRO", "Nº"},
    {"NUM", "Nº"},
    {"NUMERO", "Número"},
    {"OBRIGATORIA", "Obrigatória"},
    {"OBSERVACAO", "Observação"},
    {"OPERACAO", "Operação"},
    {"ORCAMENTARIA", "Orçamentária"},
    {"ORGAO", "Órgão"},
    {"PAGINA", "Página"},
    {"PAGTO", "Pagamento"},
    {"PARCELA", "Parcela"},
    {"PERC", "Perc."},
    {"PERIODO", "Período"},
    {"POLITICA", "Política"},
    {"PRECATORIO", "Precatório"},
    {"PUBLICACAO", "Publicação"},
    {"PUBLICACAOOBRIGATORIA", "Publicação Obrigatória"},
    {"PROTOC", "Protocolo"},
    {"QTD", "Qtd"},
    {"QTDE", "Qtde."},
    {"REC", "Receita"},
    {"REF", "Referência"},
    {"REFERENCIA", "Referência"},
    {"RENTAB", "Rentabilidade"},
    {"RESP", "Responsável"},
    {"RESPONSAVEL", "Responsável"},
    {"SAIDA", "Saída"},
    {"SEQ", "Seq."},
    {"SITUACAO", "Situação"},
    {"TITULO", "Título"},
    {"VEIC", "Veículo"},
    {"VERSAO", "Versão"},
    {"VIGENCIA", "Vigência"},
    {"VLR", "Valor"},
};

// Siglas keep their capitals.
constexpr const char* kSiglas[] = {"CEP", "CNPJ", "CPF", "CRC", "DV", "IBGE", "ID",  "IE", "LDO", "LOA",
                                   "LRF", "NF",   "PDF", "PPA", "RG", "RPPS", "TCE", "UF", "UG",  "XML"};

// Plain words that column names join together ("DTPRIMEIRAPARCELA", "POSSUITAXAINGRESSO"),
// read in title case; with the words above and the siglas, what a joined name is taken apart into.
constexpr const char* kPalavras[] = {
    "ALTERA",   "ANO",      "ASSUNTO",     "ATA",       "ATIVO",        "ATO",           "AUTORIZADO",
    "BAIRRO",   "BANCO",    "BASE",        "BRUTO",     "CADASTRO",     "CASADO",        "CELULAR",
    "CHAVE",    "CIDADE",   "COMPLEMENTO", "CONSELHO",  "CONTA",        "CONTRATADO",    "CONTRATO",
    "CORRENTE", "DATA",     "DECRETO",     "DIGITAL",   "DOCUMENTO",    "EMAIL",         "ENTIDADE",
    "ENVIADO",  "ESFERA",   "EXTERIOR",    "EXTRA",     "FICHA",        "FIM",           "FINANCEIRA",
    "FONE",     "FORMA",    "FUNDO",       "INGRESSO",  "INICIAL",      "INVESTIDORES",  "LEI",
    "LOCAL",    "META",     "METAS",       "MOEDA",     "NACIONAL",     "NACIONALIDADE", "NATUREZA",
    "NOME",     "OBJETO",   "OFICIAL",     "ORDENADOR", "OUTRO",        "PAI",           "PERFORMANCE",
    "PODER",    "POSSUI",   "PRAZO",       "PRIMEIRA",  "QUALIFICADOS", "QUOTAS",        "SIMPLES",
    "TAXA",     "TELEFONE", "TERMO",       "TIPO",      "TIPOS",        "TOTAL",         "ULTIMA",
    "VALOR",
};

// The reading of `nome` in `tabela`, or nothing.
template <std::size_t N> std::optional<QString> ler(const Leitura (&tabela)[N], const QString& nome)
{
    for (const Leitura& l : tabela)
        if (nome == QLatin1String(l.nome))
            return QString::fromUtf8(l.texto);
    return std::nullopt;
}

bool sigla(const QString& palavra)
{
    return std::any_of(std::begin(kSiglas), std::end(kSiglas),
                       [&](const char* s) { return palavra == QLatin1String(s); });
}

bool palavraSimples(const QString& palavra)
{
    return std::any_of(std::begin(kPalavras), std::end(kPalavras),
                       [&](const char* p) { return palavra == QLatin1String(p); });
}

// A joined word of a column name taken apart into words the titles know (digits stay a piece
// of their own), in the fewest pieces; nothing when some part of it is no such word.
std::optional<QStringList> separar(const QString& palavra)
{
    const qsizetype n = palavra.size();
    // pecas[i]: the fewest pieces the first i letters go into (-1: they cannot); de[i]: where
    // the last of them begins.
    std::vector<int> pecas(std::size_t(n) + 1, -1);
    std::vector<qsizetype> de(std::size_t(n) + 1, 0);
    pecas[0] = 0;
    for (qsizetype fim = 1; fim <= n; ++fim)
        for (qsizetype inicio = 0; inicio < fim; ++inicio) {
            if (pecas[std::size_t(inicio)] < 0)
                continue;
            const QString peca = palavra.mid(inicio, fim - inicio);
            const bool numero = std::all_of(peca.begin(), peca.end(), [](QChar c) { return c.isDigit(); });
            if (!numero && !palavraConhecida(peca))
                continue;
            const int total = pecas[std::size_t(inicio)] + 1;
            if (pecas[std::size_t(fim)] < 0 || total < pecas[std::size_t(fim)]) {
                pecas[std::size_t(fim)] = total;
                de[std::size_t(fim)] = inicio;
            }
        }
    if (pecas[std::size_t(n)] < 0)
        return std::nullopt;
    QStringList partes;
    for (qsizetype fim = n; fim > 0; fim = de[std::size_t(fim)])
        partes.prepend(palavra.mid(de[std::size_t(fim)], fim - de[std::size_t(fim)]));
    return partes;
}

// One word of a column name (upper case) as it reads in a title.
QString lerPalavra(const QString& palavra)
{
    if (const std::optional<QString> p = ler(kPalavrasConhecidas, palavra))
        return *p;
    if (sigla(palavra))
        return palavra;
    return palavra.left(1) + palavra.mid(1).toLower();
}

// The column a picker's description is in: the first named as a description, else as a name.
int colunaDescricao(const data::ClientDataSet& dados, const QTableView& grade)
{
    for (const char* parte : {"DESCRICAO", "NOMRE", "NOME", "DISCR", "OBJETO", "HISTORICO"})
        for (int i = 0; i < dados.fieldCount(); ++i)
            if (!grade.isColumnHidden(i) &&
                dados.field(i).name.contains(QLatin1String(parte), Qt::CaseInsensitive))
                return i;
    return -1;
}

} // namespace

namespace {

// The work area of the screen a window (or its parent) is on.
QRect areaDaTela(const QWidget* janela)
{
    const QScreen* tela = nullptr;
    for (const QWidget* w = janela; w && !tela; w = w->parentWidget())
        if (w->isVisible() || w == janela)
            tela = w->screen();
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect(0, 0, 1366, 768);
}

} // namespace

QRect areaUtil(const QWidget* janela)
{
    const QRect area = areaDaTela(janela);
    return QRect(area.topLeft(), area.size() - QSize(2 * kBordaJanela, kMolduraJanela));
}

namespace {

// The room the window manager's frame takes around a top-level window, as the window system
// reports it: none while it has not told it yet (a window not yet framed), nor for a window
// without a frame.
QMargins molduraDe(const QWidget& janela)
{
    const QRect f = janela.frameGeometry();
    const QRect g = janela.geometry();
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    // A frame the window manager has made but not sized yet holds less than the window.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return {};
    return m;
}

} // namespace

QMargins molduraJanela(const QWidget* janela)
{
    const QWidget* topo = janela ? janela->window() : nullptr;
    if (topo && !molduraDe(*topo).isNull())
        return molduraDe(*topo);
    // The window manager frames the program's windows alike: the largest frame of those shown.
    QMargins m;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType tipo = w->windowType();
        if (w == topo || !w->isVisible() || (tipo != Qt::Window && tipo != Qt::Dialog))
            continue;
        const QMargins d = molduraDe(*w);
        m = QMargins(std::max(m.left(), d.left()), std::max(m.top(), d.top()), std::max(m.right(), d.right()),
                     std::max(m.bottom(), d.bottom()));
    }
    return m;
}

namespace {

// The scroll area a window's whole contents went into.
constexpr char kRolagemJanela[] = "RolagemJanela";

QSize menorTamanho(const QWidget& janela)
{
    return janela.minimumSizeHint().expandedTo(janela.minimumSize());
}

// The widget taking the focus inside `rolagem`'s contents (by Tab, Enter or the program) comes
// into sight whole, frame and all (the toolkit's own step shows an edit's cursor alone).
void mostrarFoco(QScrollArea* rolagem)
{
    constexpr int kMargem = 50;
    QObject::connect(qApp, &QApplication::focusChanged, rolagem, [rolagem](QWidget*, QWidget* atual) {
        if (!atual || !rolagem->widget() || !rolagem->widget()->isAncestorOf(atual))
            return;
        const QRect r(atual->mapTo(rolagem->widget(), QPoint()), atual->size());
        rolagem->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + kMargem,
                               r.height() / 2 + kMargem);
    });
}

// Moves `barra` the least that brings the stretch [inicio, fim) of the contents into the
// stretch [0, visivel) a view shows.
void trazerParaVista(QScrollBar& barra, int inicio, int fim, int visivel)
{
    if (fim > visivel)
        barra.setValue(barra.value() + std::min(fim - visivel, inicio));
    else if (inicio < 0)
        barra.setValue(barra.value() + inicio);
}

} // namespace

namespace {

// Whether a layout's item holds buttons alone, or with captions (a window's bar of "Confirmar"
// and "Fechar").
bool soBotoes(QLayoutItem* item)
{
    if (QWidget* w = item->widget()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QDialogButtonBox*>(w))
            return true;
        const QList<QWidget*> filhos = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const bool algum = std::any_of(filhos.begin(), filhos.end(),
                                       [](QWidget* f) { return qobject_cast<QAbstractButton*>(f) != nullptr; });
        return algum && std::all_of(filhos.begin(), filhos.end(), [](QWidget* f) {
                   return qobject_cast<QAbstractButton*>(f) || qobject_cast<QLabel*>(f);
               });
    }
    QLayout* l = item->layout();
    if (!l)
        return false;
    bool algum = false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* dentro = l->itemAt(i);
        // A caption beside the buttons (what the screen will print) goes with them.
        if (dentro->spacerItem() || qobject_cast<QLabel*>(dentro->widget()))
            continue;
        if (!soBotoes(dentro))
            return false;
        algum = true;
    }
    return algum;
}

} // namespace

QScrollArea* rolarConteudo(QWidget& janela)
{
    if (auto* ja = janela.findChild<QScrollArea*>(QLatin1String(kRolagemJanela), Qt::FindDirectChildrenOnly))
        return ja;
    // A main window's layout is its own (its bars around the central widget): what scrolls is
    // the central widget.
    if (auto* principal = qobject_cast<QMainWindow*>(&janela)) {
        QWidget* centro = principal->centralWidget();
        if (!centro)
            return nullptr;
        principal->takeCentralWidget();
        auto* rolagem = new QScrollArea;
        rolagem->setObjectName(QLatin1String(kRolagemJanela));
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidgetResizable(true);
        rolagem->setWidget(centro);
        principal->setCentralWidget(rolagem);
        mostrarFoco(rolagem);
        return rolagem;
    }
    QLayout* layout = janela.layout();
    if (!layout)
        return nullptr;
    // A last row of buttons alone stays below the contents, in view.
    const QMargins margens = layout->contentsMargins();
    QLayoutItem* barra = nullptr;
    if (auto* caixa = qobject_cast<QBoxLayout*>(layout);
        caixa && caixa->direction() == QBoxLayout::TopToBottom && caixa->count() > 1 &&
        soBotoes(caixa->itemAt(caixa->count() - 1))) {
        barra = caixa->takeAt(caixa->count() - 1);
        if (QLayout* l = barra->layout())
            l->setParent(nullptr);
    }
    // The contents take the window's layout, and with it its widgets, as they stand (hidden
    // ones stay hidden).
    auto* conteudo = new QWidget;
    conteudo->setLayout(layout);
    auto* rolagem = new QScrollArea(&janela);
    rolagem->setObjectName(QLatin1String(kRolagemJanela));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(conteudo);
    auto* raiz = new QVBoxLayout(&janela);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(rolagem, 1);
    if (barra) {
        auto* rodape = new QHBoxLayout;
        rodape->setContentsMargins(margens.left(), 0, margens.right(), margens.bottom());
        if (QLayout* l = barra->layout())
            rodape->addLayout(l);
        else
            rodape->addWidget(barra->widget());
        if (!barra->layout())
            delete barra;
        raiz->addLayout(rodape);
    }
    rolagem->show();
    mostrarFoco(rolagem);
    return rolagem;
}

int larguraMaximaColuna(const QWidget* janela)
{
    constexpr int kColunaMinima = 400;
    return std::max(areaUtil(janela).width() / 3, kColunaMinima);
}

namespace {

// The smallest size a window's layout allows now, its widgets' changed minimums taken in.
QSize menorTamanhoAtual(QWidget& janela)
{
    for (QWidget* w : janela.findChildren<QWidget*>())
        w->updateGeometry();
    if (QLayout* layout = janela.layout())
        layout->invalidate();
    return menorTamanho(janela);
}

// Whether `w` belongs to a screen shown in an area of screens inside `janela`: that screen keeps
// the reserves its area gave it (caberNaArea).
bool deOutraTela(const QWidget* w, const QWidget& janela)
{
    for (const QWidget* p = w->parentWidget(); p && p != &janela; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p))
            return true;
    return false;
}

} // namespace

void reservarMinimos(QWidget& janela, QSize espaco)
{
    constexpr int kLinhas = 3;
    const QSize antes = espaco.isValid() ? menorTamanhoAtual(janela) : QSize();
    std::vector<std::pair<QTableView*, int>> grades;
    for (QTableView* grade : janela.findChildren<QTableView*>())
        if (grade->isVisibleTo(&janela) && !deOutraTela(grade, janela) &&
            grade->minimumHeight() < alturaDeLinhas(*grade, kLinhas)) {
            grades.emplace_back(grade, grade->minimumHeight());
            reservarLinhas(*grade, kLinhas);
        }
    // A window that fits the room without a reserve is never pushed past it by one: it keeps
    // the size it had (and the area it is shown in never scrolls for it).
    if (espaco.isValid() && !grades.empty() && antes.height() <= espaco.height() &&
        menorTamanhoAtual(janela).height() > espaco.height())
        for (const auto& [grade, altura] : grades)
            grade->setMinimumHeight(altura);
    std::vector<QTabBar*> abas;
    for (QTabBar* barra : janela.findChildren<QTabBar*>())
        if (barra->usesScrollButtons() && !deOutraTela(barra, janela)) {
            abas.push_back(barra);
            barra->setUsesScrollButtons(false);
        }
    if (espaco.isValid() && !abas.empty() && antes.width() <= espaco.width() &&
        menorTamanhoAtual(janela).width() > espaco.width())
        for (QTabBar* barra : abas)
            barra->setUsesScrollButtons(true);
}

void ajustarJanela(QWidget& janela, QSize preferido)
{
    // The room is the work area less the frame the window manager gives the window: a window
    // whose frame fits is never made to scroll.
    const QRect area = areaDaTela(&janela);
    const QMargins moldura = molduraJanela(&janela);
    const QSize util = area.marginsRemoved(moldura).size();
    reservarMinimos(janela);
    QSize minimo = menorTamanhoAtual(janela);
    if (minimo.width() > util.width() || minimo.height() > util.height()) {
        // The window opens as large as the screen, and its contents scroll within it.
        if (QScrollArea* rolagem = rolarConteudo(janela)) {
            // Room for the scroll bar beside the contents, and below them where they are too
            // wide: they then scroll one way only where the screen allows.
            const int barra = rolagem->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rolagem);
            preferido = preferido.expandedTo(minimo + QSize(minimo.height() > util.height() ? barra : 0,
                                                            minimo.width() > util.width() ? barra : 0));
            janela.layout()->activate();
            minimo = menorTamanho(janela);
        }
    }
    // Within the room the layouts plan for, as windows always opened (or their smallest size,
    // where that is larger), never past the room the real frame leaves.
    const QSize limite = areaUtil(&janela).size().expandedTo(minimo).boundedTo(util);
    const QSize tamanho = preferido.expandedTo(minimo).boundedTo(limite);
    janela.resize(tamanho);
    // The frame is centred on the work area, by the room a frame usually takes (where the
    // windows always opened), or by the frame's own where that would put it past the area; its
    // title bar never above the area.
    auto centrado = [&area](QSize fora) {
        return QPoint(std::max(area.left(), area.center().x() - fora.width() / 2),
                      std::max(area.top(), area.center().y() - fora.height() / 2));
    };
    QPoint canto = centrado(tamanho + QSize(2 * kBordaJanela, kMolduraJanela));
    if (!area.contains(QRect(canto, tamanho.grownBy(moldura))))
        canto = centrado(tamanho.grownBy(moldura));
    // A window already shown whose frame the window system has not told yet is placed by its
    // own area (the toolkit reads the point as the frame's only once it knows the frame).
    if (janela.windowHandle() && janela.windowHandle()->isVisible() && molduraDe(janela).isNull())
        canto += QPoint(moldura.left(), moldura.top());
    janela.move(canto);
}

void manterEspacoOculto(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
}

void rotuloQueQuebra(QLabel& rotulo)
{
    rotulo.setWordWrap(true);
    rotulo.setMinimumHeight(2 * rotulo.fontMetrics().lineSpacing());
    rotulo.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void larguraParaTexto(QLineEdit& campo, const QString& amostra)
{
    // The edit's frame and the two pixels it keeps on either side of its text.
    constexpr int kMargemTexto = 2;
    QStyleOptionFrame opcao;
    opcao.initFrom(&campo);
    opcao.lineWidth = campo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, &campo);
    const QMargins margens = campo.textMargins();
    const QSize texto(campo.fontMetrics().horizontalAdvance(amostra) + 2 * kMargemTexto + margens.left() +
                          margens.right(),
                      campo.fontMetrics().height());
    campo.setMinimumWidth(
        campo.style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, texto, &campo).width());
}

int alturaDeLinhas(const QTableView& grade, int linhas)
{
    const int titulos =
        grade.horizontalHeader()->isHidden() ? 0 : grade.horizontalHeader()->sizeHint().height();
    // Room for the horizontal scroll bar too: a grid wider than its window shows one.
    const int barra = grade.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grade);
    return titulos + linhas * grade.verticalHeader()->defaultSectionSize() + barra + 2 * grade.frameWidth();
}

void reservarLinhas(QTableView& grade, int linhas)
{
    grade.setMinimumHeight(alturaDeLinhas(grade, linhas));
}

namespace {

// One row of an edit area taken out of its form: its caption and its field (a widget's or a
// layout's item), or one item across the whole row.
struct LinhaCampos {
    QWidget* rotulo = nullptr;
    QLayoutItem* campo = nullptr;
    bool inteira = false;
};

LinhaCampos tirarPrimeiraLinha(QFormLayout& form)
{
    LinhaCampos l;
    l.inteira = form.itemAt(0, QFormLayout::SpanningRole) != nullptr;
    const QFormLayout::TakeRowResult r = form.takeRow(0);
    l.rotulo = r.labelItem ? r.labelItem->widget() : nullptr;
    delete r.labelItem;
    l.campo = r.fieldItem;
    return l;
}

void porNoFim(QFormLayout& form, const LinhaCampos& l)
{
    // A widget's row goes back as the widget, a layout's as the layout itself.
    QLayout* sub = l.campo ? l.campo->layout() : nullptr;
    QWidget* w = l.campo && !sub ? l.campo->widget() : nullptr;
    if (l.campo && !sub)
        delete l.campo;
    if (l.inteira) {
        if (sub)
            form.addRow(sub);
        else if (w)
            form.addRow(w);
    } else if (sub) {
        form.addRow(l.rotulo, sub);
    } else {
        form.addRow(l.rotulo, w);
    }
}

// The rows of the columns after `campos` in `colunas` back at the end of `campos`, in their
// order, and those columns gone.
void juntarColunas(QFormLayout& campos, QBoxLayout& colunas)
{
    const int primeira = colunas.indexOf(&campos);
    while (colunas.count() > primeira + 1) {
        QLayoutItem* item = colunas.takeAt(primeira + 1);
        if (auto* coluna = qobject_cast<QFormLayout*>(item->layout()))
            while (coluna->rowCount() > 0)
                porNoFim(campos, tirarPrimeiraLinha(*coluna));
        delete item;
    }
}

// The rows of `campos` spread over `quantas` columns; answers how many took rows.
int espalhar(QFormLayout& campos, QBoxLayout& colunas, const std::vector<int>& alturas, int total,
             int quantas)
{
    std::vector<LinhaCampos> tiradas;
    while (campos.rowCount() > 0)
        tiradas.push_back(tirarPrimeiraLinha(campos));
    // Each row goes to the column its middle falls in when the total height is cut in equal
    // parts: the columns come out as even as the rows allow.
    QFormLayout* coluna = &campos;
    int usadas = 1;
    int acima = 0;
    for (std::size_t i = 0; i < tiradas.size(); ++i) {
        const int destino = std::min(quantas - 1, int((2LL * acima + alturas[i]) * quantas / (2LL * total)));
        while (usadas <= destino) {
            auto* nova = new QFormLayout;
            nova->setFieldGrowthPolicy(campos.fieldGrowthPolicy());
            nova->setLabelAlignment(campos.labelAlignment());
            colunas.addLayout(nova, 1);
            coluna = nova;
            ++usadas;
        }
        acima += alturas[i];
        porNoFim(*coluna, tiradas[i]);
    }
    return usadas;
}

} // namespace

int distribuirEmColunas(QFormLayout& campos, QBoxLayout& colunas, int alturaMaxima, int larguraMaxima,
                        int maximoColunas)
{
    const int linhas = campos.rowCount();
    const int espaco = std::max(0, campos.verticalSpacing());
    std::vector<int> alturas;
    int total = 0;
    for (int i = 0; i < linhas; ++i) {
        int altura = 0;
        for (QFormLayout::ItemRole papel :
             {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
            if (const QLayoutItem* item = campos.itemAt(i, papel))
                altura = std::max(altura, item->sizeHint().height());
        alturas.push_back(altura + espaco);
        total += altura + espaco;
    }
    if (total <= alturaMaxima || linhas < 2 || maximoColunas < 2)
        return 1;
    int quantas = std::min({maximoColunas, linhas, (total + alturaMaxima - 1) / std::max(1, alturaMaxima)});
    // Columns wider together than the room are taken back one at a time: a narrow screen
    // shows fewer, taller columns.
    for (;;) {
        const int usadas = espalhar(campos, colunas, alturas, total, quantas);
        colunas.invalidate();
        if (usadas < 2 || colunas.minimumSize().width() <= larguraMaxima)
            return usadas;
        juntarColunas(campos, colunas);
        quantas = usadas - 1;
    }
}

QScrollArea* emRolagem(QBoxLayout& pai, QLayout& filho)
{
    QWidget* janela = pai.parentWidget();
    const int posicao = pai.indexOf(&filho);
    pai.removeItem(&filho);
    filho.setParent(nullptr);
    auto* rolagem = new QScrollArea(janela);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget;
    // The layout keeps the place it had: no margins of a window's layout around it.
    const QMargins margens = filho.contentsMargins();
    conteudo->setLayout(&filho);
    filho.setContentsMargins(margens);
    rolagem->setWidget(conteudo);
    pai.insertWidget(posicao, rolagem);
    rolagem->show();
    mostrarFoco(rolagem);
    return rolagem;
}

void caberNaTela(QWidget& janela)
{
    const QRect area = areaDaTela(&janela);
    const QMargins moldura = molduraJanela(&janela);
    reservarMinimos(janela);
    if (QLayout* layout = janela.layout())
        layout->activate();
    // The frame where the window manager put it; before it has framed the window, the frame's
    // size alone (where the window manager will put it is looked at once it has).
    const bool cabe = molduraDe(janela).isNull()
                          ? janela.width() + moldura.left() + moldura.right() <= area.width() &&
                                janela.height() + moldura.top() + moldura.bottom() <= area.height()
                          : area.contains(janela.frameGeometry());
    if (!cabe)
        ajustarJanela(janela, janela.size());
}

namespace {

// A window of the program's own the fitting serves (no menu, tooltip or list's popup).
bool janelaAjustavel(const QWidget& janela)
{
    const Qt::WindowType tipo = janela.windowType();
    return janela.isWindow() && (tipo == Qt::Window || tipo == Qt::Dialog);
}

// Fits a shown window again: one maximised or full screen has its contents scroll where its
// smallest size is larger than the work area (the window manager sizes it), a normal one is
// fitted as it is when shown.
void reajustar(QWidget& janela)
{
    if (!janela.isVisible() || !janelaAjustavel(janela) || (janela.windowState() & Qt::WindowMinimized))
        return;
    if (janela.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        const QSize util = areaDaTela(&janela).marginsRemoved(molduraJanela(&janela)).size();
        reservarMinimos(janela);
        const QSize minimo = menorTamanhoAtual(janela);
        if ((minimo.width() > util.width() || minimo.height() > util.height()) && rolarConteudo(janela)) {
            janela.layout()->activate();
            // The window manager is asked again for the whole work area, now that the window
            // may be that small.
            janela.setWindowState(janela.windowState() & ~Qt::WindowMaximized);
            janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
        }
        return;
    }
    caberNaTela(janela);
}

} // namespace

AjusteAoEcra::AjusteAoEcra(QObject* dono) : QObject(dono)
{
    for (QScreen* tela : QGuiApplication::screens())
        seguirTela(tela);
    connect(qApp, &QGuiApplication::screenAdded, this, &AjusteAoEcra::seguirTela);
}

void AjusteAoEcra::seguirTela(QScreen* tela)
{
    connect(tela, &QScreen::availableGeometryChanged, this, [tela] {
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (janela->isVisible() && janela->screen() == tela)
                reajustar(*janela);
    });
}

void AjusteAoEcra::esperarMoldura(QWidget& janela)
{
    // A window manager frames a window, and answers the moves asked of it, well within this,
    // however busy the computer. Only a frame past the work area is fitted: a window the clerk
    // moves within it stays where it is.
    constexpr int kOlhadas = 40;
    constexpr int kIntervalo = 50;
    auto* relogio = new QTimer(&janela);
    relogio->setInterval(kIntervalo);
    connect(relogio, &QTimer::timeout, relogio, [relogio, alvo = &janela, olhadas = 0]() mutable {
        // A frame past the work area: the window was placed by a frame not yet told, or told
        // only in part (the toolkit may know the frame's size before the room of its title bar
        // above the window), or the window manager answered an earlier move late.
        const bool normal =
            !(alvo->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
        if (alvo->isVisible() && normal && !molduraDe(*alvo).isNull() &&
            !areaDaTela(alvo).contains(alvo->frameGeometry()))
            caberNaTela(*alvo);
        if (++olhadas < kOlhadas && alvo->isVisible())
            return;
        relogio->deleteLater();
    });
    relogio->start();
}

void AjusteAoEcra::seguirJanela(QWidget& janela)
{
    QWindow* nativa = janela.windowHandle();
    if (!nativa || nativa->property("core.ajusteTela").toBool())
        return;
    nativa->setProperty("core.ajusteTela", true);
    // Taken to another screen, a window larger than that screen's work area is fitted to it.
    connect(nativa, &QWindow::screenChanged, this, [alvo = QPointer<QWidget>(&janela)](QScreen* tela) {
        if (!alvo || !tela)
            return;
        const QSize util = tela->availableGeometry().marginsRemoved(molduraJanela(alvo)).size();
        if (alvo->width() > util.width() || alvo->height() > util.height())
            reajustar(*alvo);
    });
}

bool AjusteAoEcra::eventFilter(QObject* objeto, QEvent* evento)
{
    // ShowToParent comes once the window's own show step (its fitting, its rows) is done.
    if (evento->type() == QEvent::ShowToParent && objeto->isWidgetType()) {
        auto* janela = static_cast<QWidget*>(objeto);
        if (janelaAjustavel(*janela)) {
            seguirJanela(*janela);
            if (!(janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
                caberNaTela(*janela);
                m_aparecendo.removeAll(nullptr);
                if (!m_aparecendo.contains(janela))
                    m_aparecendo.append(janela);
            }
        }
    } else if (evento->type() == QEvent::Expose && !m_aparecendo.isEmpty() && objeto->isWindowType()) {
        // The window has appeared: the window manager has framed it, and the window system
        // tells the frame it really has.
        for (qsizetype i = 0; i < m_aparecendo.size(); ++i) {
            QWidget* janela = m_aparecendo[i];
            if (janela && janela->windowHandle() == objeto && static_cast<QWindow*>(objeto)->isExposed()) {
                m_aparecendo.removeAt(i);
                caberNaTela(*janela);
                // A window the window manager frames only after it appears (a busy computer), or
                // whose frame the window system first tells in part, is looked at again once its
                // frame is told whole.
                esperarMoldura(*janela);
                break;
            }
        }
    }
    return QObject::eventFilter(objeto, evento);
}

namespace {

// A screen shown in a main window's area keeps its buttons in view: where its smallest size is
// larger than the area, its fields scroll inside it (rolarConteudo, its last row of buttons
// below them) and the screen is as large as the area.
// The grid a screen's bar of buttons is laid in, if it is one.
QGridLayout* gradeDaBarra(QLayoutItem* barra)
{
    if (QWidget* w = barra->widget())
        return qobject_cast<QGridLayout*>(w->layout());
    if (QLayout* l = barra->layout()) {
        if (auto* grade = qobject_cast<QGridLayout*>(l))
            return grade;
        for (int i = 0; i < l->count(); ++i)
            if (QGridLayout* grade = gradeDaBarra(l->itemAt(i)))
                return grade;
    }
    return nullptr;
}

// Where a screen's last row is a panel of ticks beside its buttons, its buttons go to a row of
// their own below it, at the right: the ticks then scroll with the fields while the buttons
// stay in view. Answers whether they went.
bool separarBotoes(QWidget& conteudo)
{
    auto* raiz = qobject_cast<QBoxLayout*>(conteudo.layout());
    if (!raiz || raiz->direction() != QBoxLayout::TopToBottom || raiz->count() < 2)
        return false;
    QGridLayout* grade = gradeDaBarra(raiz->itemAt(raiz->count() - 1));
    if (!grade)
        return false;
    std::vector<std::pair<std::pair<int, int>, QPushButton*>> botoes;
    bool escolhas = false;
    for (int i = 0; i < grade->count(); ++i) {
        QWidget* w = grade->itemAt(i)->widget();
        if (auto* botao = qobject_cast<QPushButton*>(w)) {
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            grade->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            botoes.push_back({{linha, coluna}, botao});
        } else if (w) {
            escolhas = true;
        }
    }
    if (botoes.empty() || !escolhas)
        return false;
    std::sort(botoes.begin(), botoes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto* linha = new QHBoxLayout;
    raiz->addLayout(linha);
    linha->addStretch(1);
    for (const auto& botao : botoes) {
        grade->removeWidget(botao.second);
        linha->addWidget(botao.second);
    }
    return true;
}

// A band of fixed height beside a main window's area (its banner) that gives up part of its
// height, down to `menor`, to a screen a few pixels taller than the area, which then fits it
// without scrolling; it is back at its height for any other screen.
struct Faixa {
    QPointer<QWidget> widget;
    int altura = 0;
    int menor = 0;

    // The room the band now takes from its height, given back.
    int cedido() const { return widget ? altura - widget->minimumHeight() : 0; }
    void ceder(int pixels)
    {
        if (widget && widget->minimumHeight() != altura - pixels) {
            widget->setFixedHeight(altura - pixels);
            // The area takes the room now, before the screen is looked at again.
            if (QWidget* pai = widget->parentWidget(); pai && pai->layout())
                pai->layout()->activate();
        }
    }
};

void caberNaArea(QMdiArea& area, QMdiSubWindow* tela, Faixa& faixa)
{
    if (!tela || !tela->widget())
        return;
    QWidget& conteudo = *tela->widget();
    // The room inside the area, less the screen's own frame there, with the band at its height.
    const QSize moldura = (tela->size() - conteudo.size()).expandedTo(QSize(0, 0));
    QSize espaco = area.contentsRect().size() - moldura - QSize(0, faixa.cedido());
    const int alturaSemCeder = espaco.height();
    // A screen only a few pixels too tall for the area takes them from the band, without its
    // reserves where those would not fit there too.
    const int daFaixa = faixa.widget ? faixa.altura - faixa.menor : 0;
    const QSize antes = menorTamanhoAtual(conteudo);
    if (antes.width() <= espaco.width() && antes.height() > alturaSemCeder &&
        antes.height() <= alturaSemCeder + daFaixa)
        espaco.rheight() += daFaixa;
    reservarMinimos(conteudo, espaco);
    const QSize minimo = menorTamanhoAtual(conteudo);
    if (minimo.width() <= espaco.width() && minimo.height() <= espaco.height()) {
        faixa.ceder(std::max(0, minimo.height() - alturaSemCeder));
        return;
    }
    faixa.ceder(0);
    const bool comRolagem = conteudo.findChild<QScrollArea*>(QLatin1String(kRolagemJanela),
                                                             Qt::FindDirectChildrenOnly) != nullptr;
    if (!comRolagem)
        separarBotoes(conteudo);
    if (!rolarConteudo(conteudo))
        return;
    conteudo.updateGeometry();
    tela->updateGeometry();
}

// The area's screen fitted again when it becomes the active one, and when the area changes size
// (the main window resized, its screen changed).
class AjusteDaArea : public QObject {
public:
    AjusteDaArea(QMdiArea& area, Faixa faixa) : QObject(&area), m_area(area), m_faixa(std::move(faixa)) {}

    void caber(QMdiSubWindow* tela) { caberNaArea(m_area, tela, m_faixa); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == &m_area && evento->type() == QEvent::Resize)
            caber(m_area.currentSubWindow());
        return QObject::eventFilter(objeto, evento);
    }

private:
    QMdiArea& m_area;
    Faixa m_faixa;
};

} // namespace

void rolarAreaDeTelas(QMdiArea& area, QWidget* faixa, int menorFaixa)
{
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int altura = faixa ? faixa->minimumHeight() : 0;
    auto* ajuste = new AjusteDaArea(area, Faixa{faixa, altura, std::min(menorFaixa, altura)});
    QObject::connect(&area, &QMdiArea::subWindowActivated, ajuste,
                     [ajuste](QMdiSubWindow* tela) { ajuste->caber(tela); });
    area.installEventFilter(ajuste);
    QObject::connect(qApp, &QApplication::focusChanged, &area, [&area](QWidget*, QWidget* atual) {
        if (!atual || !area.viewport()->isAncestorOf(atual))
            return;
        const QRect r(atual->mapTo(area.viewport(), QPoint()), atual->size());
        trazerParaVista(*area.horizontalScrollBar(), r.left(), r.right() + 1, area.viewport()->width());
        trazerParaVista(*area.verticalScrollBar(), r.top(), r.bottom() + 1, area.viewport()->height());
    });
}

int ajustarColunasAoConteudo(QTableView& grade, int maximo)
{
    if (!grade.model())
        return 0;
    int total = 0;
    for (int i = 0; i < grade.model()->columnCount(); ++i) {
        if (grade.isColumnHidden(i))
            continue;
        grade.resizeColumnToContents(i);
        if (grade.columnWidth(i) > maximo)
            grade.setColumnWidth(i, maximo);
        total += grade.columnWidth(i);
    }
    return total;
}

void alargarColunasAoConteudo(QTableView& grade, int maximo)
{
    if (!grade.model())
        return;
    const QHeaderView* titulos = grade.horizontalHeader();
    for (int i = 0; i < grade.model()->columnCount(); ++i) {
        if (grade.isColumnHidden(i))
            continue;
        int precisa = static_cast<const QAbstractItemView&>(grade).sizeHintForColumn(i);
        if (!titulos->isHidden())
            precisa = std::max(precisa, titulos->sectionSizeHint(i));
        precisa = std::min(precisa, maximo);
        if (precisa > grade.columnWidth(i))
            grade.setColumnWidth(i, precisa);
    }
}

QString tituloColuna(const QString& campo, const QString& prefixo)
{
    // A name given as a title ("Nº Título", a query's quoted alias) stands as it is.
    static const QRegularExpression nomeDeColuna(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (!nomeDeColuna.match(campo).hasMatch())
        return campo;
    QString nome = campo.toUpper();
    if (!prefixo.isEmpty() && nome.startsWith(prefixo.toUpper()) && nome.size() > prefixo.size())
        nome = nome.mid(prefixo.size());
    if (const std::optional<QString> conhecido = ler(kTitulosConhecidos, nome))
        return *conhecido;
    QStringList palavras;
    for (const QString& palavra : nome.split(u'_', Qt::SkipEmptyParts)) {
        // Words run together ("DTPRIMEIRAPARCELA") read apart, where every piece is a word the
        // titles know; any other keeps its letters as they stand ("CODLO"), never re-cased
        // into a word it is not.
        if (const std::optional<QStringList> partes = separar(palavra))
            for (const QString& parte : *partes)
                palavras << lerPalavra(parte);
        else
            palavras << palavra;
    }
    return palavras.isEmpty() ? campo : palavras.join(u' ');
}

bool palavraConhecida(const QString& palavra)
{
    return ler(kPalavrasConhecidas, palavra) || sigla(palavra) || palavraSimples(palavra);
}

QString prefixoComum(const data::ClientDataSet& dados)
{
    QString prefixo;
    for (int i = 0; i < dados.fieldCount(); ++i) {
        const QString nome = dados.field(i).name.toUpper();
        const qsizetype traco = nome.indexOf(u'_');
        if (traco <= 0)
            return {};
        const QString deste = nome.left(traco + 1);
        if (i == 0)
            prefixo = deste;
        else if (deste != prefixo)
            return {};
    }
    return prefixo;
}

void titularColunas(data::ClientDataSet& dados, const std::map<QString, QString>& titulos,
                    const QString& prefixo)
{
    for (int i = 0; i < dados.fieldCount(); ++i) {
        data::FieldDef& campo = dados.fieldDef(dados.field(i).name);
        const auto proprio = std::find_if(titulos.begin(), titulos.end(), [&](const auto& t) {
            return t.first.compare(campo.name, Qt::CaseInsensitive) == 0;
        });
        if (proprio != titulos.end())
            campo.displayLabel = proprio->second;
        else if (campo.displayLabel.isEmpty())
            campo.displayLabel = tituloColuna(campo.name, prefixo);
    }
}

int ajustarColunasPicker(QTableView& grade, const data::ClientDataSet& dados)
{
    // A memo or an attached file shows nothing a clerk chooses by.
    for (int i = 0; i < dados.fieldCount(); ++i)
        if (data::isBlobType(dados.field(i).type))
            grade.setColumnHidden(i, true);
    QHeaderView* titulos = grade.horizontalHeader();
    titulos->setStretchLastSection(false);
    for (int i = 0; i < titulos->count(); ++i)
        titulos->setSectionResizeMode(i, QHeaderView::Interactive);
    const int descricao = colunaDescricao(dados, grade);
    // A code or a date is never wider than a third of the screen; a description may take it all.
    const int largura = areaUtil(&grade).width();
    int total = ajustarColunasAoConteudo(grade, largura / 3);
    if (descricao >= 0) {
        total -= grade.columnWidth(descricao);
        grade.resizeColumnToContents(descricao);
        total += std::min(grade.columnWidth(descricao), largura);
        titulos->setSectionResizeMode(descricao, QHeaderView::Stretch);
    } else {
        titulos->setStretchLastSection(true);
    }
    return total;
}

int larguraParaGrade(const QWidget& janela, const QTableView& grade, int larguraColunas)
{
    QMargins margens = janela.contentsMargins();
    if (janela.layout())
        margens += janela.layout()->contentsMargins();
    // The row indicator too, where the grid shows one.
    const int indicador = grade.verticalHeader()->isHidden() ? 0 : grade.verticalHeader()->sizeHint().width();
    return larguraColunas + indicador + margens.left() + margens.right() + 2 * grade.frameWidth() +
           grade.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grade);
}

void alargarParaGrades(QWidget& janela)
{
    int largura = janela.width();
    for (QTableView* grade : janela.findChildren<QTableView*>()) {
        if (!grade->isVisibleTo(&janela))
            continue;
        const int colunas = ajustarColunasAoConteudo(*grade, larguraMaximaColuna(&janela));
        largura =
            std::max(largura, janela.width() - grade->width() + larguraParaGrade(*grade, *grade, colunas));
    }
    ajustarJanela(janela, QSize(largura, janela.height()));
}

void ajustarPicker(QWidget& janela, QTableView& grade, int larguraColunas, QSize minimo)
{
    ajustarJanela(janela, QSize(std::max(minimo.width(), larguraParaGrade(janela, grade, larguraColunas)),
                                minimo.height()));
    // A screen too narrow for every column whole: the description keeps the room its text wants,
    // and the grid scrolls sideways to it.
    if (janela.layout())
        janela.layout()->activate();
    QHeaderView* titulos = grade.horizontalHeader();
    const int largura = areaUtil(&grade).width();
    for (int i = 0; grade.model() && i < grade.model()->columnCount(); ++i) {
        if (grade.isColumnHidden(i) || titulos->sectionResizeMode(i) != QHeaderView::Stretch)
            continue;
        const int quer =
            std::min(largura, std::max(static_cast<const QAbstractItemView&>(grade).sizeHintForColumn(i),
                                       titulos->isHidden() ? 0 : titulos->sectionSizeHint(i)));
        if (grade.columnWidth(i) < quer) {
            titulos->setSectionResizeMode(i, QHeaderView::Interactive);
            grade.setColumnWidth(i, quer);
            // The window then takes what room the screen still has for them.
            const int falta = titulos->length() - grade.viewport()->width();
            if (falta > 0)
                ajustarJanela(janela, QSize(janela.width() + falta, janela.height()));
        }
    }
}

} // namespace core
