/*
 * Keeps a local XML packet of PPA execution rows, one per entity, action and four-month period,
 * and lets the user compute, view, edit and delete them. Picking a period sets the entity and
 * period filter, loads the whole file into m_cds and filters it; if that view is empty, the
 * database query fills it, and the result is saved and reloaded. Alterar switches to the edit look
 * and puts m_cds in edit state. While in that state m_edicao stops grid row changes and header
 * sorting. Confirmar parses every changed value before writing any of them, saves the full packet
 * and returns to the read-only look. Fechar does the same when cancelling.
 */
#include "registers/FrmPPAExecucao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/TrataErros.h"
#include "data/DataSetModel.h"
#include "data/Packet.h"
#include "port/AtomicFile.h"
#include "port/MessageService.h"
#include "port/PtBr.h"
#include "registers/Consultas.h"
#include "registers/FrmRegistro.h"
#include "registers/ValorCampo.h"

namespace registers {

namespace {

// Files are saved with the packet format of data::savePacket and read back with data::loadPacket.
const QString kArquivo = QStringLiteral("PPAExecucao.XML");
const QString kMascara = QStringLiteral("#,0.00;-#,0.00");
// The first two characters of each entry are the cutoff month ("04", "08", "12"); they are stored
// in PPA_Competencia and compared against it when filtering.
const QStringList kPeriodos{QStringLiteral("04 - ABRIL"), QStringLiteral("08 - AGOSTO"),
                            QStringLiteral("12 - DEZEMBRO")};
// The rows' order: the seven identifying fields.
const QString kOrdem =
    QStringLiteral("Empresa;FN_Codigo;SFN_Codigo;PRG_Codigo;PRAT_Numero;PPA_Exercicio;PPA_Competencia");

// Entry i of kCamposEdicao matches m_campos[i]; several methods index both arrays with the same i.
struct CampoEdicao {
    const char* nome;
    const char* rotulo;
    bool valor; // a number shown with the mask and editable in the edit look
};
// Laid out four per row, each label above its edit; for example, entry 5 (PPA_META) goes to label
// row 2, edit row 3, column 1.
const CampoEdicao kCamposEdicao[] = {
    {"FN_Codigo", "Função", false},
    {"SFN_Codigo", "Sub-Função", false},
    {"PRG_Codigo", "Programa", false},
    {"PRAT_Numero", "Proj. Ativ.", false},
    {"PPA_VALOR", "Valor do PPA", true},
    {"PPA_META", "Metas", true},
    {"PPAEX_PercMetaFinanceira", "Perc. Meta Financeira", true},
    {"PPAEX_PercMetaFisica", "Perc. Meta Fisica", true},
};

// Builds a fixed-width text field of `tamanho` characters.
data::FieldDef texto(const char* nome, int tamanho)
{
    data::FieldDef f;
    f.name = QString::fromLatin1(nome);
    f.type = data::FieldType::String;
    f.size = tamanho;
    f.subtype = QStringLiteral("FixedChar");
    return f;
}

// Builds a field with only a name and a type, with no size or subtype.
data::FieldDef tipo(const char* nome, data::FieldType t)
{
    data::FieldDef f;
    f.name = QString::fromLatin1(nome);
    f.type = t;
    return f;
}

// The code columns of the grid in the platform's money green.
class DelegadoCodigo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The background is set here, after the base initialisation, so the base class cannot
    // overwrite it.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->backgroundBrush = QColor(0xC0, 0xDC, 0xC0);
    }
};

bool soDigitos(const QString& t)
{
    // The text must be non-empty, have at most nine characters and contain only digits, so a code
    // never exceeds 999999999.
    return !t.isEmpty() && t.size() <= 9 && core::OnlyDigit(t) == t;
}

// A question with the buttons "&Sim" and "&Não"; true for Sim.
bool perguntar(const QString& texto, port::MsgButton padrao)
{
    // `padrao` is the button pre-selected in the dialog.
    return core::ShowMessageEspecial(texto, core::TipoDialogo::Confirmacao,
                                     port::MsgButton::Yes | port::MsgButton::No, padrao, 0,
                                     {QStringLiteral("&Sim"), QStringLiteral("&Não")},
                                     QStringLiteral("Atenção")) == port::MsgButton::Yes;
}

void mensagemSimples(const QString& texto)
{
    mostrar(TipoMensagem::Simples, texto);
}

} // namespace

// The field order fixes the grid's columns: 0 is Empresa, 1 to 4 are the four codes, 5 and 6 are
// exercise and period, and the rest are values.
std::vector<data::FieldDef> camposPPAExecucao()
{
    return {tipo("Empresa", data::FieldType::Integer),
            texto("FN_Codigo", 2),
            texto("SFN_Codigo", 3),
            texto("PRG_Codigo", 4),
            texto("PRAT_Numero", 5),
            texto("PPA_Exercicio", 4),
            texto("PPA_Competencia", 2),
            tipo("PPA_VALOR", data::FieldType::Float),
            tipo("PPA_META", data::FieldType::Float),
            tipo("PPAEX_PercMetaFinanceira", data::FieldType::Float),
            tipo("PPAEX_PercMetaFisica", data::FieldType::Float)};
}

// Takes three parameters in order: the cutoff date for the law date, the entity, and the cutoff
// date for the liquidation date. For example, MEXER '2024' with ANOINI 2022 gives offset 2, so
// ANO3 and META3 are used. The inner grouping keeps IN and NV rows apart; the outer grouping
// merges them into one row per action.
QString sqlCalculoPPAExecucao()
{
    // The target of the exercise (CADCLI.MEXER is text) is the plan year column of its position
    // in the plan; only new ('NV') entries carry targets, included ('IN') ones only list the
    // action.
    return QStringLiteral(R"(
WITH TABPPA AS (
  SELECT A.EMPRESA, A.FUNCAO AS FN_CODIGO, A.SUBFUNCAO AS SFN_CODIGO, B.PROGRAMA AS PRG_CODIGO,
         A.PROJATIV AS PRAT_NUMERO, X.MEXER AS PPA_EXERCICIO,
         SUM(CASE WHEN A.TIPO_LANC = 'NV' THEN
               CASE CAST(X.MEXER AS INTEGER) - C.ANOINI WHEN 0 THEN A.ANO1 WHEN 1 THEN A.ANO2
                                       WHEN 2 THEN A.ANO3 WHEN 3 THEN A.ANO4 ELSE 0 END
             ELSE 0 END) AS PPA_VALOR,
         SUM(CASE WHEN A.TIPO_LANC = 'NV' THEN
               CASE CAST(X.MEXER AS INTEGER) - C.ANOINI WHEN 0 THEN A.META1 WHEN 1 THEN A.META2
                                       WHEN 2 THEN A.META3 WHEN 3 THEN A.META4 ELSE 0 END
             ELSE 0 END) AS PPA_META
    FROM PPA_ACOES A
    INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG
    INNER JOIN PPA_CADASTRO C ON C.CODLEI = A.CODLEI
    CROSS JOIN CADCLI X
   WHERE B.PPA = 'S'
     AND C.DTLEI <= ?
     AND A.TIPO_LANC IN ('IN', 'NV')
     AND A.EMPRESA = ?
   GROUP BY A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, B.PROGRAMA, A.PROJATIV, A.TIPO_LANC, C.ANOINI, X.MEXER),
EXECUCAO AS (
  SELECT T.*,
         COALESCE((SELECT SUM(L.VADEM)
                     FROM VIEWLIQ L
                     INNER JOIN DESPES E ON E.PKEMP = L.PKEMP
                     INNER JOIN DESDIS D ON D.FICHA = E.FICHA
                    WHERE L.DATAE <= ?
                      AND D.EMPRESA = T.EMPRESA
                      AND D.FUNCAO = T.FN_CODIGO
                      AND D.SUBFUNCAO = T.SFN_CODIGO
                      AND D.PROGRAMA = T.PRG_CODIGO
                      AND D.PROJATIV = T.PRAT_NUMERO), 0) AS EXEC_FINANCEIRA,
         '0' AS EXEC_FISICA
    FROM TABPPA T)
SELECT EMPRESA, FN_CODIGO, SFN_CODIGO, PRG_CODIGO, PRAT_NUMERO, PPA_EXERCICIO, EXEC_FINANCEIRA,
       EXEC_FISICA, SUM(PPA_VALOR) AS PPA_VALOR, SUM(PPA_META) AS PPA_META
  FROM EXECUCAO
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
 ORDER BY 1, 2, 3, 4)");
}

double percentualFinanceiro(const port::Decimal& executado, const port::Decimal& valorPPA)
{
    // The sums stay exact until this one division.
    if (!(valorPPA > port::Decimal::fromInt(0)))
        return 0.0;
    // A zero or negative plan value gives 0 instead of dividing; otherwise, for example, 250
    // executed over a plan of 1000 gives 25.0.
    return executado.toDouble() / valorPPA.toDouble() * 100.0;
}

TFrmPPAExecucao::TFrmPPAExecucao(core::TDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_entidade(new QLineEdit(this)),
      m_locEmpresa(new QPushButton(QStringLiteral("..."), this)), m_periodo(new QComboBox(this)),
      m_alterar(new QPushButton(QStringLiteral("Alterar"), this)),
      m_refazer(new QCheckBox(QStringLiteral("Refazer os Calculos do Periodo Selecionado"), this)),
      m_excluir(new QPushButton(QStringLiteral("Excluir"), this)), m_grade(new QTableView(this)),
      m_confirmar(new QPushButton(QStringLiteral("Confirmar"), this)),
      m_fechar(new QPushButton(QStringLiteral("Fecha&r"), this))
{
    setObjectName(QStringLiteral("FrmPPAExecucao"));
    setWindowTitle(QStringLiteral("Lançamento de PPA Execução (Quadrimestral)"));
    m_entidade->setObjectName(QStringLiteral("EdEntidade"));
    m_locEmpresa->setObjectName(QStringLiteral("LocEmpresa"));
    m_periodo->setObjectName(QStringLiteral("CbPeriodo"));
    m_periodo->addItems(kPeriodos);
    // No period is shown at first. The `activated` connection fires only when the user picks an
    // entry, so setting the index in code never starts a computation.
    m_periodo->setCurrentIndex(-1);
    m_alterar->setObjectName(QStringLiteral("BtnAlterar"));
    m_refazer->setObjectName(QStringLiteral("CkRefazer"));
    m_excluir->setObjectName(QStringLiteral("BtnExcluir"));
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setProperty("Tag", 77);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_confirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    m_fechar->setObjectName(QStringLiteral("BtnFechar"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    topo->addWidget(m_entidade);
    topo->addWidget(m_locEmpresa);
    topo->addWidget(new QLabel(QStringLiteral("Periodo"), this));
    topo->addWidget(m_periodo);
    topo->addWidget(m_alterar);
    topo->addWidget(m_refazer);
    topo->addWidget(m_excluir);
    auto* area = new QGridLayout;
    int i = 0;
    for (const CampoEdicao& c : kCamposEdicao) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Ed") + QString::fromLatin1(c.nome));
        e->setReadOnly(true);
        if (c.valor)
            e->setAlignment(Qt::AlignRight);
        area->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), i / 4 * 2, i % 4);
        area->addWidget(e, i / 4 * 2 + 1, i % 4);
        m_campos.emplace_back(QString::fromLatin1(c.nome), e);
        ++i;
    }
    auto* base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(m_confirmar);
    base->addWidget(m_fechar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addLayout(area);
    raiz->addWidget(m_grade, 1);
    raiz->addLayout(base);

    m_cds.setName(QStringLiteral("CdsPPA"));
    // The fields must exist before the model is built and before the value columns get their
    // decimals by field index.
    recriar();
    m_modelo = new data::DataSetModel(m_cds, this);
    m_modelo->setReadOnly(true);
    // The values read in the grid as their edits show them ("#,0.00").
    for (const CampoEdicao& c : kCamposEdicao)
        if (c.valor)
            m_modelo->setColumnDecimals(m_cds.fieldIndex(QString::fromLatin1(c.nome)), 2);
    m_grade->setModel(m_modelo);
    // Called after setModel so the hidden columns apply to the new model.
    recarregarGrade();
    m_grade->setItemDelegate(core::novoDelegadoLinhas(m_grade));
    auto* codigo = new DelegadoCodigo(m_grade);
    // Columns 1 to 4 are the four code fields.
    for (int c = 1; c <= 4; ++c)
        m_grade->setItemDelegateForColumn(c, codigo);
    QFont negrito = m_grade->horizontalHeader()->font();
    negrito.setBold(true);
    m_grade->horizontalHeader()->setFont(negrito);
    m_grade->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    core::instalarMovimentoTeclado(*this);
    controls::regrarColagens(*this);
    core::semTeclaQueFecha(*this);
    // What the edits take at typing: the entity's digits, the values as numbers.
    const data::FieldDef empresa = m_cds.fieldDef(QStringLiteral("Empresa"));
    controls::limitarEntrada(*m_entidade, *limiteDoCampo({empresa.name, TipoCampo::Inteiro}, &empresa));
    for (std::size_t c = 0; c < m_campos.size(); ++c)
        if (kCamposEdicao[c].valor) {
            const data::FieldDef& def = m_cds.fieldDef(m_campos[c].first);
            controls::limitarEntrada(*m_campos[c].second, *limiteDoCampo({def.name, TipoCampo::Valor}, &def));
        }

    // A replaceable hook; localizarEntidade() does nothing but refocus when it is empty.
    escolherEntidade = [this] { return escolherEmpresa(m_dm, this); };

    connect(m_entidade, &QLineEdit::editingFinished, this, [this] { saidaEntidade(); });
    connect(m_locEmpresa, &QPushButton::clicked, this, [this] { localizarEntidade(); });
    connect(m_periodo, &QComboBox::activated, this, [this](int indice) { mudarPeriodo(indice); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { alterar(); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { excluir(); });
    connect(m_confirmar, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { fechar(); });
    connect(m_grade, &QTableView::doubleClicked, this, [this] { alterar(); });
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { ordenar(c); });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // While editing, m_cds is in edit state, so the current record must not move under
                // the open edit.
                if (!m_edicao && atual.isValid()) {
                    m_cds.setRecNo(atual.row() + 1);
                    carregarCampos();
                }
            });
}

TFrmPPAExecucao::~TFrmPPAExecucao()
{
    // The view is detached because the model reads m_cds, a member destroyed before QDialog
    // deletes its child widgets.
    m_grade->setModel(nullptr);
}

QString TFrmPPAExecucao::arquivo() const
{
    return core::CaminhoDB(QStringLiteral("D"), m_dm.ambiente()) + kArquivo;
}

QLineEdit* TFrmPPAExecucao::campo(const QString& nome) const
{
    // The name match ignores case; an unknown name gives nullptr.
    for (const auto& [n, e] : m_campos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

void TFrmPPAExecucao::rotular()
{
    const std::pair<const char*, const char*> titulos[] = {{"FN_Codigo", "Função"},
                                                           {"SFN_Codigo", "Sub-Função"},
                                                           {"PRG_Codigo", "Programa"},
                                                           {"PRAT_Numero", "Proj. Atividade"}};
    for (const auto& [nome, titulo] : titulos)
        m_cds.fieldDef(QString::fromLatin1(nome)).displayLabel = QString::fromUtf8(titulo);
    // The values under the captions of their edits; the rest in words.
    for (const CampoEdicao& c : kCamposEdicao)
        if (c.valor)
            m_cds.fieldDef(QString::fromLatin1(c.nome)).displayLabel = QString::fromUtf8(c.rotulo);
    // Only fields still without a label get the generic column title, so the labels set above are
    // kept.
    for (int i = 0; i < m_cds.fieldCount(); ++i)
        if (m_cds.field(i).displayLabel.isEmpty())
            m_cds.fieldDef(m_cds.field(i).name).displayLabel = core::tituloColuna(m_cds.field(i).name);
}

void TFrmPPAExecucao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows caused by the window system, such as restoring from minimised, skip this; any other
    // show runs FormShow again.
    if (!event->spontaneous()) {
        FormShow();
        core::alargarParaGrades(*this);
    }
}

void TFrmPPAExecucao::FormShow()
{
    aparencia(false);
    m_refazer->setEnabled(true);
    criarArquivo();
}

void TFrmPPAExecucao::recriar()
{
    // The file keeps the rows as they are: no change log.
    m_cds.close();
    // Rebuilds an empty dataset with the fixed field list, which drops any rows, filter and order
    // the previous contents had.
    m_cds.clearFields();
    for (const data::FieldDef& f : camposPPAExecucao())
        m_cds.addField(f);
    m_cds.createDataSet();
    m_cds.setLogChanges(false);
    rotular();
}

void TFrmPPAExecucao::criarArquivo()
{
    // An existing file is never overwritten here, so it is only written when missing; the empty
    // packet records the field layout.
    if (QFile::exists(arquivo()))
        return;
    recriar();
    gravarArquivo();
    m_cds.emptyDataSet();
    recarregarGrade();
}

bool TFrmPPAExecucao::gravarArquivo()
{
    // The filter and order are views only: the packet holds every entity's and period's rows.
    const bool filtrado = m_cds.filtered();
    // The filter is turned off around the save and always restored, even when the save fails.
    m_cds.setFiltered(false);
    bool gravou = true;
    try {
        data::savePacket(m_cds, arquivo());
    } catch (const port::IoError& e) {
        port::MessageService::current().error(QStringLiteral("Não foi possível gravar o arquivo ") +
                                              arquivo() + QLatin1Char('\r') + e.reason());
        gravou = false;
    }
    m_cds.setFiltered(filtrado);
    return gravou;
}

bool TFrmPPAExecucao::carregarArquivo()
{
    // On a read failure the function returns false before recriar(), so m_cds keeps its current
    // contents.
    data::ClientDataSet lido;
    try {
        lido = data::loadPacket(arquivo());
    } catch (const data::PacketError&) {
        // A file that is no packet is left as it is: no period is computed over it.
        mostrar(TipoMensagem::ErroDialogo, QStringLiteral("O arquivo ") + arquivo() +
                                               QStringLiteral(" não é um pacote de dados válido."));
        return false;
    }
    m_cds.setFiltered(false);
    recriar();
    for (int i = 0; i < lido.recordCount(); ++i) {
        const data::RecordView r = lido.recordAt(i);
        m_cds.append();
        // Only fields present in the file are copied, so a packet missing a column loads that
        // column as null, and extra columns are ignored.
        for (const data::FieldDef& f : camposPPAExecucao())
            if (lido.fieldIndex(f.name) >= 0)
                m_cds.setValue(f.name, r.value(f.name));
        m_cds.post();
    }
    // The rows are ordered by the seven identifying fields, then filtered to the chosen entity and
    // period.
    m_cds.setIndexFieldNames(kOrdem);
    filtrar();
    return true;
}

void TFrmPPAExecucao::filtrar()
{
    // The lambda works on copies taken here, so later changes to the members do not change the
    // filter until filtrar() runs again.
    const QString entidade = m_filtroEntidade;
    const QString periodo = m_filtroPeriodo;
    const bool numero = soDigitos(entidade);
    const qint64 codigo = entidade.toLongLong();
    m_cds.setFilter([=](const data::RecordView& r) {
        // An entity that is not a number matches no row. Empresa is compared as an integer, so
        // "007" matches 7, while the period is compared as text.
        return numero && !r.isNull(QStringLiteral("Empresa")) &&
               r.value(QStringLiteral("Empresa")).toString().toLongLong() == codigo &&
               r.value(QStringLiteral("PPA_Competencia")).toString() == periodo;
    });
    m_cds.setFiltered(true);
    m_cds.first();
    recarregarGrade();
    carregarCampos();
}

void TFrmPPAExecucao::saidaEntidade()
{
    const QString t = m_entidade->text().trimmed();
    if (t.isEmpty())
        return;
    bool achou = false;
    // A non-numeric text skips the query; both a non-number and an unknown code open the picker.
    if (soDigitos(t)) {
        data::ClientDataSet empresa;
        m_dm.abrirAux(empresa, QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ? "), {t});
        achou = !empresa.isEmpty();
    }
    if (!achou)
        localizarEntidade();
}

void TFrmPPAExecucao::localizarEntidade()
{
    if (escolherEntidade) {
        // A cancelled pick (an empty optional) leaves the typed text unchanged; focus returns to
        // the entity field either way.
        if (const std::optional<QString> escolhida = escolherEntidade())
            m_entidade->setText(*escolhida);
    }
    m_entidade->setFocus();
}

void TFrmPPAExecucao::mudarPeriodo(int indice)
{
    if (m_entidade->text().trimmed().isEmpty()) {
        mensagemSimples(QStringLiteral("Escolha a Entidade!"));
        controls::focarCampo(*m_entidade);
        return;
    }
    // The whole file, with every entity and period, is deleted only when the user answers Sim; the
    // default button is Não.
    if (m_refazer->isChecked()) {
        if (perguntar(QStringLiteral("Deseja Realmente Eliminar \"TODOS\" os Registros deste XML?"),
                      port::MsgButton::No)) {
            QFile::remove(arquivo());
            criarArquivo();
        }
    }
    // Checked after the delete, so an out-of-range index can still clear the file.
    if (indice < 0 || indice >= kPeriodos.size())
        return;
    const QString mes = kPeriodos[indice].left(2);
    data::ClientDataSet cliente;
    m_dm.abrirAux(cliente, QStringLiteral("select * from cadcli"));
    // The exercise year comes from the first row of cadcli; the cutoff day comes from
    // core::PegaDia for that month and year.
    const int ano = cliente.value(QStringLiteral("MEXER")).toString().toInt();
    const QDate corte(ano, mes.toInt(), core::PegaDia(mes, QString::number(ano)).toInt());
    // The filter values must be set before carregarArquivo(), whose filtrar() reads them.
    m_filtroEntidade = m_entidade->text().trimmed();
    m_filtroPeriodo = mes;
    criarArquivo();
    if (!carregarArquivo())
        return;
    // Existing rows for the entity and period are kept as stored; only an empty view is computed,
    // saved and reloaded.
    if (m_cds.isEmpty()) {
        calcular(mes, corte);
        gravarArquivo();
        carregarArquivo();
    }
}

void TFrmPPAExecucao::calcular(const QString& periodo, const QDate& corte)
{
    // Only a number can be an entity code: anything else finds no action.
    if (!soDigitos(m_filtroEntidade))
        return;
    data::ClientDataSet r;
    // The parameters follow the order of the query's three placeholders.
    m_dm.abrirAux(r, sqlCalculoPPAExecucao(), {corte, m_filtroEntidade, corte});
    for (r.first(); !r.eof(); r.next()) {
        const port::Decimal valor = r.value(QStringLiteral("PPA_VALOR")).toDecimal();
        m_cds.append();
        m_cds.setValue(QStringLiteral("Empresa"), r.value(QStringLiteral("EMPRESA")));
        m_cds.setValue(QStringLiteral("FN_Codigo"), r.value(QStringLiteral("FN_CODIGO")));
        m_cds.setValue(QStringLiteral("SFN_Codigo"), r.value(QStringLiteral("SFN_CODIGO")));
        m_cds.setValue(QStringLiteral("PRG_Codigo"), r.value(QStringLiteral("PRG_CODIGO")));
        m_cds.setValue(QStringLiteral("PRAT_Numero"), r.value(QStringLiteral("PRAT_NUMERO")));
        // The exercise is written as text to match its fixed-width field.
        m_cds.setValue(QStringLiteral("PPA_Exercicio"), r.value(QStringLiteral("PPA_EXERCICIO")).toString());
        m_cds.setValue(QStringLiteral("PPA_Competencia"), periodo);
        m_cds.setValue(QStringLiteral("PPA_VALOR"), valor.toDouble());
        m_cds.setValue(QStringLiteral("PPA_META"),
                       r.value(QStringLiteral("PPA_META")).toDecimal().toDouble());
        m_cds.setValue(QStringLiteral("PPAEX_PercMetaFinanceira"),
                       percentualFinanceiro(r.value(QStringLiteral("EXEC_FINANCEIRA")).toDecimal(), valor));
        m_cds.setValue(QStringLiteral("PPAEX_PercMetaFisica"), 0.0);
        m_cds.post();
    }
}

// Guards calls made before the constructor creates the model.
void TFrmPPAExecucao::recarregarGrade()
{
    if (!m_modelo)
        return;
    m_modelo->reload();
    // The grid shows one entity and period: the codes, then the values.
    for (const int c : {0, 5, 6})
        m_grade->setColumnHidden(c, true);
}

void TFrmPPAExecucao::carregarCampos()
{
    const bool linha = m_cds.isActive() && !m_cds.isEmpty();
    for (std::size_t i = 0; i < m_campos.size(); ++i) {
        QLineEdit* e = m_campos[i].second;
        // With no current row, or a null field, the edit is cleared rather than left with the
        // previous row's text.
        if (!linha || m_cds.isNull(m_campos[i].first)) {
            e->clear();
            continue;
        }
        e->setText(textoMostrado(i));
    }
}

QString TFrmPPAExecucao::textoMostrado(std::size_t campo) const
{
    const db::Value v = m_cds.value(m_campos[campo].first);
    if (v.isNull())
        return {};
    // Value fields use kMascara with two decimals; code fields show their text as stored.
    return kCamposEdicao[campo].valor ? port::PtBr::formatFloat(kMascara, v.toDecimal()) : v.toString();
}

void TFrmPPAExecucao::aparencia(bool edicao)
{
    m_edicao = edicao;
    for (std::size_t i = 0; i < m_campos.size(); ++i)
        m_campos[i].second->setReadOnly(!edicao || !kCamposEdicao[i].valor);
    m_entidade->setEnabled(!edicao);
    m_locEmpresa->setEnabled(!edicao);
    m_periodo->setEnabled(!edicao);
    m_alterar->setEnabled(!edicao);
    m_excluir->setEnabled(!edicao);
    m_confirmar->setEnabled(edicao);
    // Leaving the edit look does not touch CkRefazer; only FormShow enables it again.
    if (edicao)
        m_refazer->setEnabled(false);
}

void TFrmPPAExecucao::alterar()
{
    if (m_cds.isEmpty()) {
        mostrar(TipoMensagem::InformacaoDialogo, QStringLiteral("Não existem registros para alterar!!!"));
        return;
    }
    aparencia(true);
    // Edit state is entered before the fields are reloaded and focused.
    m_cds.edit();
    carregarCampos();
    campo(QStringLiteral("PPAEX_PercMetaFinanceira"))->setFocus();
    // The close button becomes Cancel; fechar() then tells the two roles apart by m_edicao.
    m_fechar->setText(QStringLiteral("Cancela&r"));
    m_fechar->setEnabled(true);
}

void TFrmPPAExecucao::confirmar()
{
    if (!m_edicao)
        return;
    // Every changed value as typed, or nothing is written.
    std::vector<std::pair<QString, db::Value>> valores;
    // This first pass only parses; the first rejected value shows its message, focuses its edit
    // and returns, with nothing written.
    for (std::size_t i = 0; i < m_campos.size(); ++i) {
        QLineEdit* e = m_campos[i].second;
        // A value left as shown keeps every decimal it has (the edit shows two).
        if (!kCamposEdicao[i].valor || e->text() == textoMostrado(i))
            continue;
        const QString& nome = m_campos[i].first;
        ValorCampo lido = valorDoTexto({nome, TipoCampo::Valor, QString::fromUtf8(kCamposEdicao[i].rotulo)},
                                       &m_cds.fieldDef(nome), e->text());
        if (lido.recusa) {
            port::MessageService::current().show(*lido.recusa);
            controls::focarCampo(*e);
            return;
        }
        valores.emplace_back(nome, std::move(lido.valor));
    }
    // Every value is set and posted, and the packet is saved; the read-only look returns whether
    // or not the save succeeded.
    for (const auto& [nome, valor] : valores)
        m_cds.setValue(nome, valor);
    m_cds.post();
    if (gravarArquivo())
        mensagemSimples(QStringLiteral("Gravação efetuada com Sucesso!"));
    travar();
}

void TFrmPPAExecucao::excluir()
{
    if (m_cds.isEmpty()) {
        mostrar(TipoMensagem::InformacaoDialogo, QStringLiteral("Não existem registros para excluir!!!"));
        return;
    }
    // The default button is Sim. The current record is removed and the whole packet is rewritten.
    if (!perguntar(QStringLiteral("Confirma Excluir registro indicado ?"), port::MsgButton::Yes))
        return;
    m_cds.remove();
    gravarArquivo();
    recarregarGrade();
    carregarCampos();
}

void TFrmPPAExecucao::fechar()
{
    if (!m_edicao) {
        reject();
        return;
    }
    // The look returns to read-only first, then the pending edit is discarded and the fields show
    // the stored values again.
    travar();
    m_cds.cancel();
    carregarCampos();
}

void TFrmPPAExecucao::travar()
{
    // The entity text and period index are saved and put back around the look change;
    // setCurrentIndex does not emit `activated`, so no recomputation follows.
    const QString entidade = m_entidade->text();
    const int indice = m_periodo->currentIndex();
    aparencia(false);
    m_entidade->setText(entidade);
    m_periodo->setCurrentIndex(indice);
    m_fechar->setEnabled(true);
    m_fechar->setText(QStringLiteral("Fecha&r"));
    recarregarGrade();
}

void TFrmPPAExecucao::ordenar(int coluna)
{
    // Model columns follow field order, hidden ones included, so the clicked column names the sort
    // field. This order replaces kOrdem until the next load.
    if (m_edicao || coluna < 0 || coluna >= m_cds.fieldCount())
        return;
    m_cds.setIndexFieldNames(m_cds.field(coluna).name);
    m_cds.first();
    recarregarGrade();
    carregarCampos();
}

} // namespace registers
