#include "registers/FrmRegistro.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/DelegadoGrade.h"
#include "core/FalhaGravacao.h"
#include "core/Funcoes.h"
#include "core/TabelaTribunal.h"
#include "core/TrataErros.h"
#include "core/ULocalizar.h"
#include "core/uAppException.h"
#include "core/UPesquisar.h"
#include "data/DataSetError.h"
#include "data/DataSetModel.h"
#include "port/MessageService.h"
#include "registers/ValorCampo.h"

namespace registers {

namespace {

// The grid always shows this many rows; a window opened at its own size shows a few more, and
// a tall edit area goes into up to so many columns side by side.
constexpr int kLinhasMinimas = 3;
constexpr int kLinhasFolga = 5;
constexpr int kMaximoColunasCampos = 3;
constexpr int kLarguraMinima = 640;
// A caption longer than this is a sentence rather than a column's title.
constexpr int kTituloMaximo = 40;

// Family C grids edit cells only: the keys that would delete or add a row are swallowed.
class GradeSemLinhasNovas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & Qt::ControlModifier))
            return true;
        if (tecla->key() == Qt::Key_Insert)
            return true;
        auto* grade = qobject_cast<QTableView*>(alvo);
        if (grade && tecla->key() == Qt::Key_Down && grade->model() &&
            grade->currentIndex().row() >= grade->model()->rowCount() - 1)
            return true;
        return false;
    }
};

} // namespace

void recusarLinhasNovas(QTableView* grade)
{
    grade->installEventFilter(new GradeSemLinhasNovas(grade));
}

void mostrar(TipoMensagem tipo, const QString& texto)
{
    using port::Message;
    using port::MsgIcon;
    auto& servico = port::MessageService::current();
    switch (tipo) {
    case TipoMensagem::AvisoDialogo:
        servico.show(Message::of(QStringLiteral("Aviso"), texto, MsgIcon::Warning));
        return;
    case TipoMensagem::ErroDialogo:
        servico.show(Message::of(QStringLiteral("Erro"), texto, MsgIcon::Error));
        return;
    case TipoMensagem::InformacaoDialogo:
        servico.show(Message::of(QStringLiteral("Informação"), texto, MsgIcon::Information));
        return;
    case TipoMensagem::Simples:
        servico.show(Message::of(QCoreApplication::applicationName(), texto, MsgIcon::None));
        return;
    case TipoMensagem::AvisoCaixa:
        servico.show(Message::of(QStringLiteral("Atenção"), texto, MsgIcon::Warning));
        return;
    case TipoMensagem::ErroCaixa:
        servico.show(Message::of(QStringLiteral("Erro"), texto, MsgIcon::Error));
        return;
    case TipoMensagem::InformacaoCaixa:
        servico.show(Message::of(QStringLiteral("Informação"), texto, MsgIcon::Information));
        return;
    }
}

bool perguntarExclusao(const QString& pergunta)
{
    using port::MsgButton;
    const port::Message m = port::Message::of(
        QStringLiteral("Atenção"),
        pergunta.isEmpty() ? QStringLiteral("Deseja realmente Excluir o Registro?") : pergunta,
        port::MsgIcon::None, MsgButton::Yes | MsgButton::No, MsgButton::No);
    return port::MessageService::current().show(m) == MsgButton::Yes;
}

bool semDigito(const QString& texto)
{
    for (QChar c : texto)
        if (c.isDigit())
            return false;
    return true;
}

bool dataVazia(const QString& texto)
{
    // Only the mask ("  /  /    ") or nothing: no digit typed.
    return semDigito(texto);
}

Checagem Checagem::vazio(const QString& campo, const QString& mensagem, TipoMensagem tipo)
{
    return {Regra::Vazio, campo, mensagem, tipo, {}, {}, {}};
}

Checagem Checagem::semDigito(const QString& campo, const QString& mensagem, TipoMensagem tipo)
{
    return {Regra::SemDigito, campo, mensagem, tipo, {}, {}, {}};
}

Checagem Checagem::data(const QString& campo, const QString& mensagem, const QString& foco, TipoMensagem tipo)
{
    return {Regra::Data, campo, mensagem, tipo, foco, {}, {}};
}

Checagem Checagem::condicao(std::function<bool(FrmRegistro&)> falha, const QString& mensagem,
                            const QString& foco, TipoMensagem tipo)
{
    return {Regra::Funcao, {}, mensagem, tipo, foco, std::move(falha), {}};
}

Checagem Checagem::verificacao(std::function<std::optional<FalhaChecagem>(FrmRegistro&)> verificar)
{
    Checagem c;
    c.regra = Regra::Verificacao;
    c.verificar = std::move(verificar);
    return c;
}

Mensagens Mensagens::daFamilia(Familia familia)
{
    if (familia == Familia::A)
        return {QStringLiteral("Não existem registros para alterar!!!"),
                QStringLiteral("Não existem registros para excluir!!!"),
                QStringLiteral("Erro ao Gravar o Regitro!!!"),
                QStringLiteral("Registro Gravado com Sucesso!!!"),
                QStringLiteral("Erro ao Excluir o Regitro!!!"),
                QStringLiteral("Registro Excluído com Sucesso!!!")};
    return {
        QStringLiteral("Não há Registros para Alterar!"), QStringLiteral("Não há Registros para Excluir!"),
        QStringLiteral("Erro ao Gravar o Registro!"),     {},
        QStringLiteral("Erro ao Excluir o Registro!"),    {}};
}

FrmRegistro::FrmRegistro(core::TDM& dm, DescritorRegistro descritor, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_d(std::move(descritor))
{
    setWindowTitle(QStringLiteral("TCE - MT"));
    setObjectName(QStringLiteral("FrmRegistro"));
    escolherEntidade = [this]() -> std::optional<QString> {
        if (m_d.familia == Familia::B && !m_d.entidadePorLocEmpresa) {
            core::TFrmPesquisar pesquisa(m_dm, this);
            pesquisa.VarPesqSQL = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA");
            pesquisa.LabTitulo()->setText(QStringLiteral("Pesquisar Entidades"));
            if (pesquisa.exec() != QDialog::Accepted || !pesquisa.CdsPesquisa.isActive() ||
                pesquisa.CdsPesquisa.isEmpty())
                return std::nullopt;
            return pesquisa.CdsPesquisa.value(QStringLiteral("EMPRESA")).toString();
        }
        return escolherEmpresa(m_dm, this);
    };
    escolherConsulta = [this](const Consulta& c) { return escolherCodigo(m_dm, c, pastaTribunal, this); };
    montar();
}

FrmRegistro::~FrmRegistro()
{
    // The dialog hides only once this frame's members are gone, and the field losing the focus
    // then would run its exit check (a lookup, a register's rules) over them: the fields are
    // silent from here on.
    for (const auto& campo : m_campos)
        campo.second->blockSignals(true);
    if (m_grade)
        m_grade->setModel(nullptr);
}

data::ClientDataSet& FrmRegistro::cds()
{
    if (m_d.externa && m_d.externa->cds)
        return *m_d.externa->cds;
    return m_d.cadeia ? m_dm.*(m_d.cadeia) : m_propria;
}

Mensagens FrmRegistro::mensagens() const
{
    return m_d.mensagens ? *m_d.mensagens : Mensagens::daFamilia(m_d.familia);
}

void FrmRegistro::montar()
{
    auto* raiz = new QVBoxLayout(this);
    m_titulo = new QLabel(m_d.titulo, this);
    m_titulo->setObjectName(QStringLiteral("LTitulo"));
    m_titulo->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 11pt;"
                                           " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                           " stop:0 #53A6A7, stop:1 black); min-height: 25px; }"));
    raiz->addWidget(m_titulo);

    auto* barra = new QHBoxLayout;
    QStringList botoes;
    if (m_d.familia != Familia::C)
        botoes << QStringLiteral("Incluir") << QStringLiteral("Alterar") << QStringLiteral("Excluir");
    botoes << m_d.botoesExtras;
    for (const QString& legenda : botoes) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(QStringLiteral("Btn") + legenda);
        b->setCursor(Qt::PointingHandCursor);
        barra->addWidget(b);
        m_botoes.push_back(b);
    }
    barra->addStretch();
    raiz->addLayout(barra);

    auto* area = new QFormLayout;
    for (const CampoRegistro& c : m_d.campos) {
        QWidget* w = nullptr;
        switch (c.tipo) {
        case TipoCampo::Combo: {
            auto* combo = new QComboBox(this);
            for (qsizetype i = 0; i < c.itens.size(); ++i)
                combo->addItem(c.itens.at(i), i < c.codigos.size() ? QVariant(c.codigos.at(i)) : QVariant());
            combo->setCurrentIndex(-1);
            w = combo;
            break;
        }
        case TipoCampo::Memo: {
            auto* memo = new QPlainTextEdit(this);
            // A few lines show; a longer text scrolls, and the grid keeps its rows.
            memo->setMaximumHeight(6 * memo->fontMetrics().lineSpacing() + 2 * memo->frameWidth() +
                                   int(2 * memo->document()->documentMargin()));
            w = memo;
            break;
        }
        case TipoCampo::Data: {
            auto* e = new QLineEdit(this);
            e->setInputMask(QStringLiteral("99/99/9999"));
            w = e;
            break;
        }
        case TipoCampo::Marca:
            w = new QCheckBox(c.rotulo, this);
            break;
        default: {
            auto* e = new QLineEdit(this);
            if (!c.mascara.isEmpty()) {
                controls::limitarPorMascara(*e, c.mascara);
                // The whole code shows ("9999.99.9.9.99.99.99.99").
                core::larguraParaTexto(*e, controls::formatoDaMascara(c.mascara));
            }
            w = e;
            break;
        }
        }
        // Any edit given an input mask, here or by its register, types where it is empty.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            controls::cursorNaPrimeiraVaga(*e);
        w->setObjectName(c.coluna);
        w->setProperty("DataField", c.coluna);
        if (c.somenteLeitura)
            w->setProperty("Tag", 99);
        auto* linha = new QHBoxLayout;
        linha->addWidget(w);
        QString rotulo = c.rotulo.isEmpty() ? c.coluna : c.rotulo;
        // A check box carries its caption itself.
        if (c.tipo == TipoCampo::Marca)
            rotulo.clear();
        area->addRow(rotulo, linha);
        m_linhas.emplace_back(c.coluna, linha);
        auto* e = qobject_cast<QLineEdit*>(w);
        if (c.coluna.compare(m_d.campoEntidade, Qt::CaseInsensitive) == 0 && !m_d.campoEntidade.isEmpty()) {
            linha->addWidget(novoBotaoLupa(QStringLiteral("LocEmpresa"), [this] { localizarEntidade(); }));
            if (e && m_d.checaEntidadeNaSaida)
                connect(e, &QLineEdit::editingFinished, this, [this] {
                    if (emEdicao())
                        saidaEntidade();
                });
        } else if (const Consulta* consulta = consultaDe(c.coluna)) {
            linha->addWidget(novoBotaoLupa(QStringLiteral("Loc") + c.coluna,
                                           [this, col = c.coluna] { localizarConsulta(col); }));
            if (!consulta->descricao.isEmpty()) {
                QLabel* rotulo = novoRotuloDeCampo(QStringLiteral("L") + c.coluna);
                rotulo->setStyleSheet(QStringLiteral("QLabel { color: green; font-style: italic; }"));
                linha->addWidget(rotulo, 1);
            }
            if (e)
                connect(e, &QLineEdit::editingFinished, this, [this, col = c.coluna] {
                    if (emEdicao())
                        saidaConsulta(col);
                });
        }
        m_campos.emplace_back(c.coluna, w);
    }
    // A paste into any field drops a copied cell's line end and refuses several cells.
    controls::regrarColagens(*this);
    m_area = area;
    m_areaColunas = new QHBoxLayout;
    m_areaColunas->addLayout(area, 1);
    raiz->addLayout(m_areaColunas);

    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setItemDelegate(core::novoDelegadoLinhas(m_grade));
    if (m_d.familia == Familia::C) {
        m_grade->setProperty("Tag", 77);
        recusarLinhasNovas(m_grade);
    } else {
        m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    core::reservarLinhas(*m_grade, kLinhasMinimas);
    raiz->addWidget(m_grade, 1);
    if (m_d.barraStatus) {
        m_barraStatus = new QStatusBar(this);
        m_barraStatus->setObjectName(QStringLiteral("StatusBar1"));
        m_barraStatus->setSizeGripEnabled(false);
        raiz->addWidget(m_barraStatus);
    }

    auto* rodape = new QHBoxLayout;
    for (qsizetype i = 0; i < m_d.notasRodape.size(); ++i) {
        auto* nota = new QLabel(m_d.notasRodape.at(i), this);
        nota->setObjectName(QStringLiteral("LNota%1").arg(i + 1));
        rodape->addWidget(nota);
    }
    rodape->addStretch();
    m_confirma = new QPushButton(
        m_d.familia == Familia::C ? QStringLiteral("Gravar") : QStringLiteral("Confirmar"), this);
    m_confirma->setObjectName(QStringLiteral("BtnConfirma"));
    if (m_d.familia != Familia::C) {
        m_confirma->setProperty("Tag", 2);
        m_confirma->setEnabled(false);
    }
    m_fechar = new QPushButton(
        m_d.familia == Familia::A ? QStringLiteral("Fecha&r") : QStringLiteral("Fechar"), this);
    m_fechar->setObjectName(QStringLiteral("BtnFechar"));
    if (m_d.familia != Familia::A)
        m_fechar->setProperty("Tag", 2);
    rodape->addWidget(m_confirma);
    rodape->addWidget(m_fechar);
    raiz->addLayout(rodape);
    m_rodape = rodape;

    if (m_d.familia != Familia::C) {
        connect(botao(QStringLiteral("Incluir")), &QPushButton::clicked, this, [this] { incluir(); });
        connect(botao(QStringLiteral("Alterar")), &QPushButton::clicked, this, [this] { alterar(); });
        connect(botao(QStringLiteral("Excluir")), &QPushButton::clicked, this, [this] { excluir(); });
        connect(m_confirma, &QPushButton::clicked, this, [this] { confirmar(); });
        if (m_d.duploCliqueAltera)
            connect(m_grade, &QTableView::doubleClicked, this, [this] { alterar(); });
    } else {
        connect(m_confirma, &QPushButton::clicked, this, [this] { gravar(); });
    }
    connect(m_fechar, &QPushButton::clicked, this, [this] { fechar(); });
    core::semTeclaQueFecha(*this);
    if (!m_d.camposTeclas) {
        core::instalarMovimentoTeclado(*this);
        return;
    }
    QList<QWidget*> comTeclas;
    for (const QString& coluna : *m_d.camposTeclas)
        if (QWidget* w = campo(coluna))
            comTeclas << w;
    core::instalarMovimentoTeclado(*this, comTeclas);
}

QToolButton* FrmRegistro::novoBotaoLupa(const QString& nome, std::function<void()> acao)
{
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    b->setAutoRaise(true);
    // A speed button never takes the focus: Enter in its field moves on to the next field.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, std::move(acao));
    return b;
}

QLabel* FrmRegistro::novoRotuloDeCampo(const QString& nome)
{
    auto* rotulo = new QLabel(this);
    rotulo->setObjectName(nome);
    core::rotuloQueQuebra(*rotulo);
    return rotulo;
}

QToolButton* FrmRegistro::adicionarBotaoCampo(const QString& coluna, const QString& nome,
                                              const QString& legenda, std::function<void()> acao)
{
    for (const auto& [col, linha] : m_linhas)
        if (col.compare(coluna, Qt::CaseInsensitive) == 0) {
            QToolButton* b = novoBotaoLupa(nome, std::move(acao));
            b->setText(legenda);
            linha->addWidget(b);
            return b;
        }
    return nullptr;
}

QLabel* FrmRegistro::legenda(const QString& coluna) const
{
    for (const auto& [col, linha] : m_linhas)
        if (col.compare(coluna, Qt::CaseInsensitive) == 0)
            if (auto* form = qobject_cast<QFormLayout*>(linha->parent()))
                return qobject_cast<QLabel*>(form->labelForField(linha));
    return nullptr;
}

QString FrmRegistro::tituloPadrao(const QString& coluna) const
{
    if (const QLabel* rotulo = legenda(coluna)) {
        const QString texto = rotulo->text().trimmed();
        // A caption that is the column's own name, or a sentence rather than a title, leaves
        // the title to the name's words.
        if (!texto.isEmpty() && texto.compare(coluna, Qt::CaseInsensitive) != 0 &&
            texto.size() <= kTituloMaximo)
            return texto;
    }
    return core::tituloColuna(coluna);
}

QLabel* FrmRegistro::adicionarRotuloCampo(const QString& coluna, const QString& nome)
{
    for (const auto& [col, linha] : m_linhas)
        if (col.compare(coluna, Qt::CaseInsensitive) == 0) {
            // On a row of its own under the field, as wide as the edit area.
            QLabel* rotulo = novoRotuloDeCampo(nome);
            auto* form = qobject_cast<QFormLayout*>(linha->parent());
            int posicao = -1;
            QFormLayout::ItemRole papel{};
            if (form)
                form->getLayoutPosition(linha, &posicao, &papel);
            if (posicao >= 0)
                form->insertRow(posicao + 1, rotulo);
            else
                linha->addWidget(rotulo, 1);
            return rotulo;
        }
    return nullptr;
}

QPushButton* FrmRegistro::botao(const QString& legenda) const
{
    for (QPushButton* b : m_botoes)
        if (b->text() == legenda)
            return b;
    return nullptr;
}

QWidget* FrmRegistro::campo(const QString& coluna) const
{
    for (const auto& [nome, w] : m_campos)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

const CampoRegistro* FrmRegistro::definicao(const QString& coluna) const
{
    for (const CampoRegistro& c : m_d.campos)
        if (c.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Consulta* FrmRegistro::consultaDe(const QString& coluna) const
{
    for (const Consulta& c : m_d.consultas)
        if (c.campo.compare(coluna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void FrmRegistro::saidaConsulta(const QString& coluna)
{
    const Consulta* c = consultaDe(coluna);
    const QString t = texto(coluna).trimmed();
    if (c && t.isEmpty() && m_d.pesquisaSeVazio.contains(coluna, Qt::CaseInsensitive)) {
        localizarConsulta(coluna);
        return;
    }
    if (!c || t.isEmpty()) {
        atualizarRotulos();
        return;
    }
    bool existe = true;
    try {
        existe = codigoExiste(m_dm, *c, pastaTribunal, t);
    } catch (const core::TabelaTribunalAusente& ausente) {
        core::avisarTabelaAusente(ausente); // without its table no picker opens either
    }
    if (!existe)
        localizarConsulta(coluna);
    atualizarRotulos();
}

void FrmRegistro::localizarConsulta(const QString& coluna)
{
    const Consulta* c = consultaDe(coluna);
    if (!c || !escolherConsulta)
        return;
    std::optional<QString> escolhido;
    try {
        escolhido = escolherConsulta(*c);
    } catch (const core::TabelaTribunalAusente& ausente) {
        core::avisarTabelaAusente(ausente);
    }
    if (escolhido)
        setTexto(coluna, *escolhido);
    atualizarRotulos();
    focar(escolhido && !c->focoApos.isEmpty() ? c->focoApos : coluna);
}

namespace {

// A list whose items carry the codes stored in the column (as item data).
QComboBox* comboComCodigos(QWidget* w)
{
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo && combo->count() > 0 && combo->itemData(0).isValid() ? combo : nullptr;
}

// What a check box stores ticked and clear.
QStringList codigosDaMarca(const CampoRegistro* campo)
{
    if (campo && campo->codigos.size() >= 2)
        return campo->codigos;
    return {QStringLiteral("S"), QStringLiteral("N")};
}

} // namespace

QString FrmRegistro::texto(const QString& coluna) const
{
    QWidget* w = campo(coluna);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex() < 0 ? QString() : c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* caixa = qobject_cast<QCheckBox*>(w))
        return codigosDaMarca(definicao(coluna)).at(caixa->isChecked() ? 0 : 1);
    return {};
}

QString FrmRegistro::codigo(const QString& coluna) const
{
    if (auto* c = comboComCodigos(campo(coluna)); c && c->currentIndex() >= 0 && c->currentData().isValid())
        return c->currentData().toString();
    return texto(coluna);
}

void FrmRegistro::setTexto(const QString& coluna, const QString& valor)
{
    QWidget* w = campo(coluna);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(valor);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An item by its text, or by the code it stores; a stored value the list lacks is shown
        // as it is, so a save never loses it (and only while its row is shown).
        int i = valor.isEmpty() ? -1 : c->findText(valor);
        if (!valor.isEmpty() && i < 0 && comboComCodigos(c))
            i = c->findData(valor);
        if (valor.isEmpty() || i >= 0) {
            c->setCurrentIndex(i);
            controls::retirarValoresLidos(*c);
        } else {
            controls::mostrarValorLido(*c, valor);
        }
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(valor);
    else if (auto* caixa = qobject_cast<QCheckBox*>(w))
        caixa->setChecked(valor == codigosDaMarca(definicao(coluna)).at(0));
}

bool FrmRegistro::campoAlterado(const QString& coluna) const
{
    for (std::size_t i = 0; i < m_d.campos.size(); ++i)
        if (m_d.campos[i].coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return alterado(i);
    return false;
}

void FrmRegistro::focar(const QString& coluna)
{
    if (coluna.isEmpty())
        return;
    QWidget* w = campo(coluna);
    if (!w && window() != this) {
        // A window holding several register sections: a widget of another section.
        w = window()->findChild<QWidget*>(coluna);
        if (w) {
            m_focado = coluna;
            if (w->isEnabled())
                controls::focarCampo(*w);
            return;
        }
    }
    if (!w || !w->isEnabled())
        return;
    controls::focarCampo(*w);
    m_focado = coluna;
}

bool FrmRegistro::emEdicao() const
{
    return m_confirma->isEnabled() && m_d.familia != Familia::C;
}

void FrmRegistro::carregarCampos()
{
    data::ClientDataSet& d = cds();
    // A row being inserted counts, so the Incluir presets show on an empty table too.
    const bool temLinha = d.isActive() && (d.recNo() > 0 || d.state() == data::ClientDataSet::State::Insert);
    std::vector<db::Value> valores;
    for (const CampoRegistro& c : m_d.campos) {
        const db::Value v = temLinha ? d.value(c.coluna) : db::Value();
        QString t;
        if (!v.isNull()) {
            if (c.tipo == TipoCampo::Combo && c.comboPorPosicao) {
                // A number the list lacks shows as it is stored, as any value a list lacks.
                const qint64 n = v.toInt();
                t = n >= 1 && n <= c.itens.size() ? c.itens.at(int(n - 1)) : v.toString();
            } else if (auto* combo = comboComCodigos(campo(c.coluna))) {
                const int i = combo->findData(v.toString());
                t = i >= 0 ? combo->itemText(i) : v.toString();
            } else
                t = textoDoValor(c, colunaDe(c.coluna), v);
        }
        setTexto(c.coluna, t);
        valores.push_back(v);
    }
    atualizarRotulos();
    camposCarregados();
    // What each field shows once its mask, its list and the register (a stored code shown as its
    // list's item, a mask that follows another field) have had their say: a field still showing
    // it at the save is one the clerk did not touch.
    m_lidos.assign(m_d.campos.size(), {});
    for (std::size_t i = 0; i < m_d.campos.size(); ++i) {
        auto* lista = qobject_cast<QComboBox*>(campo(m_d.campos[i].coluna));
        m_lidos[i] = {texto(m_d.campos[i].coluna), lista ? lista->currentIndex() : -1, std::move(valores[i])};
    }
}

bool FrmRegistro::alterado(std::size_t i) const
{
    if (i >= m_lidos.size())
        return true;
    const auto* lista = qobject_cast<const QComboBox*>(campo(m_d.campos[i].coluna));
    return texto(m_d.campos[i].coluna) != m_lidos[i].texto ||
           (lista && lista->currentIndex() != m_lidos[i].item);
}

QLabel* FrmRegistro::rotuloConsulta(const QString& coluna) const
{
    // Among the edit area's own widgets: the window's, or those of the scroll area it went into.
    const QWidget* dono = m_rolagem ? m_rolagem->widget() : this;
    return dono->findChild<QLabel*>(QStringLiteral("L") + coluna, Qt::FindDirectChildrenOnly);
}

void FrmRegistro::atualizarRotulos()
{
    for (const Consulta& c : m_d.consultas)
        if (QLabel* rotulo = rotuloConsulta(c.campo))
            rotulo->setText(descricaoDoCodigo(m_dm, c, pastaTribunal, texto(c.campo)));
}

const data::FieldDef* FrmRegistro::colunaDe(const QString& coluna)
{
    data::ClientDataSet& d = cds();
    return d.fieldIndex(coluna) >= 0 ? &d.fieldDef(coluna) : nullptr;
}

void FrmRegistro::limitarCampos()
{
    for (const CampoRegistro& c : m_d.campos) {
        const data::FieldDef* coluna = colunaDe(c.coluna);
        if (auto* e = qobject_cast<QLineEdit*>(campo(c.coluna))) {
            if (const auto limite = limiteDoCampo(c, coluna))
                controls::limitarEntrada(*e, *limite);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(campo(c.coluna))) {
            if (coluna && (coluna->type == data::FieldType::String || coluna->type == data::FieldType::WideString))
                controls::limitarEntrada(*m, coluna->size, nomeDoCampo(c));
        }
    }
}

bool FrmRegistro::checarValores()
{
    for (std::size_t i = 0; i < m_d.campos.size(); ++i) {
        const CampoRegistro& c = m_d.campos[i];
        if (c.somenteLeitura || c.tipo == TipoCampo::Combo || c.tipo == TipoCampo::Marca || !alterado(i))
            continue;
        const ValorCampo v = valorDoTexto(c, colunaDe(c.coluna), texto(c.coluna));
        if (v.recusa) {
            port::MessageService::current().show(*v.recusa);
            focar(c.coluna);
            return false;
        }
    }
    return true;
}

void FrmRegistro::gravarCampos()
{
    data::ClientDataSet& d = cds();
    for (std::size_t i = 0; i < m_d.campos.size(); ++i) {
        const CampoRegistro& c = m_d.campos[i];
        if (c.somenteLeitura)
            continue;
        if (!alterado(i)) {
            // After a refused save the row holds what was typed then: the value read goes back.
            if (d.value(c.coluna) != m_lidos[i].valor)
                d.setValue(c.coluna, m_lidos[i].valor);
            continue;
        }
        const QString t = texto(c.coluna);
        db::Value v;
        if (c.tipo == TipoCampo::Combo) {
            if (c.comboPorPosicao) {
                // Item n stores n; a value shown because the list lacks it stores itself.
                auto* combo = qobject_cast<QComboBox*>(campo(c.coluna));
                if (combo && combo->currentIndex() >= 0)
                    v = combo->currentIndex() < c.itens.size() ? db::Value(combo->currentIndex() + 1)
                                                               : db::Value(t);
            } else if (auto* combo = comboComCodigos(campo(c.coluna)); combo && !t.isEmpty()) {
                const QVariant codigo = combo->currentData();
                v = db::Value(codigo.isValid() ? codigo.toString() : t);
            } else if (!t.isEmpty())
                v = db::Value(t);
        } else if (c.tipo == TipoCampo::Marca) {
            v = db::Value(t);
        } else {
            ValorCampo lido = valorDoTexto(c, colunaDe(c.coluna), t);
            // Confirmar refuses such a text before it gets here; any other caller is stopped
            // rather than given a value other than the one typed.
            if (lido.recusa)
                throw data::DataSetError(lido.recusa->text);
            v = std::move(lido.valor);
        }
        d.setValue(c.coluna, v);
    }
}

void FrmRegistro::abrirCadeia()
{
    if (m_grade->model() == nullptr) {
        m_modelo = new data::DataSetModel(cds(), this);
        m_grade->setModel(m_modelo);
        // Reading the rows again keeps the widths the columns were given, widened where a
        // row added or changed since needs more room to be read whole.
        connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
            for (int i = 0; i < int(m_largurasColunas.size()) && i < m_modelo->columnCount(); ++i)
                m_grade->setColumnWidth(i, m_largurasColunas[std::size_t(i)]);
            if (m_larguraMaximaColuna <= 0)
                return;
            core::alargarColunasAoConteudo(*m_grade, m_larguraMaximaColuna);
            for (int i = 0; i < int(m_largurasColunas.size()) && i < m_modelo->columnCount(); ++i)
                m_largurasColunas[std::size_t(i)] = m_grade->columnWidth(i);
        });
        connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) {
                    if (atual.isValid() && !emEdicao()) {
                        cds().setRecNo(atual.row() + 1);
                        carregarCampos();
                    }
                });
        if (m_d.ordenaTitulo)
            connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
                if (coluna < cds().fieldCount())
                    core::ORDENA_GRID(&cds(), cds().field(coluna).name);
            });
    }
    if (m_d.externa && m_d.externa->cds)
        m_dm.abrir(cds(), m_d.externa->sql);
    else if (m_d.cadeia)
        m_dm.abrirCadeia(cds());
    else
        m_dm.abrir(cds(), m_d.sqlPropria, m_d.parametros);
    m_modelo->reload();
    limitarCampos();
    // A column the register gives no title takes its field's caption, else reads in words,
    // never as its name.
    for (int i = 0; i < cds().fieldCount(); ++i)
        if (cds().field(i).displayLabel.isEmpty())
            m_modelo->setHeaderData(i, Qt::Horizontal, tituloPadrao(cds().field(i).name));
    if (!m_d.colunas.empty()) {
        for (int i = 0; i < cds().fieldCount(); ++i) {
            bool mostra = false;
            for (const ColunaGrade& c : m_d.colunas)
                if (c.coluna.compare(cds().field(i).name, Qt::CaseInsensitive) == 0) {
                    mostra = true;
                    if (!c.titulo.isEmpty())
                        m_modelo->setHeaderData(i, Qt::Horizontal, c.titulo);
                    if (c.alinhamentoTitulo)
                        m_modelo->setHeaderData(i, Qt::Horizontal, QVariant::fromValue(c.alinhamentoTitulo),
                                                Qt::TextAlignmentRole);
                    if (c.tituloNegrito) {
                        QFont negrito = m_grade->horizontalHeader()->font();
                        negrito.setBold(true);
                        m_modelo->setHeaderData(i, Qt::Horizontal, negrito, Qt::FontRole);
                    }
                    if (c.alinhamento)
                        m_modelo->setColumnData(i, Qt::TextAlignmentRole, QVariant::fromValue(c.alinhamento));
                    if (c.cor.isValid())
                        m_modelo->setColumnData(i, Qt::BackgroundRole, c.cor);
                }
            m_grade->setColumnHidden(i, !mostra);
        }
        // The grid shows its columns in the register's order, whatever the select's order.
        QHeaderView* titulos = m_grade->horizontalHeader();
        int posicao = 0;
        for (const ColunaGrade& c : m_d.colunas)
            if (const int i = cds().fieldIndex(c.coluna); i >= 0)
                titulos->moveSection(titulos->visualIndex(i), posicao++);
        m_modelo->reload();
    }
    if (m_d.familia == Familia::C) {
        m_modelo->setReadOnly(false);
        if (!m_d.colunasEditaveis.isEmpty())
            for (int i = 0; i < cds().fieldCount(); ++i) {
                const QString nome = cds().field(i).name;
                cds().fieldDef(nome).readOnly = !m_d.colunasEditaveis.contains(nome, Qt::CaseInsensitive);
            }
    }
    cds().first();
    carregarCampos();
}

void FrmRegistro::linhaAtualMudou()
{
    if (!cds().isActive() || !m_grade->model())
        return;
    m_modelo->reload();
    if (cds().recNo() > 0)
        m_grade->selectRow(cds().recNo() - 1);
}

void FrmRegistro::recarregar()
{
    if (!m_modelo)
        return;
    m_modelo->reload();
    if (cds().recNo() > 0)
        m_grade->selectRow(cds().recNo() - 1);
    carregarCampos();
}

void FrmRegistro::lookNavegacao()
{
    core::Desabilita(*this);
    if (m_d.familia == Familia::A)
        m_fechar->setText(QStringLiteral("Fecha&r"));
    else
        m_fechar->setText(QStringLiteral("Fechar"));
    m_fechar->setEnabled(true);
    m_confirma->setEnabled(false);
    for (QPushButton* b : m_botoes)
        b->setEnabled(true);
    m_grade->setEnabled(true);
    carregarCampos();
}

void FrmRegistro::lookEdicao()
{
    core::Abilita(*this);
    m_confirma->setEnabled(true);
    for (QPushButton* b : m_botoes)
        b->setEnabled(false);
    m_fechar->setEnabled(true);
    m_fechar->setText(m_d.familia == Familia::A ? QStringLiteral("Cancela&r") : QStringLiteral("Cancelar"));
    m_grade->setEnabled(false);
}

void FrmRegistro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A section whose tab comes forward while its row is being edited (the focus on a refused
    // field brings it forward) keeps the edit.
    if (event->spontaneous() || emEdicao())
        return;
    m_abrindo = true;
    FormShow();
    m_abrindo = false;
    // A register shown inside another window (a section) is fitted by that window.
    if (!m_ajustado && isWindow()) {
        m_ajustado = true;
        ajustarAoEcra();
    }
}

void FrmRegistro::confirmaNosCampos()
{
    if (m_linhas.empty())
        return;
    m_rodape->removeWidget(m_confirma);
    m_linhas.back().second->addWidget(m_confirma);
}

void FrmRegistro::fixarListas(int maximo)
{
    // A list filled on show keeps the minimum width it had while empty: it would be squeezed
    // below its longest item.
    for (const auto& [coluna, w] : m_campos)
        if (auto* lista = qobject_cast<QComboBox*>(w))
            lista->setMinimumWidth(std::min(lista->sizeHint().width(), maximo));
}

int FrmRegistro::alturaSemCampos()
{
    core::reservarLinhas(*m_grade, kLinhasMinimas);
    layout()->activate();
    return minimumSizeHint().height() - m_areaColunas->minimumSize().height();
}

void FrmRegistro::distribuirCampos(int alturaMaxima, int larguraMaxima)
{
    core::distribuirEmColunas(*m_area, *m_areaColunas, alturaMaxima, larguraMaxima, kMaximoColunasCampos);
    layout()->activate();
    // A section's window measures it again.
    updateGeometry();
}

void FrmRegistro::rolarCampos(int altura, int largura)
{
    auto* raiz = qobject_cast<QBoxLayout*>(layout());
    if (!raiz || raiz->indexOf(m_areaColunas) < 0)
        return;
    m_rolagem = core::emRolagem(*raiz, *m_areaColunas);
    m_rolagem->setObjectName(QStringLiteral("RolagemCampos"));
    // The scroll bar stands apart from the fields, as the window's parts stand apart.
    m_areaColunas->setContentsMargins(0, 0, std::max(0, raiz->spacing()), 0);
    const QSize campos = m_areaColunas->minimumSize();
    // The fields scroll up and down; sideways only where even their columns are too wide.
    const int barra = m_rolagem->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_rolagem);
    if (campos.width() + barra <= largura)
        m_rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rolagem->setMinimumSize(std::min(campos.width() + barra, largura),
                              std::max(0, std::min(campos.height(), altura)));
    layout()->activate();
}

int FrmRegistro::ajustarColunasGrade(int maximo)
{
    const int total = core::ajustarColunasAoConteudo(*m_grade, maximo);
    m_larguraMaximaColuna = maximo;
    m_largurasColunas.clear();
    for (int i = 0; m_modelo && i < m_modelo->columnCount(); ++i)
        m_largurasColunas.push_back(m_grade->columnWidth(i));
    return total;
}

void FrmRegistro::ajustarAoEcra()
{
    const QRect area = core::areaUtil(this);
    const int linha = m_grade->verticalHeader()->defaultSectionSize();
    const int colunas = ajustarColunasGrade(core::larguraMaximaColuna(this));
    fixarListas(area.width() / 2);
    // The edit area takes what the other parts and a grid of a few more rows leave; beyond
    // that its fields go into side-by-side columns, as many as the screen's width holds
    // within the window's margins.
    const int semCampos = alturaSemCampos();
    QMargins margens = contentsMargins();
    if (layout())
        margens += layout()->contentsMargins();
    const int larguraCampos = area.width() - margens.left() - margens.right();
    distribuirCampos(area.height() - semCampos - kLinhasFolga * linha, larguraCampos);
    // Where the screen is too small for the window even so, the edit area scrolls in the room
    // the rest leaves it.
    const QSize minimo = minimumSizeHint();
    if (minimo.height() > area.height() || minimo.width() > area.width())
        rolarCampos(area.height() - semCampos, larguraCampos);
    // The window opens tall enough for several rows, also where its own size is smaller, and
    // wide enough for the grid's columns.
    const int altura =
        m_rolagem ? area.height() : semCampos + m_areaColunas->sizeHint().height() + kLinhasFolga * linha;
    // A window with a size of its own is widened (never narrowed) to show them.
    const int largura = core::larguraParaGrade(*this, *m_grade, colunas);
    QSize preferido(std::max(size().width(), largura), std::max(size().height(), altura));
    if (!testAttribute(Qt::WA_Resized))
        preferido = QSize(std::max({sizeHint().width(), largura, kLarguraMinima}), altura);
    core::ajustarJanela(*this, preferido);
}

void FrmRegistro::FormShow()
{
    if (m_d.familia != Familia::C)
        lookNavegacao();
    conferirTabelasTribunal();
    comTabelaTribunal([this] { preparar(); });
    abrirCadeia();
    linhaAtualMudou();
    if (m_d.familia != Familia::C)
        lookNavegacao();
}

void FrmRegistro::conferirTabelasTribunal()
{
    // The court tables of the lookups are checked when the window opens, not when the clerk
    // first leaves a field: the message names the file and the folder to set.
    if (m_tabelaAvisada)
        return;
    QStringList tabelas;
    for (const Consulta& c : m_d.consultas)
        if (c.tipo == Consulta::Tipo::Tribunal && !tabelas.contains(c.arquivo, Qt::CaseInsensitive))
            tabelas << c.arquivo;
    m_tabelaAvisada = !core::conferirTabelasTribunal(pastaTribunal, tabelas, m_abrindo ? this : nullptr);
}

bool FrmRegistro::comTabelaTribunal(const std::function<void()>& passo)
{
    try {
        passo();
        return true;
    } catch (const core::TabelaTribunalAusente& ausente) {
        if (!m_tabelaAvisada)
            core::avisarTabelaAusente(ausente, m_abrindo ? this : nullptr);
        m_tabelaAvisada = true;
        return false;
    }
}

void FrmRegistro::lerSeNaoLidas()
{
    if (!cds().isActive())
        abrirLista();
}

void FrmRegistro::incluir()
{
    lerSeNaoLidas();
    lookEdicao();
    cds().append();
    if (m_d.presets)
        m_d.presets(*this);
    carregarCampos();
    linhaAtualMudou();
    focar(m_d.focoIncluir.isEmpty() && !m_d.campos.empty() ? m_d.campos.front().coluna : m_d.focoIncluir);
}

void FrmRegistro::alterar()
{
    const Mensagens m = mensagens();
    lerSeNaoLidas();
    if (!cds().isActive() || cds().isEmpty()) {
        mostrar(m_d.familia == Familia::A ? TipoMensagem::InformacaoCaixa : TipoMensagem::AvisoCaixa,
                m.semRegistrosAlterar);
        return;
    }
    lookEdicao();
    cds().edit();
    carregarCampos();
    if (m_d.entidadeFixaAoAlterar && campo(m_d.campoEntidade))
        campo(m_d.campoEntidade)->setEnabled(false);
    QString foco = m_d.focoAlterar;
    if (foco.isEmpty())
        for (const CampoRegistro& c : m_d.campos)
            if (!c.somenteLeitura && campo(c.coluna)->isEnabled()) {
                foco = c.coluna;
                break;
            }
    focar(foco);
    if (m_d.depoisDeAlterar)
        m_d.depoisDeAlterar(*this);
}

int FrmRegistro::aplicar(int maximoErros)
{
    data::ClientDataSet& d = cds();
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    m_dm.Erros = 0;
    m_causaErro.clear();
    if (d.changeCount() > 0) {
        data::ApplyOptions opcoes;
        if (m_d.externa && m_d.externa->cds)
            opcoes = m_d.externa->gravacao;
        else if (m_dm.descritor(d))
            opcoes = m_dm.opcoesGravacao(d);
        else if (m_d.gravacao)
            opcoes = *m_d.gravacao;
        opcoes.maxErrors = maximoErros;
        // The grid-edited family passes each apply error to the translator of database errors.
        if (m_d.familia == Familia::C && !opcoes.onError)
            opcoes.onError = [this](const data::ApplyError& erro) { m_dm.Tratar_Erro(erro.message); };
        const data::ApplyResult r = d.applyUpdates(*t, opcoes);
        m_dm.Erros = r.errorCount;
        // A failure no handler has shown keeps its cause for the save's error message.
        if (!opcoes.onError && !r.errors.empty())
            m_causaErro = core::causaFalhaGravacao(r);
    }
    if (m_dm.Erros == 0)
        t->commit();
    else
        t->rollback();
    return m_dm.Erros;
}

QString FrmRegistro::comCausa(const QString& mensagem) const
{
    return m_causaErro.isEmpty() ? mensagem : mensagem + QStringLiteral("\r\r") + m_causaErro;
}

bool FrmRegistro::checar()
{
    for (const Checagem& c : m_d.checagens) {
        bool falhou = false;
        switch (c.regra) {
        case Checagem::Regra::Vazio:
            falhou = texto(c.campo).trimmed().isEmpty();
            break;
        case Checagem::Regra::SemDigito:
            falhou = semDigito(texto(c.campo));
            break;
        case Checagem::Regra::Data:
            falhou = dataVazia(texto(c.campo));
            break;
        case Checagem::Regra::Funcao:
            falhou = c.falha && c.falha(*this);
            break;
        case Checagem::Regra::Verificacao:
            if (const std::optional<FalhaChecagem> f = c.verificar ? c.verificar(*this) : std::nullopt) {
                mostrar(f->tipo, f->mensagem);
                focar(f->foco);
                return false;
            }
            break;
        }
        if (falhou) {
            mostrar(c.tipo, c.mensagemDe ? c.mensagemDe(*this) : c.mensagem);
            focar(c.foco.isEmpty() ? c.campo : c.foco);
            return false;
        }
    }
    return true;
}

bool FrmRegistro::confirmar()
{
    if (!emEdicao())
        return false;
    data::ClientDataSet& d = cds();
    // After a refused save the row is posted and pending: the correction edits it again, and the
    // register's checks see it as the row being edited (not as another row holding its values).
    if (d.state() == data::ClientDataSet::State::Browse && d.recNo() > 0)
        d.edit();
    if (!checar() || !checarValores())
        return false;
    gravarCampos();
    if (m_d.antesDePostar)
        m_d.antesDePostar(*this);
    if (d.state() == data::ClientDataSet::State::Edit || d.state() == data::ClientDataSet::State::Insert)
        d.post();
    const Mensagens m = mensagens();
    if (aplicar(m_d.maximoErros.value_or(m_d.familia == Familia::A ? -1 : 1)) != 0) {
        mostrar(m_d.familia == Familia::A ? m_d.tipoResultado.value_or(TipoMensagem::ErroDialogo)
                                          : TipoMensagem::ErroCaixa,
                comCausa(m.erroGravar));
        return false;
    }
    if (m_d.familia == Familia::A) {
        mostrar(m_d.tipoResultado.value_or(TipoMensagem::InformacaoDialogo), m.gravado);
        if (m_d.releAposGravar) {
            const bool temCodigo = d.fieldIndex(QStringLiteral("CODIGO")) >= 0;
            const db::Value codigo = temCodigo ? d.value(QStringLiteral("CODIGO")) : db::Value();
            abrirCadeia();
            if (!codigo.isNull())
                d.locate(QStringLiteral("CODIGO"), codigo);
            carregarCampos();
        }
        fechar();
    } else {
        lookNavegacao();
        if (m_d.reabrirAposGravar)
            abrirCadeia();
        linhaAtualMudou();
        lookNavegacao();
    }
    return true;
}

void FrmRegistro::excluir()
{
    const Mensagens m = mensagens();
    lerSeNaoLidas();
    if (!cds().isActive() || cds().isEmpty()) {
        mostrar(m_d.familia == Familia::A ? TipoMensagem::InformacaoCaixa : TipoMensagem::AvisoCaixa,
                m.semRegistrosExcluir);
        return;
    }
    if (!perguntarExclusao(m.perguntaExcluir))
        return;
    if (m_d.podeExcluir && !m_d.podeExcluir(*this))
        return;
    cds().remove();
    // The row alone: a register's delete never reaches its children.
    const int erros = m_d.familia == Familia::A && cds().changeCount() == 0
                          ? 0
                          : aplicar(m_d.familia == Familia::A ? -1 : 1);
    if (erros != 0) {
        mostrar(m_d.familia == Familia::A ? m_d.tipoResultado.value_or(TipoMensagem::ErroDialogo)
                                          : TipoMensagem::ErroCaixa,
                m.erroExcluir);
        cds().cancelUpdates();
    } else if (m_d.familia == Familia::A) {
        mostrar(m_d.tipoResultado.value_or(TipoMensagem::InformacaoDialogo), m.excluido);
    } else if (m_d.reabrirAposExcluir) {
        abrirCadeia();
    }
    linhaAtualMudou();
    carregarCampos();
}

void FrmRegistro::setConsulta(const QString& sql, std::vector<db::Value> parametros)
{
    m_d.sqlPropria = sql;
    m_d.parametros = std::move(parametros);
}

void FrmRegistro::abrirLista()
{
    abrirCadeia();
    linhaAtualMudou();
}

bool FrmRegistro::confirmarCelula()
{
    return core::confirmarGrade(*m_grade);
}

bool FrmRegistro::gravar()
{
    data::ClientDataSet& d = cds();
    if (!confirmarCelula())
        return false;
    // The row the open cell went into is posted.
    if (d.state() == data::ClientDataSet::State::Edit)
        d.post();
    if (aplicar(0) != 0) {
        mostrar(TipoMensagem::ErroCaixa, comCausa(QStringLiteral("Erro ao Gravar o Registro!")));
        return false;
    }
    m_fechar->setEnabled(true);
    m_fechar->setText(QStringLiteral("Fechar"));
    port::MessageService::current().show(
        port::Message::of(QString(), QStringLiteral("Salvo com sucesso!"), port::MsgIcon::Information));
    abrirCadeia();
    return true;
}

void FrmRegistro::fechar()
{
    if (m_d.familia == Familia::C || !emEdicao()) {
        m_podeFechar = true;
        close();
        return;
    }
    data::ClientDataSet& d = cds();
    if (d.state() != data::ClientDataSet::State::Browse)
        d.cancel();
    // A refused save left its row posted in the change log (for a correction confirmed again):
    // Cancelar drops it and reads the rows again, so the window shows what the database holds
    // and no later save writes what the clerk cancelled.
    const bool pendente = d.changeCount() > 0;
    if (m_d.releAoCancelar || pendente)
        relerCancelando();
    lookNavegacao();
    linhaAtualMudou();
    carregarCampos();
}

void FrmRegistro::relerCancelando()
{
    data::ClientDataSet& d = cds();
    // Back on the row that was current: by its key as read where the rows have one, else by its
    // place.
    QStringList chave;
    for (const data::FieldDef& f : d.fieldDefs())
        if (f.inKey && f.isDataField())
            chave << f.name;
    if (chave.isEmpty() && d.fieldIndex(QStringLiteral("CODIGO")) >= 0)
        chave << QStringLiteral("CODIGO");
    std::vector<db::Value> valores;
    if (d.recNo() > 0)
        for (const QString& c : chave)
            valores.push_back(d.oldValue(c));
    const int linha = d.recNo();
    d.cancelUpdates();
    // The rows as read stay on screen when the database does not answer; the clerk is told.
    data::ClientDataSet lidas = d;
    try {
        abrirCadeia();
    } catch (...) {
        d = std::move(lidas);
        m_modelo->reload();
        core::tratarErro(std::current_exception());
    }
    if (!valores.empty() && d.locate(chave, valores))
        return;
    if (linha > 0 && linha <= d.recordCount())
        d.setRecNo(linha);
}

void FrmRegistro::closeEvent(QCloseEvent* event)
{
    // In the edit look the window stays: Fechar cancels the edit first.
    if (emEdicao() && !m_podeFechar) {
        event->ignore();
        return;
    }
    m_podeFechar = false;
    QDialog::closeEvent(event);
}

void FrmRegistro::saidaEntidade()
{
    const QString t = texto(m_d.campoEntidade);
    // Family A checks any text that is not empty, family B any that is not blank.
    if (m_d.familia == Familia::A ? t.isEmpty() : t.trimmed().isEmpty())
        return;
    bool achou = false;
    const QString codigo = t.trimmed();
    // Only a number can be an entity code: anything else is looked up as not found, never run.
    if (!codigo.isEmpty() && core::OnlyDigit(codigo) == codigo && codigo.size() <= 9) {
        m_dm.abrirAux(m_dm.CdsAux, QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ? "),
                      {db::Value(codigo.toInt())});
        achou = !m_dm.CdsAux.isEmpty();
    }
    if (!achou)
        localizarEntidade();
}

void FrmRegistro::localizarEntidade()
{
    if (!escolherEntidade)
        return;
    const std::optional<QString> escolhida = escolherEntidade();
    if (escolhida)
        setTexto(m_d.campoEntidade, *escolhida);
    focar(m_d.campoEntidade);
}

} // namespace registers
