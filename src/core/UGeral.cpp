/*
 * Edits the general settings, which are kept in four places: the settings packet beside the
 * program, the CADCLI row of TDM's client data set, the TCEMT parameters, and the contract
 * sequences read and written through database transactions. mostrar fills the form on the first
 * showing only. confirmar writes everything back in a fixed order: packet, CADCLI choices, journal
 * date, contract sequences, and then the CADCLI remanejamento month. The date editor's exit and
 * "Atualizar" both work on the bidding-document sequence of the reference month. Each radio group
 * gives button ids 0 and 1, and these ids index the letters that the CADCLI columns store.
 */
#include "core/UGeral.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "controls/ColagemCampo.h"
#include "controls/EDateEd.h"
#include "core/BaseDados.h"
#include "core/Configuracao.h"
#include "core/Funcoes.h"
#include "core/SequenciasGerais.h"
#include "core/TabelasAplic.h"
#include "core/TrataErros.h"
#include "data/Packet.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"
#include "ui_UGeral.h"

namespace core {

namespace {

// Month labels for cbMesRemanejamento; each item's data is its month number, 1 to 12, which is
// also the value stored in VUVAD_REMANEJAMENTO.
constexpr const char16_t* kMeses[] = {u"01 - Janeiro", u"02 - Fevereiro", u"03 - Março",
                                      u"04 - Abril",   u"05 - Maio",      u"06 - Junho",
                                      u"07 - Julho",   u"08 - Agosto",    u"09 - Setembro",
                                      u"10 - Outubro", u"11 - Novembro",  u"12 - Dezembro"};

// A radio group's column of CADCLI and the letter of each item.
struct Escolha {
    const char* coluna;
    // letras[i] is the value stored for the button with id i, so "M" in VUVAD_NIVELDETALHA checks
    // RadioGroup1_0.
    QChar letras[2];
};
constexpr Escolha kDetalhe{"VUVAD_NIVELDETALHA", {u'M', u'E'}};
constexpr Escolha kContrato{"VUVAD_CONTRATO", {u'P', u'D'}};
constexpr Escolha kLicitacao{"VUVAD_NUMLIC", {u'S', u'M'}};

QButtonGroup* grupo(QWidget* dono, QRadioButton* a, QRadioButton* b)
{
    // Owned by `dono`. Ids 0 and 1 are fixed so that checkedId() can index Escolha::letras
    // directly.
    auto* g = new QButtonGroup(dono);
    g->addButton(a, 0);
    g->addButton(b, 1);
    return g;
}

void selecionar(QButtonGroup& g, const Escolha& e, const QString& valor)
{
    // Any other value leaves the group without a selection.
    g.setExclusive(false);
    for (QAbstractButton* b : g.buttons())
        b->setChecked(false);
    g.setExclusive(true);
    for (int i = 0; i < 2; ++i)
        if (valor == QString(e.letras[i]))
            g.button(i)->setChecked(true);
}

// Digits only (Backspace and Enter go on as usual).
void somenteDigitos(QLineEdit& e)
{
    // The pattern also accepts an empty text. The validator is parented to the edit and goes away
    // with it.
    e.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &e));
}

} // namespace

TFrmGeral::TFrmGeral(TDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ui(std::make_unique<Ui::TFrmGeral>())
{
    m_ui->setupUi(this);
    m_dtTemp = new controls::TEvDateEdit(m_ui->pnSeq);
    m_dtTemp->setObjectName(QStringLiteral("EdDtTemp"));
    m_ui->layDtTemp->addWidget(m_dtTemp);
    setTabOrder(m_dtTemp, m_ui->edSeq);

    m_detalhe = grupo(this, m_ui->RadioGroup1_0, m_ui->RadioGroup1_1);
    m_contrato = grupo(this, m_ui->RadioGroup4_0, m_ui->RadioGroup4_1);
    m_licitacao = grupo(this, m_ui->RadioGroup3_0, m_ui->RadioGroup3_1);
    for (int mes = 1; mes <= 12; ++mes)
        m_ui->cbMesRemanejamento->addItem(QString::fromUtf16(kMeses[mes - 1]), mes);
    m_ui->ComboDataMov->addItems({QStringLiteral("Data Final do Exercicio Anterior"),
                                  QStringLiteral("Data Inicial do Exercicio Atual")});

    // The order of these rows matches kArquivosContrato: row i is read and written with
    // kArquivosContrato[i] in mostrar and confirmar.
    m_contratos = {{m_ui->CkContrato, m_ui->EdContrato},
                   {m_ui->CkPublicacao_Contrato, m_ui->EdPublicacao_Contrato},
                   {m_ui->CkContrato_Fiscal, m_ui->EdContrato_Fiscal},
                   {m_ui->CkContrato_Acompanhamento, m_ui->EdContrato_Acompanhamento}};
    for (const Contrato& c : m_contratos) {
        // A number typed with letters would only fail at the database, half way through "Confirmar".
        somenteDigitos(*c.numero);
        // The number can only be typed while its box is ticked.
        connect(c.marca, &QCheckBox::toggled, c.numero, &QLineEdit::setEnabled);
    }
    somenteDigitos(*m_ui->edSeq);

    // Only user clicks arrive here; mostrar calls regraRemanejamento itself after setting the
    // group from code.
    connect(m_detalhe, &QButtonGroup::idClicked, this, [this] { regraRemanejamento(); });
    connect(m_ui->btnLimpaRemanej, &QPushButton::clicked, this,
            [this] { m_ui->cbMesRemanejamento->setCurrentIndex(-1); });
    connect(m_ui->sb, &QToolButton::clicked, this, [this] {
        const QString pasta =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Local do Sistema Aplic"));
        if (!pasta.isEmpty())
            m_ui->EdtAplic->setText(pasta.endsWith(u'/') ? pasta : pasta + u'/');
    });
    connect(m_dtTemp, &controls::TEvDateEdit::exited, this, &TFrmGeral::saidaDataReferencia);
    connect(m_ui->BtnAtualizar, &QPushButton::clicked, this, &TFrmGeral::atualizarSequencia);
    // The result is ignored here: a failure has already been reported, and the dialog stays open
    // either way.
    connect(m_ui->BtnConfirma, &QPushButton::clicked, this, [this] { (void)confirmar(); });
    connect(m_ui->BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    instalarMovimentoTeclado(*this);
    controls::regrarColagens(*this);
}

TFrmGeral::~TFrmGeral() = default;

void TFrmGeral::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Fills the form on the first showing only, so a later show keeps whatever the user left on
    // screen.
    if (!m_mostrado) {
        m_mostrado = true;
        mostrar();
    }
}

QString TFrmGeral::ano() const
{
    // Text of the client row's MEXER column; it is passed as the year argument of the contract
    // sequence calls.
    return m_dm.CdsCliente.value(QStringLiteral("MEXER")).toString();
}

void TFrmGeral::mostrar()
{
    const Ambiente& ambiente = m_dm.ambiente();
    const ParametrosTcemt parametros(CaminhoDB(QStringLiteral("D"), ambiente));
    m_dtTemp->setDateText(parametros.dataTempestivo());
    // A blank reference date leaves edSeq as it was.
    if (!m_dtTemp->DateText().trimmed().isEmpty())
        saidaDataReferencia();

    const QString pacote = port::findFile(ambiente.pastaPrograma + kArquivoParametros.toString());
    // Without the settings packet, EdtAplic keeps its current text.
    if (!pacote.isEmpty()) {
        const data::ClientDataSet lido = data::loadPacket(pacote);
        m_ui->EdtAplic->setText(lido.value(QStringLiteral("LOCAL_APLIC")).toString());
    }

    // Opened before any CADCLI column is read below.
    m_dm.abrirCliente();
    const data::ClientDataSet& cli = m_dm.CdsCliente;
    selecionar(*m_detalhe, kDetalhe, cli.value(QString::fromLatin1(kDetalhe.coluna)).toString());
    selecionar(*m_contrato, kContrato, cli.value(QString::fromLatin1(kContrato.coluna)).toString());
    selecionar(*m_licitacao, kLicitacao, cli.value(QString::fromLatin1(kLicitacao.coluna)).toString());
    // Only the exact text "FINAL" selects the first item; any other value, empty included, selects
    // "Data Inicial".
    m_ui->ComboDataMov->setCurrentIndex(parametros.dataMovDiario() == u"FINAL" ? 0 : 1);

    {
        std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
        for (size_t i = 0; i < m_contratos.size(); ++i) {
            const Contrato& c = m_contratos[i];
            c.numero->clear();
            c.marca->setChecked(false);
            // Disabled explicitly: setChecked(false) on a box that is already unticked emits no
            // toggled signal. A later setChecked(true) does emit it and enables the field through
            // the constructor's connection.
            c.numero->setEnabled(false);
            if (const std::optional<int> seq = sequenciaContrato(*t, ano(), kArquivosContrato[i])) {
                c.marca->setChecked(true);
                c.numero->setText(QString::number(*seq));
            }
        }
        // The transaction only reads here; it is committed once all four rows have been loaded.
        t->commit();
    }

    const db::Value mes = cli.value(QStringLiteral("VUVAD_REMANEJAMENTO"));
    m_ui->cbMesRemanejamento->setCurrentIndex(
        mes.isNull() ? -1 : m_ui->cbMesRemanejamento->findData(int(mes.toInt())));
    regraRemanejamento();
    controls::guardarTextosLidos(*this);
}

void TFrmGeral::regraRemanejamento()
{
    // The month choice is available only when id 0 ("M") is checked; with nothing checked,
    // checkedId() is -1 and the controls are disabled.
    const bool modalidade = m_detalhe->checkedId() == 0;
    m_ui->cbMesRemanejamento->setEnabled(modalidade);
    m_ui->lblMesRemanejamento->setEnabled(modalidade);
    m_ui->btnLimpaRemanej->setEnabled(modalidade);
}

void TFrmGeral::saidaDataReferencia()
{
    // Reset first, so that an invalid or empty date leaves "0" in the field.
    m_ui->edSeq->setText(QStringLiteral("0"));
    const QDate referencia = m_dtTemp->DateValue();
    if (!referencia.isValid())
        return;
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    const std::optional<SequenciaDocumento> anterior = sequenciaAnterior(*t, referencia);
    t->commit();
    // With no earlier sequence for the date, the field shows 0.
    m_ui->edSeq->setText(QString::number(anterior ? anterior->ultSeq : 0));
}

void TFrmGeral::atualizarSequencia()
{
    const QDate referencia = m_dtTemp->DateValue();
    if (!referencia.isValid())
        return;
    try {
        std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
        atualizarSequenciaDocumento(*t, referencia, m_ui->edSeq->text());
        t->commit();
    } catch (const std::exception&) {
        return; // rolled back; "Atualizar" stays silent on failure
    }
    // Shown only after the commit has succeeded.
    port::MessageService::current().show(
        port::Message::of(QCoreApplication::applicationName(),
                          QStringLiteral("Alteração da sequência do mês de referência efetuada com sucesso!"),
                          port::MsgIcon::None));
}

bool TFrmGeral::gravarCliente(const std::function<void(data::ClientDataSet&)>& altera)
{
    data::ClientDataSet& cli = m_dm.CdsCliente;
    cli.edit();
    altera(cli);
    data::ApplyOptions opcoes;
    // Each apply error is passed to Tratar_Erro, so the user is told about a failure before this
    // method returns false.
    opcoes.onError = [this](const data::ApplyError& erro) { (void)m_dm.Tratar_Erro(erro.message); };
    // Only a result of 0 from salvar counts as applied.
    if (m_dm.salvar(cli, opcoes) == 0)
        return true;
    // Not applied: the row shows what the database holds again at the next showing.
    cli.cancelUpdates();
    return false;
}

bool TFrmGeral::confirmar()
{
    // When this check fails, nothing has been written yet.
    if (!controls::conferirCaracteres(*this, m_dm.Conexao()))
        return false;
    const Ambiente& ambiente = m_dm.ambiente();
    data::ClientDataSet parametros({data::stringField(QStringLiteral("LOCAL_APLIC"), 255)});
    parametros.createDataSet();
    parametros.append();
    parametros.setValue(QStringLiteral("LOCAL_APLIC"), m_ui->EdtAplic->text());
    parametros.post();
    // The packet is written before CADCLI, so it stays written even when the CADCLI apply below
    // fails.
    data::savePacket(parametros, ambiente.pastaPrograma + kArquivoParametros.toString(),
                     data::PacketFormat::Utf8Xml);

    const bool gravou = gravarCliente([this](data::ClientDataSet& cli) {
        for (const auto& [g, e] : {std::pair{m_detalhe, kDetalhe}, std::pair{m_contrato, kContrato},
                                   std::pair{m_licitacao, kLicitacao}}) {
            // A group with no selection leaves its column as it was.
            if (g->checkedId() >= 0)
                cli.setValue(QString::fromLatin1(e.coluna), QString(e.letras[g->checkedId()]));
        }
        // VUVAD_CONTA is set to "C" on every confirmation.
        cli.setValue(QStringLiteral("VUVAD_CONTA"), QStringLiteral("C"));
    });
    if (!gravou)
        return false;

    // Index 1 stores "INICIAL"; index 0, or no selection, stores "FINAL".
    ParametrosTcemt(CaminhoDB(QStringLiteral("D"), ambiente))
        .setDataMovDiario(m_ui->ComboDataMov->currentIndex() == 1 ? QStringLiteral("INICIAL")
                                                                  : QStringLiteral("FINAL"));

    {
        std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
        for (size_t i = 0; i < m_contratos.size(); ++i) {
            const Contrato& c = m_contratos[i];
            gravarSequenciaContrato(*t, ano(), kArquivosContrato[i],
                                    c.marca->isChecked() ? std::optional<QString>(c.numero->text())
                                                         : std::nullopt);
        }
        t->commit();
    }

    const int mes =
        m_ui->cbMesRemanejamento->currentIndex() < 0 ? 0 : m_ui->cbMesRemanejamento->currentData().toInt();
    // A second, separate apply. If it fails, the choices, journal date and sequences written above
    // stay written.
    if (!gravarCliente([mes](data::ClientDataSet& cli) {
            cli.setValue(QStringLiteral("VUVAD_REMANEJAMENTO"), mes == 0 ? db::Value() : db::Value(mes));
        }))
        return false;

    port::MessageService::current().show(
        port::Message::of(QCoreApplication::applicationName(),
                          QStringLiteral("Alteração efetuada com Sucesso!!!"), port::MsgIcon::None));
    return true;
}

} // namespace core
