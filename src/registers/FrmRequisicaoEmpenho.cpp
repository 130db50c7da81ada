/*
 * Links material requisitions to a commitment (empenho). The grid lists REQUI read-only, and the
 * search positions it by exact entity and requisition text. A double click copies the row into the
 * panel, remembers its key and enables Confirmar. The commitment's year and number are typed or
 * picked. Leaving the number field looks up the commitment key, and opens the picker when none is
 * found. Confirmar validates the panel, finds the remembered requisition, writes the three link
 * fields and applies them in one transaction.
 */
#include "registers/FrmRequisicaoEmpenho.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/FalhaGravacao.h"
#include "core/Funcoes.h"
#include "core/ULocalizar.h"
#include "data/DataSetModel.h"
#include "db/Transaction.h"
#include "registers/FrmRegistro.h"

namespace registers {

namespace {

// The fields that identify a requisition. Their values from the double-clicked row are stored in
// this order and later used by locate.
const QStringList kChaveRequisicao = {QStringLiteral("EMPRESA"), QStringLiteral("REQUI"),
                                      QStringLiteral("DATAE")};
// Only these columns stay visible, with these titles. Every other REQUI column is hidden.
const std::vector<ColunaGrade> kColunas = {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                                           {QStringLiteral("REQUI"), QStringLiteral("Requisição")},
                                           {QStringLiteral("DATAE"), QStringLiteral("Data Lancto")},
                                           {QStringLiteral("ANOEMP_REQUI"), QStringLiteral("Ano Emp.")},
                                           {QStringLiteral("NEMPG_REQUI"), QStringLiteral("Empenho")}};

bool soDigitos(const QString& texto)
{
    // Empty text, any non-digit, or more than 9 characters fails. "0123" passes, while "12a" and
    // "1234567890" fail. Nine digits at most keeps toInt within the range of int.
    return !texto.isEmpty() && core::OnlyDigit(texto) == texto && texto.size() <= 9;
}

QString textoDe(const db::Value& v)
{
    // Null values become empty text, so the panel never shows whatever a null would convert to.
    return v.isNull() ? QString() : v.toString();
}

QLineEdit* novaEdicao(QWidget* dono, const char* nome, bool habilitada = true)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setEnabled(habilitada);
    return e;
}

} // namespace

FrmRequisicaoEmpenho::FrmRequisicaoEmpenho(core::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("TCE - MT"));
    setObjectName(QStringLiteral("TFrmRequisicaoEmpenho"));
    m_requi.setName(QStringLiteral("CdsRequi"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Requisições de Materiais - Empenhos"), this);
    titulo->setObjectName(QStringLiteral("LTitulo"));
    raiz->addWidget(titulo);

    auto* busca = new QHBoxLayout;
    m_ent = novaEdicao(this, "EdEnt");
    m_req = novaEdicao(this, "EdReq");
    m_req->setToolTip(QStringLiteral("Exemplo: 000001/18"));
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    pesquisar->setObjectName(QStringLiteral("btPesquisar"));
    busca->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    busca->addWidget(m_ent);
    busca->addWidget(new QLabel(QStringLiteral("Requisição"), this));
    busca->addWidget(m_req);
    busca->addWidget(pesquisar);
    raiz->addLayout(busca);

    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setItemDelegate(core::novoDelegadoLinhas(m_grade));
    raiz->addWidget(m_grade, 1);

    auto* painel = new QFormLayout;
    // Entity, requisition and date are disabled and are filled only by a double click. An empty
    // entity therefore means no requisition has been chosen.
    m_empresa = novaEdicao(this, "EdEmpresa", false);
    m_requisicao = novaEdicao(this, "EdRequi", false);
    m_data = novaEdicao(this, "EdDtLan", false);
    m_ano = novaEdicao(this, "EdAnoEmp");
    m_numero = novaEdicao(this, "EdNemPg");
    m_chave = novaEdicao(this, "EdPkEmp");
    // The key is never typed: it comes from the lookup on leaving the number field or from the
    // picker.
    m_chave->setReadOnly(true);
    painel->addRow(QStringLiteral("Entidade"), m_empresa);
    painel->addRow(QStringLiteral("Requisição"), m_requisicao);
    painel->addRow(QStringLiteral("Data"), m_data);
    painel->addRow(QStringLiteral("Ano Empenho"), m_ano);
    auto* linhaNumero = new QHBoxLayout;
    linhaNumero->addWidget(m_numero);
    auto* loc = new QToolButton(this);
    loc->setObjectName(QStringLiteral("locEmpenho"));
    loc->setText(QStringLiteral("..."));
    linhaNumero->addWidget(loc);
    painel->addRow(QStringLiteral("Nro Empenho"), linhaNumero);
    painel->addRow(QStringLiteral("Chave Empenho"), m_chave);
    raiz->addLayout(painel);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    m_confirma = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirma->setObjectName(QStringLiteral("BtnConfirma"));
    // Stays disabled until a requisition is double-clicked, and is disabled again after each save
    // attempt.
    m_confirma->setEnabled(false);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    rodape->addWidget(m_confirma);
    rodape->addWidget(fechar);
    raiz->addLayout(rodape);

    connect(m_grade, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(pesquisar, &QPushButton::clicked, this, [this] { btPesquisarClick(); });
    connect(loc, &QToolButton::clicked, this, [this] { locEmpenhoClick(); });
    connect(m_numero, &QLineEdit::editingFinished, this, [this] { EdNemPgExit(); });
    connect(m_confirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(fechar, &QPushButton::clicked, this, [this] { close(); });
    core::instalarMovimentoTeclado(*this);
    controls::regrarColagens(*this);

    // The default picker lists the entity's commitments through kSqlEmpenhosRequisicao. It returns
    // nothing when it is cancelled or has no rows, otherwise the current row's year, number and
    // key. It lives on the stack, so the values are copied before it is destroyed.
    escolherEmpenho = [this](int entidade) -> std::optional<EmpenhoEscolhido> {
        core::TFrmLocEmpenho picker(m_dm, this);
        picker.setCommandText(kSqlEmpenhosRequisicao.toString());
        picker.abrir({db::Value(entidade)});
        if (picker.exec() != QDialog::Accepted || picker.CdsLocEmpenho().isEmpty())
            return std::nullopt;
        data::ClientDataSet& d = picker.CdsLocEmpenho();
        return EmpenhoEscolhido{textoDe(d.value(QStringLiteral("ANOEMPENHO"))),
                                textoDe(d.value(QStringLiteral("NEMPG"))),
                                textoDe(d.value(QStringLiteral("PKEMP")))};
    };
}

FrmRequisicaoEmpenho::~FrmRequisicaoEmpenho()
{
    // Detaches the model before the base class deletes the child widgets, after the dataset member
    // has already gone.
    m_grade->setModel(nullptr);
}

void FrmRequisicaoEmpenho::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reloads only on application-driven shows, not when the window system redisplays the form.
    if (!event->spontaneous()) {
        FormShow();
        core::alargarParaGrades(*this);
    }
}

void FrmRequisicaoEmpenho::focar(QWidget* w)
{
    m_focado = w;
    controls::focarCampo(*w);
}

void FrmRequisicaoEmpenho::FormShow()
{
    m_dm.abrir(m_requi, QStringLiteral("Select * from REQUI"));
    // The model and its hooks are created on the first show only. Later shows reuse them after
    // reopening the dataset.
    if (!m_modelo) {
        m_modelo = new data::DataSetModel(m_requi, this);
        m_modelo->setReadOnly(true);
        m_grade->setModel(m_modelo);
        connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) {
                    // Grid rows are 0-based and dataset records 1-based, so row 0 selects record
                    // 1.
                    if (atual.isValid())
                        m_requi.setRecNo(atual.row() + 1);
                });
        connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
            // A header click past the last field skips sorting, but the model is still reloaded.
            if (coluna < m_requi.fieldCount())
                core::ORDENA_GRID(&m_requi, m_requi.field(coluna).name);
            m_modelo->reload();
        });
    }
    for (int i = 0; i < m_requi.fieldCount(); ++i) {
        const QString nome = m_requi.field(i).name;
        // Field names match the column list case-insensitively, so "empresa" from the database
        // still matches "EMPRESA".
        const auto c = std::find_if(kColunas.begin(), kColunas.end(), [&](const ColunaGrade& x) {
            return x.coluna.compare(nome, Qt::CaseInsensitive) == 0;
        });
        m_grade->setColumnHidden(i, c == kColunas.end());
        if (c != kColunas.end())
            m_requi.fieldDef(nome).displayLabel = c->titulo;
    }
    m_modelo->reload();
    m_requi.first();
}

void FrmRequisicaoEmpenho::DBGrid1DblClick()
{
    if (!m_requi.isActive() || m_requi.recNo() == 0)
        return;
    m_empresa->setText(textoDe(m_requi.value(QStringLiteral("EMPRESA"))));
    m_requisicao->setText(textoDe(m_requi.value(QStringLiteral("REQUI"))));
    const db::Value data = m_requi.value(QStringLiteral("DATAE"));
    // A date is shown as day/month/year, for example 05/03/2018, and a null date as empty text.
    m_data->setText(data.isNull() ? QString() : data.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    m_ano->setText(textoDe(m_requi.value(QStringLiteral("ANOEMP_REQUI"))));
    m_numero->setText(textoDe(m_requi.value(QStringLiteral("NEMPG_REQUI"))));
    m_chave->setText(textoDe(m_requi.value(QStringLiteral("PKEMP_REQUI"))));
    // Rebuilt on each double click, so Confirmar always works on the last requisition chosen.
    m_escolhida.clear();
    for (const QString& c : kChaveRequisicao)
        m_escolhida.push_back(m_requi.value(c));
    m_confirma->setEnabled(true);
}

void FrmRequisicaoEmpenho::btPesquisarClick()
{
    if (m_ent->text().isEmpty()) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Informe a Entidade para a pesquisa !"));
        focar(m_ent);
        return;
    }
    if (m_req->text().isEmpty()) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Informe a Requisição para a pesquisa !"));
        focar(m_req);
        return;
    }
    // Exact texts: a requisition differing in case or leading zeros is another one.
    for (int i = 0; i < m_requi.recordCount(); ++i) {
        const data::RecordView r = m_requi.recordAt(i);
        if (textoDe(r.value(QStringLiteral("EMPRESA"))) == m_ent->text() &&
            textoDe(r.value(QStringLiteral("REQUI"))) == m_req->text()) {
            m_requi.setRecNo(i + 1);
            m_grade->selectRow(i);
            return;
        }
    }
    mostrar(TipoMensagem::Simples, QStringLiteral("Requisição não cadastrada!"));
    focar(m_req);
}

void FrmRequisicaoEmpenho::locEmpenhoClick()
{
    // Needs a requisition chosen by double click. Focus then goes to the year field.
    if (m_empresa->text().isEmpty()) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Informar a requisição antes de pesquisar o empenho!"));
        focar(m_ano);
        return;
    }
    if (escolherEmpenho) {
        // Entity text that is not a number converts to 0 and is passed as such.
        if (const std::optional<EmpenhoEscolhido> e = escolherEmpenho(m_empresa->text().toInt())) {
            m_ano->setText(e->ano);
            m_numero->setText(e->numero);
            m_chave->setText(e->chave);
        }
    }
    focar(m_numero);
}

void FrmRequisicaoEmpenho::EdNemPgExit()
{
    // Cleared first, so a key never stays next to a number or year that has since changed,
    // including when the lookup is skipped.
    m_chave->clear();
    if (m_empresa->text().isEmpty() || m_numero->text().isEmpty() || m_ano->text().isEmpty())
        return;
    // A number or year holding letters is refused at Confirmar; nothing is looked up for it.
    if (!soDigitos(m_numero->text().trimmed()) || !soDigitos(m_ano->text().trimmed()))
        return;
    // Takes the first commitment matching the entity, number and year whose type is OR, GL or ES
    // or whose ficha starts with '8'.
    m_dm.abrirAux(
        m_dm.CdsAux,
        QStringLiteral("select FIRST 1 PKEMP FROM DESPES inner join DESDIS on DESDIS.ficha = DESPES.ficha  "
                       "where DESDIS.empresa = ? and DESPES.nempg = ? and EXTRACT(year from "
                       "DESPES.DATAE) = ? and ((DESPES.TPEM IN ('OR','GL','ES')) or "
                       "(SUBSTRING(DESPES.ficha FROM 1 FOR 1) = '8' )) "),
        {db::Value(m_empresa->text().toInt()), db::Value(m_numero->text().trimmed().toInt()),
         db::Value(m_ano->text().trimmed().toInt())});
    if (!m_dm.CdsAux.isEmpty())
        m_chave->setText(textoDe(m_dm.CdsAux.value(QStringLiteral("PKEMP"))));
    else
        locEmpenhoClick();
}

bool FrmRequisicaoEmpenho::BtnConfirmaClick()
{
    struct Exigencia {
        QLineEdit* campo;
        QString mensagem;
        QLineEdit* foco;
    };
    const Exigencia exigencias[] = {
        {m_ano, QStringLiteral("Campo Ano do Empenho Obrigatório!!!"), m_ano},
        {m_numero, QStringLiteral("Campo Nro do Empenho Obrigatório!!!"), m_numero},
        {m_chave, QStringLiteral("Campo Chave do Empenho Obrigatório!!!"), m_numero},
    };
    // Emptiness is checked for all three fields before any digit check, so a blank field is always
    // reported as required rather than as non-numeric.
    for (const Exigencia& e : exigencias)
        if (e.campo->text().trimmed().isEmpty()) {
            mostrar(TipoMensagem::AvisoDialogo, e.mensagem);
            focar(e.foco);
            return false;
        }
    const Exigencia numeros[] = {
        {m_ano, QStringLiteral("Campo Ano do Empenho deve conter somente números!!!"), m_ano},
        {m_numero, QStringLiteral("Campo Nro do Empenho deve conter somente números!!!"), m_numero},
        {m_chave, QStringLiteral("Campo Chave do Empenho deve conter somente números!!!"), m_numero},
    };
    for (const Exigencia& e : numeros)
        if (!soDigitos(e.campo->text().trimmed())) {
            mostrar(TipoMensagem::AvisoDialogo, e.mensagem);
            focar(e.foco);
            return false;
        }
    // The requisition chosen by the double click, wherever the grid's cursor went since.
    if (!m_requi.locate(kChaveRequisicao, m_escolhida)) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Requisição não cadastrada!"));
        return false;
    }
    m_requi.edit();
    // The year is written as text, while the number and the key are written as integers.
    m_requi.setValue(QStringLiteral("ANOEMP_REQUI"), db::Value(m_ano->text().trimmed()));
    m_requi.setValue(QStringLiteral("NEMPG_REQUI"), db::Value(m_numero->text().trimmed().toInt()));
    m_requi.setValue(QStringLiteral("PKEMP_REQUI"), db::Value(m_chave->text().trimmed().toInt()));
    m_requi.post();
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    // The error count is kept on the shared data module and reset before each apply, so a count
    // left by an earlier operation cannot fail this one.
    m_dm.Erros = 0;
    data::ApplyResult aplicado;
    if (m_requi.changeCount() > 0) {
        data::ApplyOptions opcoes;
        opcoes.tableName = QStringLiteral("REQUI");
        aplicado = m_requi.applyUpdates(*t, opcoes);
        m_dm.Erros = aplicado.errorCount;
    }
    // Disabled whether the save succeeds or fails, so another double click is needed before saving
    // again.
    m_confirma->setEnabled(false);
    if (m_dm.Erros != 0) {
        t->rollback();
        // The refused link is not kept for the next save (where it would be refused again with
        // another requisition's link, or written with it): the list shows the requisition as read.
        m_requi.cancelUpdates();
        m_modelo->reload();
        // After the reload the grid is put back on the chosen requisition when it can still be
        // found.
        if (m_requi.locate(kChaveRequisicao, m_escolhida))
            m_grade->selectRow(m_requi.recNo() - 1);
        // The lock date is named only for a refusal of the database's own: a lost link or a server
        // that cannot write is told as what it is.
        const QString linha = QStringLiteral("Erro ao Gravar o Registro!!!");
        mostrar(TipoMensagem::ErroDialogo,
                core::mensagemFalhaGravacao(
                    aplicado,
                    linha + QStringLiteral("\rNão permitido a gravação do registro! Verifique a data de "
                                           "bloqueio de lançamentos retroativos !"),
                    linha));
        return false;
    }
    m_modelo->reload();
    t->commit();
    // Merged after the commit, so the written link is no longer counted as a pending change.
    m_requi.mergeChangeLog();
    mostrar(TipoMensagem::InformacaoDialogo, QStringLiteral("Registro Gravado com Sucesso!!!"));
    return true;
}

} // namespace registers
