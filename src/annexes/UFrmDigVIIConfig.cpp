/*
 * Edits and lists the annex VII (RPPS) configuration, where each row ties an exercise, an entity,
 * a type from 1 to 4 and an extra-budget account (FICHA). The grid is refilled from
 * VUVAD_ANX_VII_CONFIG on every show and after each successful insert, and a double click copies a
 * row back into the edits. Leaving the entity or account edit looks the code up and shows its
 * name, or opens the matching picker when nothing is found. The account is always searched within
 * the typed entity, so the entity must come first. "Confirmar" parses both codes and inserts one
 * row in a transaction, rolling it back on a database error.
 */
#include "annexes/UFrmDigVIIConfig.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include "annexes/AnexosVIIVIII.h"
#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/UPesquisar.h"
#include "data/FieldDef.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/Consultas.h"
#include "registers/ValorCampo.h"

namespace annexes {

namespace {

// Shows an information message titled with the application name, with no icon.
void simples(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QCoreApplication::applicationName(), texto, port::MsgIcon::None));
}

// The two codes typed, integer columns of the configuration: the entity and the
// extra-budget account, in the order of the edits (entidade, extra).
struct CodigoDigitado {
    // Column name in the configuration table, also used to build the field definition that limits
    // and parses the edit.
    const char* coluna;
    const char* rotulo;
};
// Index 0 pairs with m_entidade and index 1 with m_extra, both in the constructor and in
// confirmar, so the order must follow the edits.
constexpr CodigoDigitado kCodigos[] = {{"EMPRESA", "Entidade"}, {"FICHA", "Ficha Extra"}};

// Shared by input limiting and by parsing in confirmar, so typing and saving apply the same
// integer rules.
registers::CampoRegistro campoCodigo(const CodigoDigitado& c)
{
    return {QString::fromLatin1(c.coluna), registers::TipoCampo::Inteiro, QString::fromUtf8(c.rotulo)};
}

} // namespace

TFrmDigVIIConfig::TFrmDigVIIConfig(core::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    // Default entity picker; LocEntidadeClick does nothing if this is cleared.
    escolherEntidade = [this] { return registers::escolherEmpresa(m_dm, this); };
    setWindowTitle(QStringLiteral("TCE - MT - Config"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Configuração do Anexo VII - RPPS"), this));
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Entidade:"), this));
    m_entidade = new QLineEdit(this);
    m_entidade->setObjectName(QStringLiteral("EdEntidade"));
    auto* locEntidade = new QPushButton(QStringLiteral("..."), this);
    locEntidade->setObjectName(QStringLiteral("LocEntidade"));
    topo->addWidget(m_entidade);
    topo->addWidget(locEntidade);
    topo->addWidget(new QLabel(QStringLiteral("Ficha Extra: "), this));
    m_extra = new QLineEdit(this);
    m_extra->setObjectName(QStringLiteral("EdExtra"));
    auto* locExtra = new QPushButton(QStringLiteral("..."), this);
    locExtra->setObjectName(QStringLiteral("LocExtra"));
    topo->addWidget(m_extra);
    topo->addWidget(locExtra);
    topo->addWidget(new QLabel(QStringLiteral("Tipo: "), this));
    m_tipo = new QComboBox(this);
    // Item order is the TIPO code: confirmar saves the leading digit, and gradeDuploClique maps
    // TIPO back with index TIPO - 1.
    m_tipo->addItems({QStringLiteral("1-Educação"), QStringLiteral("2-Saúde"), QStringLiteral("3-Fundeb 60%"),
                      QStringLiteral("4-Demais Segurados")});
    topo->addWidget(m_tipo);
    auto* confirma = new QPushButton(QStringLiteral("Confirmar"), this);
    topo->addWidget(confirma);
    raiz->addLayout(topo);
    // The names found for the two codes, side by side under them: a long entity name and a long
    // account description never push the window past the screen.
    auto* nomes = new QHBoxLayout;
    m_nomeEntidade = new QLabel(this);
    m_nomeEntidade->setObjectName(QStringLiteral("LbEntidade"));
    m_nomeExtra = new QLabel(this);
    m_nomeExtra->setObjectName(QStringLiteral("LbExtra"));
    for (QLabel* nome : {m_nomeEntidade, m_nomeExtra}) {
        core::rotuloQueQuebra(*nome);
        nomes->addWidget(nome, 1);
    }
    raiz->addLayout(nomes);
    // abrir copies the view's first four columns by position, and gradeDuploClique reads EMPRESA
    // at 1, TIPO at 2 and FICHA at 3.
    m_grade = new QTableWidget(this);
    m_grade->setColumnCount(4);
    m_grade->setHorizontalHeaderLabels({QStringLiteral("EXERCICIO"), QStringLiteral("EMPRESA"),
                                        QStringLiteral("TIPO"), QStringLiteral("FICHA")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(m_grade, 1);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    raiz->addWidget(fechar, 0, Qt::AlignRight);

    // Each code edit gets the input limit of its integer column and is watched for focus loss,
    // which eventFilter turns into the exit lookups.
    QLineEdit* const edicoes[] = {m_entidade, m_extra};
    for (int i = 0; i < 2; ++i) {
        const data::FieldDef def = data::integerField(QString::fromLatin1(kCodigos[i].coluna));
        controls::limitarEntrada(*edicoes[i], *registers::limiteDoCampo(campoCodigo(kCodigos[i]), &def));
        edicoes[i]->installEventFilter(this);
    }
    connect(locEntidade, &QPushButton::clicked, this, [this] { LocEntidadeClick(); });
    connect(locExtra, &QPushButton::clicked, this, [this] { LocExtraClick(); });
    connect(confirma, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    // Only the row matters; the clicked column is ignored.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { gradeDuploClique(r); });
    core::instalarMovimentoTeclado(*this);
    controls::regrarColagens(*this);
    core::semTeclaQueFecha(*this);
}

TFrmDigVIIConfig::~TFrmDigVIIConfig() = default;

void TFrmDigVIIConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TFrmDigVIIConfig::eventFilter(QObject* objeto, QEvent* evento)
{
    // Focus loss on a code edit runs its lookup, and the event still goes on to QDialog's default
    // handling.
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == m_entidade)
            EdEntidadeExit();
        else if (objeto == m_extra)
            EdExtraExit();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmDigVIIConfig::FormShow()
{
    // Every show starts blank, with type 1 and a fresh grid, so rows saved since the last opening
    // appear.
    m_entidade->clear();
    m_extra->clear();
    m_nomeEntidade->clear();
    m_nomeExtra->clear();
    m_tipo->setCurrentIndex(0);
    abrir();
}

void TFrmDigVIIConfig::abrir()
{
    // Reads in its own short transaction, committed once the rows are copied into the grid as
    // text.
    db::Transaction t(m_dm.Conexao());
    db::Query q(t, QStringLiteral("SELECT * FROM VUVAD_ANX_VII_CONFIG ORDER BY EMPRESA,TIPO,FICHA"));
    q.execute();
    // Clearing first keeps a reload from duplicating the listed rows.
    m_grade->setRowCount(0);
    while (q.next()) {
        const int r = m_grade->rowCount();
        m_grade->insertRow(r);
        for (int c = 0; c < 4; ++c)
            m_grade->setItem(r, c, new QTableWidgetItem(q.value(c).toString()));
    }
    t.commit();
}

void TFrmDigVIIConfig::EdEntidadeExit()
{
    // An empty entity is left alone, with no lookup and no picker.
    if (m_entidade->text().isEmpty())
        return;
    bool achou = false;
    // Text that codigoNumerico rejects is never queried and goes straight to the picker.
    if (codigoNumerico(m_entidade->text())) {
        db::Transaction t(m_dm.Conexao());
        db::Query q(t, QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ? "));
        q.bind(0, m_entidade->text().trimmed());
        q.execute();
        if (q.next()) {
            m_nomeEntidade->setText(q.value(1).toString());
            achou = true;
        }
        t.commit();
    }
    // When the code is not found, the picker opens; a choice there sets the text and calls this
    // again, which fills the name.
    if (!achou)
        LocEntidadeClick();
}

void TFrmDigVIIConfig::LocEntidadeClick()
{
    if (!escolherEntidade)
        return;
    // Cancelling the picker leaves the edit unchanged.
    if (const std::optional<QString> e = escolherEntidade()) {
        m_entidade->setText(*e);
        EdEntidadeExit();
    }
}

void TFrmDigVIIConfig::EdExtraExit()
{
    // Accounts belong to an entity, so an empty entity sends focus back to it before any search.
    if (m_entidade->text().isEmpty()) {
        simples(QStringLiteral("Informe a Entidade para Pesquisa!"));
        controls::focarCampo(*m_entidade);
        return;
    }
    if (m_extra->text().isEmpty())
        return;
    bool achou = false;
    // Both texts are bound as parameters, so both must pass codigoNumerico before the query runs.
    if (codigoNumerico(m_extra->text()) && codigoNumerico(m_entidade->text())) {
        db::Transaction t(m_dm.Conexao());
        db::Query q(t,
                    QStringLiteral("SELECT EMPRESA,EXTRA,BALCO_TCE,DESCRICAO FROM EXTRA WHERE EXTRA = ? AND "
                                   "EMPRESA = ? "));
        q.bind(0, m_extra->text().trimmed());
        q.bind(1, m_entidade->text().trimmed());
        q.execute();
        if (q.next()) {
            m_nomeExtra->setText(q.value(3).toString());
            achou = true;
        }
        t.commit();
    }
    if (!achou)
        LocExtraClick();
}

void TFrmDigVIIConfig::LocExtraClick()
{
    // An entity that is no code has no accounts to offer: asked for again, like an empty one.
    if (!codigoNumerico(m_entidade->text())) {
        simples(QStringLiteral("Informe a Entidade para Pesquisa!"));
        controls::focarCampo(*m_entidade);
        return;
    }
    // The picker lists only accounts 9000 to 9999 of the entity, with the entity bound as a 64-bit
    // integer parameter.
    core::TFrmPesquisar pesquisa(m_dm, this);
    pesquisa.LabTitulo()->setText(QStringLiteral("Pesquisar Ficha Extra"));
    pesquisa.VarPesqSQL = QStringLiteral(
        "SELECT EMPRESA,EXTRA,BALCO_TCE,DESCRICAO FROM EXTRA WHERE EXTRA BETWEEN '9000' AND '9999' AND "
        "EMPRESA = ? ORDER BY EXTRA");
    pesquisa.VarPesqParametros = {db::Value(std::int64_t(m_entidade->text().trimmed().toLongLong()))};
    // When mostrarPesquisa is set, it takes the place of the modal exec.
    const bool escolheu = mostrarPesquisa ? mostrarPesquisa(pesquisa) : pesquisa.exec() == QDialog::Accepted;
    // A cancelled search, or one with no current row, leaves the account edit untouched.
    if (!escolheu || !pesquisa.CdsPesquisa.isActive() || pesquisa.CdsPesquisa.isEmpty())
        return;
    // Only the code is set; the name label is filled by EdExtraExit when the edit later loses
    // focus.
    m_extra->setText(pesquisa.CdsPesquisa.value(QStringLiteral("EXTRA")).toString());
    if (m_extra->isEnabled())
        m_extra->setFocus();
}

void TFrmDigVIIConfig::gradeDuploClique(int linha)
{
    // Rows outside the grid are ignored.
    if (linha < 0 || linha >= m_grade->rowCount())
        return;
    // The entity is set and looked up before the account, because EdExtraExit needs it.
    m_entidade->setText(m_grade->item(linha, 1)->text());
    EdEntidadeExit();
    // TIPO 1 selects index 0, TIPO 4 selects index 3.
    m_tipo->setCurrentIndex(m_grade->item(linha, 2)->text().toInt() - 1);
    m_extra->setText(m_grade->item(linha, 3)->text());
    EdExtraExit();
}

bool TFrmDigVIIConfig::confirmar()
{
    // conferirCaracteres runs over the whole form first; a refusal stops before any other check.
    if (!controls::conferirCaracteres(*this, m_dm.Conexao()))
        return false;
    if (m_entidade->text().isEmpty()) {
        simples(QStringLiteral("Informe a Entidade para Gravação !"));
        controls::focarCampo(*m_entidade);
        return false;
    }
    if (m_extra->text().isEmpty()) {
        simples(QStringLiteral("Informe a Ficha Extra para Gravação !"));
        controls::focarCampo(*m_extra);
        return false;
    }
    // Both as typed, or nothing is written.
    std::int64_t codigos[2] = {0, 0};
    QLineEdit* const edicoes[] = {m_entidade, m_extra};
    for (int i = 0; i < 2; ++i) {
        const data::FieldDef def = data::integerField(QString::fromLatin1(kCodigos[i].coluna));
        const registers::ValorCampo lido =
            registers::valorDoTexto(campoCodigo(kCodigos[i]), &def, edicoes[i]->text());
        if (lido.recusa) {
            port::MessageService::current().show(*lido.recusa);
            controls::focarCampo(*edicoes[i]);
            return false;
        }
        codigos[i] = lido.valor.toInt();
    }
    m_dm.abrirCliente();
    // The exercise is the client's MEXER value, bound as text.
    const QString ano = m_dm.CdsCliente.value(QStringLiteral("MEXER")).toString();
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    try {
        db::Query q(
            *t, QStringLiteral("INSERT INTO VUVAD_ANX_VII_CONFIG (EXERCICIO, EMPRESA, TIPO, FICHA) VALUES "
                               "(?, ?, ?, ?)"));
        q.bind(0, ano);
        q.bind(1, db::Value(codigos[0]));
        // TIPO is the first character of the combo text, so "3-Fundeb 60%" gives 3.
        q.bind(2, db::Value(std::int64_t(m_tipo->currentText().left(1).toInt())));
        q.bind(3, db::Value(codigos[1]));
        q.execute();
        t->commit();
    } catch (const db::DbError&) {
        t->rollback();
        simples(QStringLiteral("Erro ao Gravar o Registro!"));
        return false;
    }
    // Reloads so the new row is listed; the edits keep their values for another insert.
    abrir();
    return true;
}

} // namespace annexes
