/*
 * The main annex window: a list of the annexes from tabela, of which only the current row stays
 * ticked, with the month, entity and option controls shown per row by CheckAnexosClickCheck.
 * Imprimir resolves the entity code and the month and requires the entity's signatories, opening
 * their dialog when they are missing. It then copies the three show flags to TdmAnexos and prints
 * the current row through imprimirItem under a wait window. Digitação opens the data-entry form of
 * the current row. The m_mostrar and m_localizar hooks let the modal dialogs be replaced. Rows are
 * known by index, so the constants below and the row numbers in BtnDigitaClick must follow
 * tabela's order.
 */
#include "annexes/UFrmAnexos.h"
#include "annexes/UFrmRelDetalha.h"

#include <algorithm>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "annexes/AnexosVIIVIII.h"
#include "annexes/UDefineAssina.h"
#include "annexes/UFrmDigVII.h"
#include "annexes/UFrmAnexoXXVI.h"
#include "annexes/FrmDigAnexos.h"
#include "annexes/UdmAnexos.h"
#include "controls/EntradaCampo.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/UAguardeVista.h"
#include "core/ULocalizar.h"
#include "core/uAppException.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "port/MessageService.h"

namespace annexes {

namespace {

const QString kNaoDisponivel = QStringLiteral("Opção não disponível nesta versão.");

// One item of the list: caption, what "Imprimir" prints (none: not in this version), which
// top controls it shows (M month, E entity, S subtotals, A analytic only, D data entry, O the
// advance note), and the exceptions: the note kept as it was, or no control changed.
struct ItemAnexo {
    const char* legenda;
    // The member is called with the month first and the entity code second.
    void (TdmAnexos::*imprimir)(const QString&, const QString&);
    const char* arranjo;
    bool mantemObservacao = false;
    bool semMudanca = false;
};

const std::vector<ItemAnexo>& tabela()
{
    using A = TdmAnexos;
    // Built once. itens() fills the list in this order, so a list row is an index here: Anexo II
    // is row 1, X row 9, XXVI row 20, XXXI row 31 and the detail row 32. Inserting or moving an
    // entry shifts these. "MESA" shows the month, entity, subtotal and analytic controls. For XXXX
    // the note keeps its state, for XXXI no control changes, and the detail row hides every
    // control but the note.
    static const std::vector<ItemAnexo> t = {
        {"Anexo I - Cadastro dos Responsáveis", &A::ImprimirAnexoI, "ME"},
        {"Anexo II - Balancete de Verificação do Sistema Financeiro", nullptr, "MESA"},
        {"Anexo III - Balancete de Verificação do Sistema Orçamentário", &A::ImprimirAnexoIII, "MES"},
        {"Anexo IV - Identificação das Ocorrências Mensais Relativas aos Repasses Concedidos",
         &A::ImprimirAnexoIV, "ME"},
        {"Anexo V - Demonstrativo Analítico dos Repasses Recebidos", &A::ImprimirAnexoV, "ME"},
        {"Anexo VI - Demonstrativo Analítico das Ocorrências Mensais relativas as Receitas e Despesas "
         "Extra-Orçamentárias",
         &A::ImprimirAnexoVI, "ME"},
        {"Anexo VII - Demonstrativo Analítico das Ocorrências Mensais relativas às Contribuições "
         "Previdenciárias ao RPPS",
         &A::ImprimirAnexoVII, "MED"},
        {"Anexo VIII - Demonstrativo Analítico das Ocorrências Mensais relativas às Contribuições "
         "Previdenciárias ao RGPS - INSS",
         &A::ImprimirAnexoVIII, "MED"},
        {"Anexo IX - Demonstrativo Analítico das Ocorrências Mensais relativas a Adiantamentos Concedidos",
         &A::ImprimirAnexoIX, "MEO"},
        {"Anexo X - Demonstrativo Analítico das Ocorrências Mensais Relativas a Diárias Concedidas",
         &A::ImprimirAnexoX, "MED"},
        {"Anexo XVI - Demonstrativo Analítico das Ocorrências Mensais relativas aos Procedimentos "
         "Licitatórios "
         "Abertos",
         &A::ImprimirAnexoXVI, "M"},
        {"Anexo XVII - Demonstrativo Analítico das Ocorrências Mensais relativas aos Procedimentos "
         "Licitatórios "
         "Homologados",
         &A::ImprimirAnexoXVII, "ME"},
        {"Anexo XVIII - Demonstrativo Analítico das Ocorrências Mensais relativas a Contratos e Instrumentos "
         "Congêneres",
         &A::ImprimirAnexoXVIII, "ME"},
        {"Anexo XIX - Demonstrativo Analítico das Ocorrências Mensais relativas a Alterações Contratuais",
         &A::ImprimirAnexoXIX, "ME"},
        {"Anexo XX - Demonstrativo Analítico das Ocorrências Mensais Relativas a Convênios",
         &A::ImprimirAnexoXX, "ME"},
        {"Anexo XXI - Demonstrativo Analítico das Ocorrências Mensais Relativas a Alterações de Convênios",
         &A::ImprimirAnexoXXI, "ME"},
        {"Anexo XXII - Demonstrativo Analítico das Ocorrências Mensais relativas a Transferências de "
         "Convênios - "
         "Recebidas e Concedidas",
         &A::ImprimirAnexoXXII, "ME"},
        {"Anexo XXIII - Demonstrativo Analítico das Execuções Fiscais Iniciadas no Exercício",
         &A::ImprimirAnexoXXIII, "MED"},
        {"Anexo XXIV - Demonstrativo Analítico das Ocorrências Mensais relativas a Benefícios Fiscais "
         "Concedidos",
         &A::ImprimirAnexoXXIV, "MED"},
        {"Anexo XXV - Demonstrativo Analítico do Cadastro de Beneficiários de Benefícios Fiscais",
         &A::ImprimirAnexoXXV, "MED"},
        {"Anexo XXVI - Demonstrativo Analítico das Ocorrências Mensais relativas a Bens Móveis e Imóveis "
         "Adquiridos",
         nullptr, "ME"},
        {"Anexo XXVII - Demonstrativo Analítico das Ocorrências Mensais relativas a Bens Móveis e Imóveis "
         "Baixados",
         &A::ImprimirAnexoXXVII, "ME"},
        {"Anexo XXVIII - Demonstrativo Analítico das Contas Bancárias", &A::ImprimirAnexoXXVIII, "ME"},
        {"Anexo XXIX - Demonstrativo dos Processos de Tomadas de Contas Especiais Iniciados no Mês",
         &A::ImprimirAnexoXXIX, "MED"},
        {"Anexo XXX - Demonstrativo dos Processos de Tomadas de Contas Especiais Concluídos do Mês",
         &A::ImprimirAnexoXXX, "MED"},
        {"Anexo XXXII - Demonstrativo Analítico da Utilização dos Recursos", &A::ImprimirAnexoXXXII, "MED"},
        {"Anexo XXXIII - Demonstrativo do Valor Total da Remuneração Utilizada como Base de Cálculo da "
         "Contribuição Previdenciária",
         &A::ImprimirAnexoXXXIII, "MED"},
        {"Anexo XXXIV - Demonstrativo das Alíquotas de Contribuição ao RPPS", &A::ImprimirAnexoXXXIV, "MED"},
        {"Anexo XLI - Demosntrativo das Despesas com Manutenção do RPPS no Exercício", &A::ImprimirAnexoXLI,
         "MED"},
        {"Anexo XLII - Justificativas para o não-envio dos Documentos/Informações", &A::ImprimirAnexoXLII,
         "MED"},
        {"Anexo XXXX - Termo de Verificação de Saldo", &A::ImprimirTermo, "ME", true},
        {"Anexo XXXI - Comparativo da Receita Orçada e a Receita Arrecadada - Por Bimestre",
         &A::ImprimirAnexo10, "", false, true},
        {"Detalhamento da Conta Corrente", nullptr, "", true},
    };
    return t;
}

// Rows with special handling in imprimirItem and BtnDigitaClick; each must be the index of its
// caption in tabela.
constexpr int kItemAnexoII = 1;
constexpr int kItemAnexoX = 9;
constexpr int kItemAnexoXXVI = 20;
constexpr int kItemAnexoXXXI = 31;
constexpr int kItemDetalhamento = 32;

// An information message under the application's name, with no icon.
void mensagemSimples(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QCoreApplication::applicationName(), texto, port::MsgIcon::None));
}

} // namespace

// One caption per tabela entry, in the same order.
QStringList TFrmAnexos::itens()
{
    QStringList l;
    for (const ItemAnexo& i : tabela())
        l << QString::fromUtf8(i.legenda);
    return l;
}

TFrmAnexos::TFrmAnexos(core::TDM& dm, TdmAnexos& anexos, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_anexos(anexos)
{
    setObjectName(QStringLiteral("FrmAnexos"));
    setWindowTitle(QStringLiteral("Anexos do TCE - MT"));
    // The widget deletes itself on close, so it must be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* topo = new QHBoxLayout;
    m_groupMes = new QGroupBox(QStringLiteral("  Mês de Referência  "), this);
    m_groupMes->setObjectName(QStringLiteral("GroupMES"));
    m_edtMes = new QComboBox(m_groupMes);
    m_edtMes->setObjectName(QStringLiteral("EdtMes"));
    // The month is read back as the first two characters of the chosen text, e.g. "03" for MARÇO.
    m_edtMes->addItems(
        {QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
         QStringLiteral("04 - ABRIL"), QStringLiteral("05 - MAIO"), QStringLiteral("06 - JUNHO"),
         QStringLiteral("07 - JULHO"), QStringLiteral("08 - AGOSTO"), QStringLiteral("09 - SETEMBRO"),
         QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"), QStringLiteral("12 - DEZEMBRO")});
    m_edtMes->setMaxVisibleItems(12);
    (new QVBoxLayout(m_groupMes))->addWidget(m_edtMes);
    topo->addWidget(m_groupMes);

    m_rgEntidade = new QGroupBox(QStringLiteral("  Entidade  "), this);
    m_rgEntidade->setObjectName(QStringLiteral("RgEntidade"));
    m_consolidado = new QRadioButton(QStringLiteral("Consolidado"), m_rgEntidade);
    m_entidade = new QRadioButton(QStringLiteral("Entidade"), m_rgEntidade);
    // Consolidado is the default, so the code field and the locator stay disabled until Entidade
    // is picked.
    m_consolidado->setChecked(true);
    m_edtEmpresa = new QLineEdit(m_rgEntidade);
    m_edtEmpresa->setObjectName(QStringLiteral("EdtEmpresa"));
    m_edtEmpresa->setEnabled(false);
    // The filter limits typing to digits and runs the lookup when the field loses focus.
    m_edtEmpresa->installEventFilter(this);
    m_locEmpresa = new QPushButton(QStringLiteral("..."), m_rgEntidade);
    m_locEmpresa->setObjectName(QStringLiteral("LocEmpresa"));
    m_locEmpresa->setEnabled(false);
    m_nomeEmpresa = new QLabel(m_rgEntidade);
    m_nomeEmpresa->setObjectName(QStringLiteral("NomeEmpresa"));
    m_nomeEmpresa->setStyleSheet(QStringLiteral("color: blue"));
    auto* ent = new QVBoxLayout(m_rgEntidade);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_consolidado);
    radios->addWidget(m_entidade);
    ent->addLayout(radios);
    auto* cod = new QHBoxLayout;
    cod->addWidget(m_edtEmpresa);
    cod->addWidget(m_locEmpresa);
    cod->addWidget(m_nomeEmpresa, 1);
    ent->addLayout(cod);
    // Hidden until a row with E in its arranjo becomes current.
    m_rgEntidade->hide();
    topo->addWidget(m_rgEntidade);

    auto* checks = new QVBoxLayout;
    m_checkSubTotal = new QCheckBox(QStringLiteral("Imprimir SubTotais nas Páginas."), this);
    m_checkSubTotal->setObjectName(QStringLiteral("CheckSubTotal"));
    m_checkSubTotal->setChecked(true);
    m_checkSubTotal->hide();
    m_checkSoAnalitica = new QCheckBox(QStringLiteral("Imprimir Somente Contas Analiticas"), this);
    m_checkSoAnalitica->setObjectName(QStringLiteral("CheckSoAnalitica"));
    m_checkSoAnalitica->hide();
    checks->addWidget(m_checkSubTotal);
    checks->addWidget(m_checkSoAnalitica);
    topo->addLayout(checks);
    topo->addStretch(1);
    m_btnDigita = new QPushButton(QStringLiteral("Digitação"), this);
    m_btnDigita->setObjectName(QStringLiteral("BtnDigita"));
    m_btnDigita->hide();
    m_btnAssinaturas = new QPushButton(QStringLiteral("Assinaturas"), this);
    m_btnAssinaturas->setObjectName(QStringLiteral("btnAssinaturas"));
    topo->addWidget(m_btnDigita);
    topo->addWidget(m_btnAssinaturas);

    m_checkAnexos = new QListWidget(this);
    m_checkAnexos->setObjectName(QStringLiteral("CheckAnexos"));
    m_checkAnexos->setProperty("Tag", 99);
    m_checkAnexos->setSelectionMode(QAbstractItemView::SingleSelection);
    m_checkAnexos->setStyleSheet(QStringLiteral("background-color: #FFFFE1"));
    for (const QString& legenda : itens()) {
        auto* item = new QListWidgetItem(legenda, m_checkAnexos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    auto* base = new QHBoxLayout;
    m_labAnexoIX = new QLabel(
        QStringLiteral(
            "OBSERVAÇÃO: Para que os registros de adiantamento sejam listados no relatório, é importante "
            "que tenha prestado conta para que o empenho apareça no relatório. (Sistema Contas > Menu "
            "Prestação de Contas > Adiantamentos >  Prestação de Contas) Os registros do anexo serão "
            "impressos na data do empenho de Adiantamento."),
        this);
    m_labAnexoIX->setObjectName(QStringLiteral("LabAnexoIX"));
    m_labAnexoIX->setWordWrap(true);
    m_labAnexoIX->hide();
    m_btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_btnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    m_fechar = new QPushButton(QStringLiteral("Fechar"), this);
    m_fechar->setObjectName(QStringLiteral("RzBitBtn3"));
    base->addWidget(m_labAnexoIX, 1);
    base->addWidget(m_btnImprimir);
    base->addWidget(m_fechar);

    // The controls each annex shows or hides keep their room: the list never moves under the
    // mouse when the next annex is ticked.
    core::manterEspacoOculto(
        {m_groupMes, m_rgEntidade, m_checkSubTotal, m_checkSoAnalitica, m_btnDigita, m_labAnexoIX});

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(m_checkAnexos, 1);
    raiz->addLayout(base);
    m_topo = topo;
    m_base = base;

    // By default the dialogs run modally; the hooks can be replaced to show them another way.
    m_mostrarAssinaturas = [](TFDefineAssina& form) { form.exec(); };
    // Returns false when the locator is cancelled or has no row, leaving the code and the name
    // untouched.
    m_localizar = [this](QString& empresa, QString& nome) {
        core::TFrmLocEmpresa loc(m_dm, this);
        loc.setCommandText(QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA"));
        loc.abrir();
        if (loc.exec() != QDialog::Accepted || loc.dados().isEmpty())
            return false;
        empresa = loc.dados().value(QStringLiteral("EMPRESA")).toString();
        nome = loc.dados().value(QStringLiteral("NOME")).toString();
        return true;
    };

    // A click and a keyboard move through the list both re-run the layout for the current row.
    connect(m_checkAnexos, &QListWidget::itemClicked, this, [this] { CheckAnexosClickCheck(); });
    connect(m_checkAnexos, &QListWidget::currentRowChanged, this, [this] { CheckAnexosClickCheck(); });
    // Ticking another row's box makes that row current, and through currentRowChanged it becomes
    // the only ticked one. Unticking the current row re-runs CheckAnexosClickCheck, which ticks it
    // again, so the current row cannot be left unticked.
    connect(m_checkAnexos, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // A click on a check box makes its item the selected one.
        if (item->checkState() == Qt::Checked && m_checkAnexos->currentItem() != item)
            m_checkAnexos->setCurrentItem(item);
        else if (item == m_checkAnexos->currentItem() && item->checkState() != Qt::Checked)
            CheckAnexosClickCheck();
    });
    connect(m_consolidado, &QRadioButton::clicked, this, [this] { RgEntidadeClick(); });
    connect(m_entidade, &QRadioButton::clicked, this, [this] { RgEntidadeClick(); });
    connect(m_locEmpresa, &QPushButton::clicked, this, [this] { LocEmpresaClick(); });
    connect(m_btnAssinaturas, &QPushButton::clicked, this, [this] { btnAssinaturasClick(); });
    connect(m_btnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(m_btnDigita, &QPushButton::clicked, this, [this] { BtnDigitaClick(); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { close(); });
}

TFrmAnexos::~TFrmAnexos() = default;

void TFrmAnexos::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // Applies the current row's layout on the first show; with no current row, all boxes are
        // cleared and the controls stay as built.
        CheckAnexosClickCheck();
    }
}

void TFrmAnexos::CheckAnexosClickCheck()
{
    const int atual = m_checkAnexos->currentRow();
    // Blocks itemChanged while the boxes are set, so the handler in the constructor does not run
    // for each change.
    const QSignalBlocker bloqueio(m_checkAnexos);
    for (int i = 0; i < m_checkAnexos->count(); ++i)
        m_checkAnexos->item(i)->setCheckState(i == atual ? Qt::Checked : Qt::Unchecked);
    if (atual < 0 || atual >= int(tabela().size()))
        return;
    const ItemAnexo& item = tabela()[size_t(atual)];
    // Row XXXI returns here, after the boxes are set, leaving every control as the previous row
    // had it.
    if (item.semMudanca)
        return;
    const QString a = QString::fromLatin1(item.arranjo);
    m_groupMes->setVisible(a.contains(u'M'));
    m_rgEntidade->setVisible(a.contains(u'E'));
    m_checkSubTotal->setVisible(a.contains(u'S'));
    m_checkSoAnalitica->setVisible(a.contains(u'A'));
    m_btnDigita->setVisible(a.contains(u'D'));
    // For the XXXX statement and the detail row, the note stays as the previous row left it.
    if (!item.mantemObservacao)
        m_labAnexoIX->setVisible(a.contains(u'O'));
}

void TFrmAnexos::RgEntidadeClick()
{
    const bool entidade = m_entidade->isChecked();
    m_edtEmpresa->setEnabled(entidade);
    m_locEmpresa->setEnabled(entidade);
    // Going back to consolidated clears the code and the name, so a later print or signatures
    // dialog does not pick up the old entity.
    if (!entidade) {
        m_edtEmpresa->clear();
        m_nomeEmpresa->clear();
    }
}

bool TFrmAnexos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_edtEmpresa) {
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ||
                tecla->key() == Qt::Key_Down) {
                // Enter and Down move on and Up moves back; the key is consumed, so the field
                // never receives it.
                focusNextChild();
                return true;
            }
            if (tecla->key() == Qt::Key_Up) {
                focusPreviousChild();
                return true;
            }
            const QString texto = tecla->text();
            // Any printable key other than a single digit is dropped, while Backspace and keys
            // whose text is empty or not printable pass. Typing "1a2" leaves "12".
            if (tecla->key() != Qt::Key_Backspace && !texto.isEmpty() && texto.at(0).isPrint() &&
                !(texto.size() == 1 && texto.at(0) >= u'0' && texto.at(0) <= u'9'))
                return true;
        } else if (evento->type() == QEvent::FocusOut) {
            EdtEmpresaExit();
        }
    }
    // Every event, focus loss included, still goes on to the default handling.
    return QWidget::eventFilter(objeto, evento);
}

void TFrmAnexos::EdtEmpresaExit()
{
    const QString texto = m_edtEmpresa->text();
    // An empty field keeps the name label as it is and opens no locator.
    if (core::Empty(texto))
        return;
    // The code is bound, never pasted into the SQL; a pasted text that is not a number names
    // no entity.
    bool achou = false;
    static const QRegularExpression kSoDigitos(QStringLiteral("^\\s*[0-9]+\\s*$"));
    // " 12 " is looked up as "12"; "12a", or a code missing from TABEMPRESA, clears the name and
    // opens the locator.
    if (kSoDigitos.match(texto).hasMatch()) {
        m_dm.abrirAux(m_dm.CdsAux, QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ? "),
                      {texto.trimmed()});
        achou = !m_dm.CdsAux.isEmpty();
        if (achou)
            m_nomeEmpresa->setText(m_dm.CdsAux.value(QStringLiteral("nome")).toString());
    }
    if (!achou) {
        m_nomeEmpresa->clear();
        LocEmpresaClick();
    }
}

void TFrmAnexos::LocEmpresaClick()
{
    QString empresa;
    QString nome;
    if (m_localizar && m_localizar(empresa, nome)) {
        m_edtEmpresa->setText(empresa);
        m_nomeEmpresa->setText(nome);
    }
    // Focus returns to the code field after the locator, whether or not a row was chosen.
    if (m_edtEmpresa->isEnabled())
        m_edtEmpresa->setFocus();
}

void TFrmAnexos::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrumarBotoes();
}

void TFrmAnexos::arrumarBotoes()
{
    // The buttons count as below when the bottom row holds them.
    const bool embaixo = m_base->indexOf(m_btnAssinaturas) >= 0;
    // The room the top row takes with its buttons, inside the screen's margins and beside a
    // scroll bar.
    int precisa = m_topo->minimumSize().width();
    // When the buttons sit below, the top row's minimum lacks them, so their widths and one
    // spacing each are added. This compares the same total as when they are on top.
    if (embaixo)
        for (const QPushButton* b : {m_btnDigita, m_btnAssinaturas})
            precisa += b->minimumSizeHint().expandedTo(b->minimumSize()).width() + std::max(0, m_topo->spacing());
    const QMargins margens = m_topo->parentWidget() && m_topo->parentWidget()->layout()
                                 ? m_topo->parentWidget()->layout()->contentsMargins()
                                 : QMargins();
    precisa += margens.left() + margens.right() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool estreita = width() < precisa;
    // Nothing moves when the buttons are already where the width calls for them, so a resize does
    // not re-lay the window each time.
    if (estreita == embaixo)
        return;
    QBoxLayout* de = estreita ? m_topo : m_base;
    de->removeWidget(m_btnDigita);
    de->removeWidget(m_btnAssinaturas);
    if (estreita) {
        // Below, the buttons go after the note at index 0 and before Imprimir; on top, they return
        // to the end of the row.
        m_base->insertWidget(1, m_btnDigita);
        m_base->insertWidget(2, m_btnAssinaturas);
    } else {
        m_topo->addWidget(m_btnDigita);
        m_topo->addWidget(m_btnAssinaturas);
    }
}

void TFrmAnexos::btnAssinaturasClick()
{
    TFDefineAssina form(m_dm, this);
    // The raw text is passed, and the dialog normalises it on its first show.
    form.VarCodEMP = m_edtEmpresa->text();
    m_mostrarAssinaturas(form);
}

void TFrmAnexos::BtnImprimirClick()
{
    // 1. Entity.
    if (m_rgEntidade->isHidden()) {
        // With the entity controls hidden the print is always consolidated, whatever the radio
        // buttons hold.
        CodEMP = QStringLiteral("0");
    } else {
        if (m_entidade->isChecked() && core::Empty(m_edtEmpresa->text())) {
            port::MessageService::current().show(port::Message::of(
                QStringLiteral("Atenção"), QStringLiteral("Informe a Entidade!"), port::MsgIcon::Warning));
            controls::focarCampo(*m_edtEmpresa);
            return;
        }
        // The same normalisation as the signatures dialog, so CodEMP matches the stored
        // signatories row.
        CodEMP = QString::number(core::StrZero1(m_edtEmpresa->text(), 4).toInt());
    }
    // 2. Month.
    MesATU = m_edtMes->currentText().left(2);
    // 3. Signatories.
    if (!m_dm.VerificaAssinatura(CodEMP)) {
        // Without signatories for the entity, the signatures dialog opens and nothing prints;
        // Imprimir must be pressed again.
        btnAssinaturasClick();
        return;
    }
    data::ClientDataSet& assinatura = m_dm.CdsAssinatura;
    const bool temLinha = !assinatura.isEmpty();
    // The flags come from the dataset's current row; an empty dataset turns all three off.
    auto flag = [&](const char* campo) {
        return temLinha && assinatura.value(QString::fromLatin1(campo)).toInt() != 0;
    };
    m_anexos.MostraAssinaturaESQ = flag("FAZ_ESQUERDA");
    m_anexos.MostraAssinaturaCEN = flag("FAZ_CENTRO");
    m_anexos.MostraAssinaturaDIR = flag("FAZ_DIREITA");
    // 4 to 6. The wait window lives only while the annex prints.
    std::exception_ptr erro;
    {
        // The wait window is destroyed at the end of this block, before tratarErro, so an error
        // message is not left behind it.
        auto aguarde = std::make_unique<core::TfrmAguardeVista>();
        aguarde->mostrar();
        try {
            imprimirItem(m_checkAnexos->currentRow());
        } catch (...) {
            // Any exception from printing is kept and handled once the wait window is gone.
            erro = std::current_exception();
        }
    }
    if (erro)
        core::tratarErro(erro);
}

void TFrmAnexos::imprimirItem(int indice)
{
    if (indice < 0 || indice >= int(tabela().size()))
        return;
    // XXXI prints only for the consolidated code "0".
    if (indice == kItemAnexoXXXI && CodEMP != u"0") {
        mensagemSimples(QStringLiteral("Emissão desse Anexo somente CONSOLIDADO !"));
        return;
    }
    if (indice == kItemAnexoII) {
        // Anexo II takes the analytic-only option as a third argument, so it cannot go through the
        // two-argument table call.
        m_anexos.ImprimirAnexoII(MesATU, CodEMP, m_checkSoAnalitica->isChecked());
        return;
    }
    if (indice == kItemDetalhamento) {
        TFrmRelDetalha form(m_dm, m_anexos, this);
        if (m_mostrarDetalha)
            m_mostrarDetalha(form);
        else
            form.exec();
        return;
    }
    if (indice == kItemAnexoXXVI) {
        // The form keeps a reference to CodEMP, which stays valid because the form runs modally
        // within this call.
        TFrmAnexoXXVI form(m_anexos, CodEMP, this);
        form.MesATU = MesATU;
        if (m_mostrarAnexoXXVI)
            m_mostrarAnexoXXVI(form);
        else
            form.exec();
        return;
    }
    const ItemAnexo& item = tabela()[size_t(indice)];
    // Rows with no print member and no special case above get the not-available message.
    if (!item.imprimir) {
        mensagemSimples(kNaoDisponivel);
        return;
    }
    (m_anexos.*item.imprimir)(MesATU, CodEMP);
}

void TFrmAnexos::BtnDigitaClick()
{
    const int indice = m_checkAnexos->currentRow();
    // Diárias (row 9) shows Digitação, but it only gives a message pointing to where diárias are
    // entered now.
    if (indice == kItemAnexoX) {
        mensagemSimples(QStringLiteral(
            "A Inclusão de Diárias foi transferida para o Sistema de Contas >> Liquidação >> botão "
            "Diaria."));
        return;
    }
    // Annexes VII and VIII.
    if (indice == 6 || indice == 7) {
        // Rows 6 and 7 are VII and VIII, both served by TFrmDigVII and told apart by the
        // AnexoPrevidencia value; the form also receives this window itself.
        TFrmDigVII f(m_dm, *this, indice == 6 ? AnexoPrevidencia::VII : AnexoPrevidencia::VIII, this);
        if (m_mostrarDigitacao)
            m_mostrarDigitacao(f);
        else
            f.exec();
        return;
    }
    // The data-entry forms of the other annex tables, by their list item.
    static const std::vector<std::pair<int, QString>> kDigitacao = {
        {17, QStringLiteral("XXIII")},  {18, QStringLiteral("XXIV")},  {19, QStringLiteral("XXV")},
        {23, QStringLiteral("XXIX")},   {24, QStringLiteral("XXX")},   {25, QStringLiteral("XXXII")},
        {26, QStringLiteral("XXXIII")}, {27, QStringLiteral("XXXIV")}, {28, QStringLiteral("XLI")},
        {29, QStringLiteral("XLII")}};
    // Rows absent from kDigitacao and not handled above open nothing; row 17, for instance, opens
    // TFrmDig for XXIII.
    for (const auto& [item, romano] : kDigitacao)
        if (item == indice) {
            TFrmDig form(m_dm, m_anexos, romano, this);
            if (m_mostrarDigitacao)
                m_mostrarDigitacao(form);
            else
                form.exec();
            return;
        }
}

bool TFrmAnexos::MontaDadosAnexos(const QString& anexo, const QString& entidade, const QString& mes)
{
    // The annex text is mapped to its AnexoPrevidencia value before anything runs.
    const AnexoPrevidencia qual = anexoPrevidencia(anexo);
    m_dm.abrirCliente();
    // The year comes from the MEXER column of the client row that abrirCliente opens.
    const QString ano = m_dm.CdsCliente.value(QStringLiteral("MEXER")).toString();
    // All the filling runs in one transaction, committed only when MontaDadosAnexos returns.
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    try {
        annexes::MontaDadosAnexos(*t, qual, entidade, mes, ano);
        t->commit();
    } catch (const db::DbError& e) {
        // A database error rolls back everything, reports the entity and the month, and returns
        // false; other exceptions are not caught here.
        t->rollback();
        port::MessageService::current().error(
            QStringLiteral("Erro no Preenchimento Automático da Entidade/Periodo: ") + entidade + u'/' + mes +
            QStringLiteral(". Nada foi gravado.") + u'\r' + e.message());
        return false;
    }
    // After filling VII for a numeric entity, its entry form's statement is set to that entity's
    // rows of VUVAD_ANX_VII in year and month order. The code is bound as an integer, so " 12"
    // binds 12.
    if (qual == AnexoPrevidencia::VII && codigoNumerico(entidade))
        m_anexos.setComandoDigitacao(
            QStringLiteral("VII"),
            {QStringLiteral("SELECT * FROM VUVAD_ANX_VII WHERE ENTIDADE = ? ORDER BY ANO,MES"),
             {db::Value(std::int64_t(entidade.trimmed().toLongLong()))}});
    mensagemSimples(QStringLiteral("Preenchimento Automático da Entidade/Periodo: ") + entidade + u'/' + mes +
                    QStringLiteral(" Efetuado com Sucesso!"));
    return true;
}

void TFrmAnexos::AtualizarSaldoAnterior_Atual(db::Transaction& t, const QString& anexo,
                                              const QString& entidade, const QString& ano)
{
    // Runs inside the caller's transaction; committing or rolling back is left to the caller.
    annexes::AtualizarSaldoAnterior_Atual(t, anexoPrevidencia(anexo), entidade, ano);
}

} // namespace annexes
