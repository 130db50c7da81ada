/*
 * Lets the user set the RPPS expense type of each commitment (DESPES.TIPO_DESPESA_RPPS) in an
 * editable grid over commitments of entities of type '8'. The grid can be filtered by an entity
 * chosen in a combo, and changes are written back to DESPES by PKEMP. "Atualizar Padrão" fills
 * blank types from a rule table matched on CATEC, function and subfunction, then saves. preparar
 * must run before the combo is enabled; m_carregando keeps the grid from reloading while the combo
 * is being filled.
 */
#include "registers/pension/FrmTipoDespesaRPPS.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/BaseDados.h"
#include "core/DelegadoGrade.h"
#include "port/IntervaloEventos.h"
#include "port/MessageService.h"

namespace registers {

namespace {

const QString kColunaTipo = QStringLiteral("TIPO_DESPESA_RPPS");

// The type column's editor: the pick list "1" to "10", typed numbers only.
class DelegadoTipo : public core::DelegadoGrade {
public:
    using core::DelegadoGrade::DelegadoGrade;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(pai);
        combo->setEditable(true);
        for (int i = 1; i <= 10; ++i)
            combo->addItem(QString::number(i));
        combo->lineEdit()->setValidator(new QIntValidator(0, 99, combo));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        // The cell's current text is shown even when it is not one of the listed items.
        static_cast<QComboBox*>(editor)->setEditText(indice.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        // An empty or blank editor is passed as a null variant rather than an empty string.
        const QString t = static_cast<QComboBox*>(editor)->currentText().trimmed();
        core::gravarCelula(*modelo, indice, t.isEmpty() ? QVariant() : QVariant(t));
    }
};

// A text shorter than tamanho comes back whole, so it can never equal a longer prefix.
QString inicio(const QString& texto, int tamanho)
{
    return texto.left(tamanho);
}

} // namespace

const std::vector<RegraTipoRpps>& regrasTipoRpps()
{
    using C = RegraTipoRpps::Campo;
    static const std::vector<RegraTipoRpps> regras = [] {
        std::vector<RegraTipoRpps> r{
            {.campo = C::Catec, .tamanho = 9, .prefixos = {QStringLiteral("3.1.90.01")}, .codigo = 1},
            {.campo = C::Catec, .tamanho = 9, .prefixos = {QStringLiteral("3.1.90.03")}, .codigo = 2},
            {.campo = C::Catec, .tamanho = 9, .prefixos = {QStringLiteral("3.1.90.05")}, .codigo = 3},
            {.campo = C::Subfuncao, .tamanho = 3, .prefixos = {QStringLiteral("122")}, .codigo = 4},
            {.campo = C::Catec,
             .tamanho = 9,
             .prefixos = {QStringLiteral("3.3.90.36"), QStringLiteral("3.3.90.39")},
             .codigo = 6},
            {.campo = C::Catec,
             .tamanho = 12,
             .prefixos = {QStringLiteral("3.3.90.35.01"), QStringLiteral("3.3.90.35.03")},
             .codigo = 7},
            {.campo = C::Catec, .tamanho = 12, .prefixos = {QStringLiteral("3.3.90.39.11")}, .codigo = 8},
            {.campo = C::Funcao,
             .tamanho = 2,
             .prefixos = {QStringLiteral("99")},
             .codigo = 9,
             .campo2 = C::Subfuncao,
             .tamanho2 = 3,
             .prefixo2 = QStringLiteral("997")},
        };
        // Code 10 covers "3.1.90.11." followed by each listed sub-item, compared on twelve
        // characters.
        RegraTipoRpps pessoal{.campo = C::Catec, .tamanho = 12, .codigo = 10};
        for (const char* sub :
             {"01", "04", "05", "07", "09", "10", "11", "13", "14", "28", "30", "31", "33", "35", "37", "40",
              "41", "42", "43", "44", "45", "46", "49", "71", "73", "74", "75", "77", "87", "96", "99"})
            pessoal.prefixos.push_back(QStringLiteral("3.1.90.11.") + QLatin1String(sub));
        r.push_back(std::move(pessoal));
        return r;
    }();
    return regras;
}

// Returns the code of the last rule whose field start equals one of its prefixes and, when it has
// one, whose second field also matches; nullopt when no rule matches.
std::optional<int> tipoPadraoRpps(const QString& catec, const QString& funcao, const QString& subfuncao)
{
    // Maps a rule's field to the matching argument; every case not handled by the switch reads
    // CATEC.
    auto valor = [&](RegraTipoRpps::Campo c) -> const QString& {
        switch (c) {
        case RegraTipoRpps::Campo::Funcao:
            return funcao;
        case RegraTipoRpps::Campo::Subfuncao:
            return subfuncao;
        case RegraTipoRpps::Campo::Catec:
            break;
        }
        return catec;
    };
    std::optional<int> codigo;
    for (const RegraTipoRpps& r : regrasTipoRpps()) {
        const QString v = inicio(valor(r.campo), r.tamanho);
        bool casa = false;
        for (const QString& p : r.prefixos)
            casa = casa || v == p;
        // Rule 9 also needs the subfunction to start with "997", besides a function starting with
        // "99".
        if (casa && r.campo2)
            casa = inicio(valor(*r.campo2), r.tamanho2) == r.prefixo2;
        if (casa)
            codigo = r.codigo;
    }
    return codigo;
}

// BtnAtualizarClick and the grid delegate read fields by position: 3 CATEC, 4 FUNCAO, 5 SUBFUNCAO
// and 7 TIPO_DESPESA_RPPS, so the select list order must stay. With porEntidade set, the
// placeholder is bound to the chosen entity in AbreTabela.
QString sqlEmpenhosRpps(bool porEntidade)
{
    QString sql =
        QStringLiteral("SELECT DP.PKEMP, DP.NEMPG, DP.DATAE, C.CATEC, C.FUNCAO, C.SUBFUNCAO, DP.VADEM, "
                       "DP.TIPO_DESPESA_RPPS FROM DESPES DP "
                       "INNER JOIN DESDIS C ON C.FICHA = DP.FICHA "
                       "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                       "WHERE D.TIPO = '8' ");
    if (porEntidade)
        sql += QStringLiteral(" and c.empresa = ? ");
    return sql + QStringLiteral("order by   1, 2 ");
}

// Family C over its own query. Saving updates DESPES with a WHERE on PKEMP alone, and only the
// type column is editable.
DescritorRegistro descritorTipoDespesaRPPS()
{
    DescritorRegistro d;
    d.familia = Familia::C;
    d.titulo = QStringLiteral("Correlação do Tipo de Despesa do RPPS");
    d.sqlPropria = sqlEmpenhosRpps(false);
    d.botoesExtras = {QStringLiteral("Atualizar Padrão")};
    d.colunas = {{QStringLiteral("PKEMP"), {}},
                 {QStringLiteral("NEMPG"), {}},
                 {QStringLiteral("DATAE"), QStringLiteral("Data Emp.")},
                 {QStringLiteral("VADEM"), QStringLiteral("Valor Emp.")},
                 {kColunaTipo, {}}};
    d.colunasEditaveis = {kColunaTipo};
    data::ApplyOptions gravacao;
    gravacao.tableName = QStringLiteral("DESPES");
    gravacao.mode = data::UpdateMode::WhereKeyOnly;
    gravacao.keyFields = {QStringLiteral("PKEMP")};
    d.gravacao = gravacao;
    return d;
}

TFrmTipoDespesaRPPS::TFrmTipoDespesaRPPS(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorTipoDespesaRPPS(), parent)
{
    setWindowTitle(QStringLiteral("Correlação do Tipo de Despesa do RPPS"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("ComboTipoENT"));
    // Disabled until preparar has filled it.
    m_combo->setEnabled(false);
    linha->addWidget(m_combo, 1);
    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("p1"));
    m_progresso->hide();
    linha->addWidget(m_progresso, 1);
    // Placed as the second row of the root layout, when that layout is vertical.
    if (auto* raiz = qobject_cast<QVBoxLayout*>(layout()))
        raiz->insertLayout(1, linha);
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            AbreTabela();
    });
    connect(botao(QStringLiteral("Atualizar Padrão")), &QPushButton::clicked, this,
            [this] { BtnAtualizarClick(); });
    // Column 7 is the TIPO_DESPESA_RPPS position in the query.
    grade()->setItemDelegateForColumn(7, new DelegadoTipo(grade()));
}

void TFrmTipoDespesaRPPS::preparar()
{
    // Clearing and refilling the combo changes its index; the flag stops each change from
    // reopening the grid.
    m_carregando = true;
    m_combo->clear();
    dm().abrirAux(dm().CdsAux, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA "));
    data::ClientDataSet& aux = dm().CdsAux;
    for (aux.first(); !aux.eof(); aux.next()) {
        const int empresa = aux.value(QStringLiteral("EMPRESA")).toInt();
        // The entity's code goes with its item: the filter never reads it back from the text.
        m_combo->addItem(QStringLiteral("%1 - %2")
                             .arg(empresa, 4, 10, QLatin1Char('0'))
                             .arg(aux.value(QStringLiteral("NOME")).toString()),
                         empresa);
    }
    aux.close();
    m_combo->setCurrentIndex(-1);
    m_carregando = false;
    m_combo->setEnabled(true);
}

// No selected entity lists every type '8' entity; otherwise the code stored with the item is bound
// to the filter.
void TFrmTipoDespesaRPPS::AbreTabela()
{
    if (m_combo->currentIndex() < 0)
        setConsulta(sqlEmpenhosRpps(false), {});
    else
        setConsulta(sqlEmpenhosRpps(true), {db::Value(m_combo->currentData().toInt())});
    abrirLista();
}

// Returns true only when the user confirms and the save succeeds; a refusal returns false and
// changes nothing.
bool TFrmTipoDespesaRPPS::BtnAtualizarClick()
{
    using port::MsgButton;
    const port::Message pergunta = port::Message::of(
        QCoreApplication::applicationName(),
        QStringLiteral("Atualizar Tipos da Despesa do RPPS!\rConfirma início do processo ?"),
        port::MsgIcon::Information, MsgButton::Yes | MsgButton::No, MsgButton::Yes);
    if (port::MessageService::current().show(pergunta) != MsgButton::Yes)
        return false;
    data::ClientDataSet& d = cds();
    m_progresso->setRange(0, d.recordCount());
    m_progresso->setValue(0);
    m_progresso->show();
    QCoreApplication::processEvents();
    // Each row's code depends on that row alone: walking in the stored order keeps a sort on
    // the type column from moving rows under the cursor.
    const QString ordem = d.indexFieldNames();
    // The index is cleared for the walk and restored afterwards.
    d.setIndexFieldNames({});
    const int iCatec = 3, iFuncao = 4, iSubfuncao = 5, iTipo = 7;
    int feitos = 0;
    port::IntervaloEventos intervalo;
    for (d.first(); !d.eof(); d.next()) {
        // Only blank types are filled; a type already set, by hand or by an earlier run, is kept.
        if (d.value(iTipo).toString().isEmpty()) {
            const std::optional<int> codigo = tipoPadraoRpps(
                d.value(iCatec).toString(), d.value(iFuncao).toString(), d.value(iSubfuncao).toString());
            if (codigo) {
                d.edit();
                d.setValue(iTipo, db::Value(QString::number(*codigo)));
                d.post();
            }
        }
        m_progresso->setValue(++feitos);
        // Events are processed only when the interval has elapsed, which keeps the progress bar
        // drawn without yielding on every row.
        if (intervalo.vencido())
            QCoreApplication::processEvents();
    }
    d.setIndexFieldNames(ordem);
    // The filled types stay in the data set until gravar writes them; a failed save returns false
    // before the message.
    if (!gravar())
        return false;
    mostrar(TipoMensagem::Simples, QStringLiteral("Processo Efetuado !"));
    m_progresso->hide();
    return true;
}

} // namespace registers
