/*
 * A dialog of four tabs, each a grid over its own dataset: deduction revenue lines, all revenue
 * codes, annulment or discount entries, and the discount type per budget line. FormShow opens the
 * datasets on first show; if no deduction prefix is configured, the dialog rejects itself. The F3,
 * F4 and Delete keys on the first three grids, and the combo on the fourth, edit the datasets in
 * memory only. Confirmar applies every changed dataset inside one transaction. On any error it
 * rolls back and puts the pending changes back as they were before the save.
 */
#include "registers/FrmConfigReceita.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/FalhaGravacao.h"
#include "core/DelegadoGrade.h"
#include "core/Funcoes.h"
#include "data/DataSetModel.h"
#include "port/MessageService.h"
#include "registers/FrmPesqArrecadacao.h"
#include "registers/FrmPesqReceitasTCE.h"
#include "registers/FrmRegistro.h"

namespace registers {

namespace {

// Tab indices, in the order used for m_grades, m_modelos and the local dataset arrays of the
// constructor and ordenar; confirmar applies the datasets in another order.
enum Aba { Deducoes = 0, Todas = 1, Anulacao = 2, TipoDesconto = 3 };

// Source of the NOMRE lookup fields; abrir reopens it before each dataset opens.
const QString kSqlNomes = QStringLiteral("select nomre, codre from rectab");
const QString kSqlDeducoes =
    QStringLiteral("SELECT   B.FICHA,   B.codre,   B.cod_tce from   recorc_deducoes B order by 2 ");
const QString kSqlTodas = QStringLiteral("SELECT codre, CODRE_ORIGEM, Valido, Tipo, N1, N2, N3, N4, N5, N6, "
                                         "N7, N8, N9, N10 FROM RECTAB ORDER BY codre");
// The entries annulling or discounting a collection: negative amounts on budget revenue lines.
const QString kSqlAnulacao = QStringLiteral(R"(
SELECT R.nlanc, R.ficha, R.dtrec, R.conta, R.histo, R.varec, R.nlanc_anula
  FROM RECEIT R
  INNER JOIN DESCON C ON C.CONTA = R.CONTA
 WHERE R.NLANC IN (SELECT A.NLANC
                     FROM RECEIT A
                     INNER JOIN RECDIS B ON B.FICHA = A.FICHA
                    WHERE A.VAREC < 0
                      AND B.EXTRA = 'N'
                      AND B.CODRE NOT LIKE '9%')
 ORDER BY R.NLANC)");
const QString kSqlTipo = QStringLiteral("select D.ficha, D.codRe, T.nomRe, D.Tipo_Desc_MT from recDis D "
                                        "inner join recTab T on T.codRe = D.codRe  "
                                        "order by 1 ");
// The first row's two-character REC value becomes the prefix shown in the deductions tab title; an
// empty result makes FormShow refuse the dialog.
const QString kSqlPrefixo = QStringLiteral(
    "select distinct SUBSTRING(A.codre_ref FROM 1 FOR 2) AS \"REC\" from recorc_deducoes a order by codre");

const QString kAjudaF3 =
    QStringLiteral("F3 - Pesquisa uma Conta de Receita do TCE.\rDELETE - Apaga o Código da "
                   "Receita do TCE selecionada.");
const QString kAjudaF4 = QStringLiteral("F4 - Pesquisa uma Receita Realizada.");

// Editor for column 3 of the discount-type grid, a combo of tiposDesconto items. The chosen item's
// two-character code is written through the form to the current row of m_tip, not through the
// model.
class DelegadoTipoDesconto : public core::DelegadoGrade {
public:
    DelegadoTipoDesconto(TFrmConfigReceita& form, QObject* parent) : core::DelegadoGrade(parent), m_form(form)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(parent);
        c->addItems(tiposDesconto());
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        const QString codigo = index.data(Qt::EditRole).toString();
        // Selects the item whose first two characters equal the stored code. With no match, the
        // combo stays on the item it selected when filled, which is the first one.
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).left(2) == codigo)
                c->setCurrentIndex(i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        // Relies on m_tip's current record being the edited row; the currentRowChanged connection
        // in the constructor keeps the two together.
        m_form.escolherTipoDesconto(static_cast<QComboBox*>(editor)->currentText());
    }

private:
    TFrmConfigReceita& m_form;
};

} // namespace

// Built once on first use and shared afterwards. Each item starts with the two-character code that
// escolherTipoDesconto stores.
const QStringList& tiposDesconto()
{
    static const QStringList kTipos = [] {
        const char* const itens[] = {"01-Salário Família",
                                     "02-Salário Maternidade",
                                     "03-Auxílio Funeral",
                                     "04-Auxílio Doença",
                                     "05-Desconto INSS",
                                     "06-Desconto IRRF",
                                     "07-ISSQN",
                                     "08-Pensão Alimentícia",
                                     "09-Contribuição Sindical",
                                     "10-Previdência Municipal",
                                     "11-Pecúlio/Contingenciamento",
                                     "12-Previdência Privada",
                                     "13-Auxílio Alimentação",
                                     "14-Devolução de Valores Diversos",
                                     "15-Previdência Complementar",
                                     "16-Partido Político",
                                     "17-Vale Transporte",
                                     "18-Comissão",
                                     "19-Hora Extra",
                                     "20-Insalubridade",
                                     "21-Adicional por Tempo de Serviço",
                                     "22-Adicional Noturno",
                                     "23-Férias",
                                     "24-Décimo Terceiro",
                                     "25-Periculosidade",
                                     "26-Ajuda de Custo",
                                     "27-Substituições",
                                     "28-Serviços Extraordinários",
                                     "29-Plantão",
                                     "30-Hora-aula",
                                     "31-Auxílio Moradia",
                                     "32-Devolução Auxílio Moradia",
                                     "36-Auxílio Natalidade",
                                     "37-Auxílio Reclusão",
                                     "38-Auxílio Creche",
                                     "39-Auxílio Invalidez",
                                     "40-Auxílio Acidente",
                                     "41-Assitência Pré-escolar",
                                     "42-Aposentadoria por Invalidez Permanente",
                                     "43-Aposentadoria Compulsória",
                                     "44-Aposentadoria Voluntária por Tempo de Contribuição",
                                     "45-Pensão por Morte",
                                     "46-Auxílio Alimentação",
                                     "47-Complemento Constitucional",
                                     "48-Funções Gratificadas",
                                     "49-Cargos Comissionados Incorporados",
                                     "50-Gratificação de Final de Carreira",
                                     "51-Decisão Judicial",
                                     "52-Sexta parte",
                                     "53-Incentivo adicional",
                                     "54-Representação",
                                     "55-Auxílio Transporte",
                                     "56-Abono Permanência",
                                     "57-13º Salário (Diferença)",
                                     "58-Férias (Diferença)",
                                     "59-Teto Remuneratório (Diferença)",
                                     "60-Licença Prêmio",
                                     "61-Férias Indenizadas",
                                     "62-Auxílio-doença",
                                     "63-Verba Indenizatória",
                                     "64-Diferença URV Remuneratório",
                                     "65-Diferença URV Indenizatório",
                                     "66-Diferença URV Juros",
                                     "67-Teto Remuneratório (Desconto)",
                                     "68-Previdência Estadual",
                                     "69-VPNI",
                                     "70-Cumprimento de Mandados",
                                     "71-Falta (devolução)",
                                     "98-Outros Descontos",
                                     "99-Outras Gratificações"};
        QStringList l;
        for (const char* i : itens)
            l << QString::fromUtf8(i);
        return l;
    }();
    return kTipos;
}

TFrmConfigReceita::TFrmConfigReceita(core::TDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_paginas(new QTabWidget(this)), m_ajuda(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmConfigReceita"));
    setWindowTitle(QStringLiteral("Configurar Rúbricas de Receita do Sistema"));
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_ajuda->setObjectName(QStringLiteral("LblAjuda"));
    m_configRec.setName(QStringLiteral("CdsConfigRec"));
    m_recTodas.setName(QStringLiteral("CdsRecTodas"));
    m_recAnu.setName(QStringLiteral("CdsRecAnu"));
    m_tip.setName(QStringLiteral("CdsTip"));

    // Same order as Aba, so dados[i] backs tab i.
    data::ClientDataSet* dados[4] = {&m_configRec, &m_recTodas, &m_recAnu, &m_tip};
    const char* titulos[4] = {"Deduções", "Todas as Receitas", "Receitas de Anulação e Desconto",
                              "Configurar Tipo Desconto"};
    const char* notas[4] = {"",
                            "Configurar Rúbricas de Receitas Inválidas para o Aplic\rUtilizada somente para "
                            "conferencia dos Niveis das Receitas e sua validade.",
                            "Configurar Lançamentos de Receitas sem Referencia na Anulação e Desconto",
                            "Configurar Tipo de Desconto "};
    for (int i = 0; i < 4; ++i) {
        auto* pagina = new QWidget(m_paginas);
        auto* corpo = new QVBoxLayout(pagina);
        // The empty first note adds no label; the notes' \r line breaks become \n for QLabel.
        if (*notas[i])
            corpo->addWidget(new QLabel(
                QString::fromUtf8(notas[i]).replace(QLatin1Char('\r'), QLatin1Char('\n')), pagina));
        m_grades[i] = new QTableView(pagina);
        m_grades[i]->setObjectName(QStringLiteral("DBGrid%1").arg(i + 1));
        m_grades[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_modelos[i] = new data::DataSetModel(*dados[i], this);
        // The deductions and annulment grids cannot be typed into; their datasets change only
        // through the F3, F4 and Delete handlers.
        m_modelos[i]->setReadOnly(i == Deducoes || i == Anulacao);
        m_grades[i]->setModel(m_modelos[i]);
        m_grades[i]->setItemDelegate(new core::DelegadoGrade(m_grades[i]));
        if (i == Deducoes || i == Anulacao)
            m_grades[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The key handlers are reached only through this filter, so the discount-type grid gets no
        // F3, F4 or Delete handling.
        if (i != TipoDesconto)
            m_grades[i]->installEventFilter(this);
        corpo->addWidget(m_grades[i], 1);
        m_paginas->addTab(pagina, QString::fromUtf8(titulos[i]));
        data::ClientDataSet* d = dados[i];
        // Moves the dataset's current record with the grid. Grid rows count from 0 and recNo from
        // 1, so row 4 selects record 5.
        connect(m_grades[i]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [d](const QModelIndex& atual) {
                    if (atual.isValid() && d->isActive())
                        d->setRecNo(atual.row() + 1);
                });
        connect(m_grades[i]->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, i](int coluna) { ordenar(i, coluna); });
    }
    // Column 3 is TIPO_DESC_MT, the fourth field abrir gives m_tip.
    m_grades[TipoDesconto]->setItemDelegateForColumn(3, new DelegadoTipoDesconto(*this, this));

    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    auto* base = new QHBoxLayout;
    base->addWidget(m_ajuda, 1);
    base->addWidget(confirmar);
    base->addWidget(fechar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(m_paginas, 1);
    raiz->addLayout(base);

    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int aba) { mostrarAjuda(aba); });
    connect(confirmar, &QPushButton::clicked, this, [this] { this->confirmar(); });
    // Nothing is applied outside "Confirmar": closing drops what was not saved.
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    // Opens the court revenue search narrowed to a prefix and returns the chosen ESPRC_CODIGO. It
    // returns nothing when the search was cancelled or ended with no rows.
    pesquisarReceitaTCE = [this](const QString& prefixo) -> std::optional<QString> {
        TFrmPesqReceitasTCE pesquisa(pastaTribunal, this);
        pesquisa.prefixo = prefixo;
        if (pesquisa.exec() != QDialog::Accepted || !pesquisa.CdsReceitas().isActive() ||
            pesquisa.CdsReceitas().isEmpty())
            return std::nullopt;
        return pesquisa.CdsReceitas().value(QStringLiteral("ESPRC_CODIGO")).toString();
    };
    // Returns the collection entry picked in the search; a cancelled search or a null choice gives
    // nothing.
    pesquisarArrecadacao = [this]() -> std::optional<db::Value> {
        TFrmPesqArrecadacao pesquisa(m_dm, this);
        if (pesquisa.exec() != QDialog::Accepted || pesquisa.escolhido().isNull())
            return std::nullopt;
        return pesquisa.escolhido();
    };
}

TFrmConfigReceita::~TFrmConfigReceita()
{
    for (QTableView* g : m_grades)
        g->setModel(nullptr);
}

// Shows that the window system causes are skipped, so FormShow runs only for the dialog's own
// show.
void TFrmConfigReceita::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!FormShow()) {
        // Queued so the reject runs after this show event returns, not in the middle of showing.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    ajustarAoEcra();
}

// The width starts from the tab bar's width fitted to grid 0. Each grid then sizes its columns to
// their content up to larguraMaximaColuna, and the widest result plus the frame wins. The height
// swaps the current grid's height for 15 rows of grid 0.
void TFrmConfigReceita::ajustarAoEcra()
{
    constexpr int kLinhas = 15;
    // The page control's frame around a page.
    const int moldura = 2 * m_paginas->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    int largura =
        core::larguraParaGrade(*this, *m_grades[0], m_paginas->tabBar()->sizeHint().width()) + moldura;
    for (QTableView* g : m_grades)
        largura = std::max(
            largura, core::larguraParaGrade(
                         *this, *g, core::ajustarColunasAoConteudo(*g, core::larguraMaximaColuna(this))) +
                         moldura);
    const int altura = height() - m_grades[m_paginas->currentIndex()]->height() +
                       core::alturaDeLinhas(*m_grades[0], kLinhas);
    core::ajustarJanela(*this, QSize(largura, altura));
}

// F3, F4 and Delete are consumed on any filtered grid and never reach the grid itself; every other
// event goes to the default handling.
bool TFrmConfigReceita::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_F3:
            teclaF3();
            return true;
        case Qt::Key_F4:
            teclaF4();
            return true;
        case Qt::Key_Delete:
            teclaDelete();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Field definitions are built only the first time a dataset opens. The query is run once into a
// throwaway dataset and its fields are copied in the order of campos, which becomes the column
// order. When comNome is set, NOMRE is instead a 200-character lookup into m_nomes by CODRE. The
// data is then read in a transaction committed at once.
void TFrmConfigReceita::abrir(data::ClientDataSet& cds, const QString& sql, const QStringList& campos,
                              bool comNome)
{
    // The revenue names are read again before each chain opens.
    m_dm.abrirAux(m_nomes, kSqlNomes);
    if (cds.fieldCount() == 0) {
        // Persistent fields in the grid's order, taken from the query's columns, and the
        // revenue name looked up by the code.
        data::ClientDataSet colunas;
        m_dm.abrirAux(colunas, sql);
        for (const QString& c : campos) {
            if (c == QLatin1String("NOMRE") && comNome) {
                data::FieldDef nome;
                nome.name = c;
                nome.size = 200;
                nome.lookup = true;
                nome.lookupSpec = {&m_nomes, {QStringLiteral("CODRE")}, {QStringLiteral("CODRE")}, c};
                cds.addField(nome);
            } else {
                cds.addField(colunas.field(c));
            }
        }
    }
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    cds.openFromQuery(*t, sql);
    t->commit();
}

bool TFrmConfigReceita::FormShow()
{
    m_paginas->setCurrentIndex(Deducoes);
    mostrarAjuda(Deducoes);
    // The annulment, all-revenue and discount datasets open before the prefix check; only the
    // deductions dataset waits until a prefix is found.
    abrir(m_recAnu, kSqlAnulacao,
          {QStringLiteral("NLANC"), QStringLiteral("FICHA"), QStringLiteral("DTREC"), QStringLiteral("CONTA"),
           QStringLiteral("HISTO"), QStringLiteral("VAREC"), QStringLiteral("NLANC_ANULA")},
          false);
    QStringList todas{QStringLiteral("CODRE_ORIGEM"), QStringLiteral("CODRE"), QStringLiteral("NOMRE"),
                      QStringLiteral("VALIDO"), QStringLiteral("TIPO")};
    for (int n = 1; n <= 10; ++n)
        todas << QStringLiteral("N%1").arg(n);
    abrir(m_recTodas, kSqlTodas, todas, true);
    abrir(m_tip, kSqlTipo,
          {QStringLiteral("FICHA"), QStringLiteral("CODRE"), QStringLiteral("NOMRE"),
           QStringLiteral("TIPO_DESC_MT")},
          false);

    m_dm.abrirAux(m_dm.CdsAux, kSqlPrefixo);
    const QString prefixo =
        m_dm.CdsAux.isEmpty() ? QString() : m_dm.CdsAux.value(QStringLiteral("REC")).toString();
    if (prefixo.trimmed().isEmpty()) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Receitas de Dedução não configurada no Orçamento."));
        return false;
    }
    m_paginas->setTabText(Deducoes, QStringLiteral("  Configurar Rúbricas de Receitas de Dedução (") +
                                        prefixo + QStringLiteral("xx)"));
    abrir(m_configRec, kSqlDeducoes,
          {QStringLiteral("COD_TCE"), QStringLiteral("CODRE"), QStringLiteral("NOMRE"),
           QStringLiteral("FICHA")},
          true);

    // Only the columns the tabs edit are written back.
    for (const char* c : {"CODRE"})
        m_recTodas.fieldDef(QString::fromLatin1(c)).readOnly = true;
    for (const char* c : {"FICHA", "CODRE", "NOMRE"})
        m_tip.fieldDef(QString::fromLatin1(c)).readOnly = true;
    m_configRec.fieldDef(QStringLiteral("COD_TCE")).displayLabel = QStringLiteral("Receita do Aplic");
    m_configRec.fieldDef(QStringLiteral("CODRE")).displayLabel = QStringLiteral("Receita do KORV");
    m_configRec.fieldDef(QStringLiteral("NOMRE")).displayLabel =
        QStringLiteral("Descrição da Conta no Sistema");
    m_configRec.fieldDef(QStringLiteral("FICHA")).displayLabel = QStringLiteral("Ficha do Orçamento");
    m_recTodas.fieldDef(QStringLiteral("CODRE_ORIGEM")).displayLabel = QStringLiteral("Receita do Aplic");
    m_recTodas.fieldDef(QStringLiteral("CODRE")).displayLabel = QStringLiteral("Receita do KORV");
    m_recTodas.fieldDef(QStringLiteral("VALIDO")).displayLabel = QStringLiteral("Válido");
    m_recTodas.fieldDef(QStringLiteral("TIPO")).displayLabel = QStringLiteral("Tipo");
    for (int n = 1; n <= 10; ++n)
        m_recTodas.fieldDef(QStringLiteral("N%1").arg(n)).displayLabel = QStringLiteral("Nivel %1").arg(n);
    const char* anulacao[][2] = {{"NLANC", "Nº Lançto Rec."}, {"FICHA", "Ficha"},
                                 {"DTREC", "Data Receita"},   {"CONTA", "Conta"},
                                 {"HISTO", "Descrição"},      {"VAREC", "Valor"}};
    for (const auto& [c, t] : anulacao)
        m_recAnu.fieldDef(QString::fromLatin1(c)).displayLabel = QString::fromUtf8(t);
    // The columns given no title read in words.
    for (data::ClientDataSet* c : {&m_recTodas, &m_recAnu, &m_tip, &m_configRec})
        core::titularColunas(*c);
    // The models reload after the titles are set, so the grids show the new headers and the
    // freshly opened rows.
    recarregar();
    return true;
}

void TFrmConfigReceita::recarregar()
{
    for (data::DataSetModel* m : m_modelos)
        m->reload();
}

void TFrmConfigReceita::mostrarAjuda(int aba)
{
    // The annulment tab shows the F4 help, the discount tab none, and the other two the F3 help.
    const QString texto = aba == Anulacao ? kAjudaF4 : aba == TipoDesconto ? QString() : kAjudaF3;
    m_ajuda->setText(QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TFrmConfigReceita::teclaF3()
{
    if (!pesquisarReceitaTCE)
        return;
    // The search prefix always comes from the current all-revenue row: the first character of its
    // code after AchaCODRE, or from an empty code when that list is empty.
    const QString codigo = m_recTodas.isActive() && !m_recTodas.isEmpty()
                               ? m_recTodas.value(QStringLiteral("CODRE")).toString()
                               : QString();
    const std::optional<QString> escolhido = pesquisarReceitaTCE(core::AchaCODRE(codigo).left(1));
    if (!escolhido)
        return;
    const QString formatado = core::FormataCODRE(*escolhido);
    // The value is set in edit state but not posted; confirmar posts open edits before applying.
    if (m_paginas->currentIndex() == Deducoes) {
        if (!m_configRec.isActive() || m_configRec.isEmpty())
            return;
        m_configRec.edit();
        m_configRec.setValue(QStringLiteral("COD_TCE"), formatado);
    } else {
        if (m_recTodas.isEmpty())
            return;
        m_recTodas.edit();
        m_recTodas.setValue(QStringLiteral("CODRE_ORIGEM"), formatado);
    }
}

void TFrmConfigReceita::teclaF4()
{
    if (!pesquisarArrecadacao || !m_recAnu.isActive() || m_recAnu.isEmpty())
        return;
    const std::optional<db::Value> nlanc = pesquisarArrecadacao();
    if (!nlanc)
        return;
    // Unlike F3, this posts at once and reloads the grid so the new NLANC_ANULA shows.
    m_recAnu.edit();
    m_recAnu.setValue(QStringLiteral("NLANC_ANULA"), *nlanc);
    m_recAnu.post();
    m_modelos[Anulacao]->reload();
}

void TFrmConfigReceita::teclaDelete()
{
    // A blank COD_TCE is left alone. Otherwise the deductions tab stores an empty string, while
    // the other tabs null CODRE_ORIGEM with clearValue.
    if (m_paginas->currentIndex() == Deducoes) {
        if (!m_configRec.isActive() || m_configRec.isEmpty() ||
            m_configRec.value(QStringLiteral("COD_TCE")).toString().trimmed().isEmpty())
            return;
        m_configRec.edit();
        m_configRec.setValue(QStringLiteral("COD_TCE"), QString());
        m_configRec.post();
        m_modelos[Deducoes]->reload();
        return;
    }
    if (!m_recTodas.isActive() || m_recTodas.isEmpty() ||
        m_recTodas.value(QStringLiteral("CODRE_ORIGEM")).toString().trimmed().isEmpty())
        return;
    m_recTodas.edit();
    m_recTodas.clearValue(QStringLiteral("CODRE_ORIGEM"));
    m_recTodas.post();
    m_modelos[Todas]->reload();
}

// Keeps only the code, so "05-Desconto INSS" stores "05"; nothing happens when the discount list
// is closed or empty.
void TFrmConfigReceita::escolherTipoDesconto(const QString& item)
{
    if (!m_tip.isActive() || m_tip.isEmpty())
        return;
    m_tip.edit();
    m_tip.setValue(QStringLiteral("TIPO_DESC_MT"), item.left(2));
    m_tip.post();
}

void TFrmConfigReceita::confirmar()
{
    // A cell still being typed goes into its row; nothing is saved while a cell the clerk
    // typed was refused.
    bool aceitas = true;
    // confirmarGrade is called before the && so every grid ends its open cell, even after an
    // earlier grid was refused.
    for (QTableView* grade : m_grades)
        aceitas = core::confirmarGrade(*grade) && aceitas;
    if (!aceitas)
        return;
    data::ClientDataSet* ordem[4] = {&m_recTodas, &m_configRec, &m_recAnu, &m_tip};
    // An edit left open by F3 or a grid cell is part of the save.
    for (data::ClientDataSet* d : ordem)
        if (d->isActive() && d->state() != data::ClientDataSet::State::Browse)
            d->post();
    // Copies of all four datasets with their pending changes, kept to put back if the save is
    // rolled back.
    std::vector<data::ClientDataSet> antes;
    for (data::ClientDataSet* d : ordem)
        antes.push_back(*d);
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    bool algum = false;
    int erros = 0;
    // Replaced after each apply while no errors have been counted, so it ends as the first result
    // that had errors.
    data::ApplyResult recusado; // the first apply that failed
    for (data::ClientDataSet* d : ordem) {
        if (!d->isActive() || d->changeCount() == 0)
            continue;
        algum = true;
        data::ApplyOptions opcoes;
        opcoes.maxErrors = -1;
        // The discount-type rows are located by FICHA alone when written.
        if (d == &m_tip) {
            opcoes.mode = data::UpdateMode::WhereKeyOnly;
            opcoes.keyFields = {QStringLiteral("FICHA")};
        }
        data::ApplyResult r = d->applyUpdates(*t, opcoes);
        if (erros == 0)
            recusado = r;
        erros += r.errorCount;
        // A lost link or a server that cannot write would fail the next datasets too.
        if (r.failure())
            break;
    }
    auto& servico = port::MessageService::current();
    // Nothing pending in any active dataset: the empty transaction is rolled back and only a
    // warning is shown.
    if (!algum) {
        t->rollback();
        servico.show(port::Message::of(QString(), QStringLiteral("Nenhum registro a ser salvo!"),
                                       port::MsgIcon::Warning));
        return;
    }
    if (erros > 0) {
        t->rollback();
        // The datasets applied before the refused one merged their changes; the rollback
        // undid them in the database, so every dataset goes back to its pending changes.
        for (int i = 0; i < 4; ++i)
            *ordem[i] = antes[i];
        recarregar();
        const QString linha = QStringLiteral("Erro ao Gravar o Registro!");
        servico.error(core::mensagemFalhaGravacao(
            recusado,
            linha + QStringLiteral("\r\rObs.: Verifique a trava do Diário. Pode ser ela o bloqueio da gravação!"),
            linha));
        return;
    }
    t->commit();
    servico.show(
        port::Message::of(QString(), QStringLiteral("Salvo com sucesso!"), port::MsgIcon::Information));
}

// Orders a tab by the clicked header, treating the column index as a field index. The deductions
// tab is ordered by index field and moved to its first row. The all-revenue and annulment tabs go
// through ORDENA_GRID, and a click on the discount tab does nothing.
void TFrmConfigReceita::ordenar(int aba, int coluna)
{
    data::ClientDataSet* dados[4] = {&m_configRec, &m_recTodas, &m_recAnu, &m_tip};
    data::ClientDataSet& d = *dados[aba];
    if (!d.isActive() || coluna < 0 || coluna >= d.fieldCount())
        return;
    if (aba == Deducoes) {
        d.setIndexFieldNames(d.field(coluna).name);
        d.first();
        m_modelos[aba]->reload();
    } else if (aba != TipoDesconto) {
        core::ORDENA_GRID(m_modelos[aba], d.field(coluna).name);
    }
}

} // namespace registers
