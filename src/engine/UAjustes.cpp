/*
 * Builds a maintenance dialog that collects a repair request and runs it through ReparoDiario. The
 * constructor fills the load-type and month combos from fixed tables and connects the handlers.
 * Each time the dialog is shown, it reloads the entity list and keeps m_entidades parallel to the
 * items of ComboTipoENT. ComboTIPOChange leaves the month combo usable only for the monthly load,
 * and opcoes() turns the controls into an OpcoesReparo. BtnConfirmaClick asks for confirmation,
 * validates the options and executes the repair behind a wait window, reporting the outcome
 * through port::MessageService.
 */
#include "engine/UAjustes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "core/BaseDados.h"
#include "core/UAguardeVista.h"
#include "core/uAppException.h"
#include "port/MessageService.h"
#include "ui_UAjustes.h"

namespace engine {

namespace {

// The exercise year of the program.
constexpr int kAno = 2019;

// The load types of the generation screen, in its order.
constexpr const char16_t* kTipos[] = {
    u"PEÇAS DE PLANEJAMENTO",
    u"CARGA INICIAL",
    u"CARGA MENSAL",
    u"DECRETO LEGISLATIVO",
    u"CARGA ESPECIAL DE CONTAS DE GOVERNO",
    u"CARGA ESPECIAL DO PPA",
    u"CARGA ESPECIAL DA LDO",
    u"CARGA ESPECIAL DA LOA",
    u"CARGA DE ENVIO IMEDIATO",
};
// These are positions in kTipos that opcoes() maps to a period; every other index, -1 included,
// yields PeriodoReparo::Mensal.
constexpr int kPlanejamento = 0;
constexpr int kInicial = 1;
constexpr int kMensal = 2;

// Item i stands for month i + 1, which opcoes() relies on when it adds 1 to the current index.
constexpr const char16_t* kMeses[] = {
    u"01 - JANEIRO", u"02 - FEVEREIRO", u"03 - MARÇO",    u"04 - ABRIL",   u"05 - MAIO",     u"06 - JUNHO",
    u"07 - JULHO",   u"08 - AGOSTO",    u"09 - SETEMBRO", u"10 - OUTUBRO", u"11 - NOVEMBRO", u"12 - DEZEMBRO",
};

} // namespace

TFrmAjustes::TFrmAjustes(core::TDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ui(std::make_unique<Ui::TFrmAjustes>())
{
    m_ui->setupUi(this);
    for (const char16_t* tipo : kTipos)
        m_ui->ComboTIPO->addItem(QString::fromUtf16(tipo));
    // The dialog starts with no load type; the change handler is connected only below, so neither
    // this call nor the fills fire ComboTIPOChange.
    m_ui->ComboTIPO->setCurrentIndex(-1);
    for (const char16_t* mes : kMeses)
        m_ui->CbMes->addItem(QString::fromUtf16(mes));
    m_ui->CbMes->setCurrentIndex(0);
    connect(m_ui->ComboTIPO, &QComboBox::currentIndexChanged, this, &TFrmAjustes::ComboTIPOChange);
    connect(m_ui->btnConfirma, &QPushButton::clicked, this, &TFrmAjustes::BtnConfirmaClick);
    connect(m_ui->btnFechar, &QPushButton::clicked, this, &TFrmAjustes::BtnFecharClick);
}

TFrmAjustes::~TFrmAjustes() = default;

void TFrmAjustes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmAjustes::FormShow()
{
    // This runs on every show, so the list is rebuilt from the database each time, and m_entidades
    // is cleared with it to stay index-aligned with the combo.
    m_ui->ComboTipoENT->clear();
    m_entidades.clear();
    for (const EntidadeDiario& e : ReparoDiario::entidades(m_dm.Conexao())) {
        m_entidades.push_back(e.empresa);
        // The code is padded to four digits and the whole text upper-cased: empresa 7 named
        // "Prefeitura" shows as "0007 - PREFEITURA".
        m_ui->ComboTipoENT->addItem(
            (QStringLiteral("%1").arg(e.empresa, 4, 10, QLatin1Char('0')) + QStringLiteral(" - ") + e.nome)
                .toUpper());
    }
    m_ui->ComboTipoENT->setCurrentIndex(-1);
}

void TFrmAjustes::ComboTIPOChange()
{
    if (m_ui->ComboTIPO->currentIndex() == kMensal) {
        m_ui->CbMes->setEnabled(true);
        if (m_ui->CbMes->currentIndex() < 0)
            m_ui->CbMes->setCurrentIndex(0);
    } else {
        // Any load type but the monthly one clears the month, so opcoes() then sends month 0.
        m_ui->CbMes->setCurrentIndex(-1);
        m_ui->CbMes->setEnabled(false);
    }
}

void TFrmAjustes::BtnFecharClick()
{
    close();
}

OpcoesReparo TFrmAjustes::opcoes() const
{
    OpcoesReparo o;
    const int tipo = m_ui->ComboTIPO->currentIndex();
    o.periodo = tipo == kPlanejamento ? PeriodoReparo::Planejamento
                : tipo == kInicial    ? PeriodoReparo::Inicial
                                      : PeriodoReparo::Mensal;
    // Index -1 gives 0, and index 0 (JANEIRO) gives 1.
    o.mes = m_ui->CbMes->currentIndex() + 1; // 0: no month
    o.ano = kAno;
    const int entidade = m_ui->ComboTipoENT->currentIndex();
    // An unselected or out-of-range index leaves o.entidade unset, which BtnConfirmaClick checks.
    if (entidade >= 0 && entidade < int(m_entidades.size()))
        o.entidade = m_entidades[std::size_t(entidade)];
    const std::pair<QCheckBox*, PassoReparo> passos[] = {
        {m_ui->CkCon90, PassoReparo::Fontes},        {m_ui->CkEvento5R006, PassoReparo::Evento5R006},
        {m_ui->CkIndep, PassoReparo::Independentes}, {m_ui->CkDivergentes, PassoReparo::Divergentes},
        {m_ui->CkInscricao, PassoReparo::Inscricao}, {m_ui->CkTipoContrato, PassoReparo::TipoContrato},
    };
    // Each checked box adds its step once to the set; unchecked boxes add nothing.
    for (const auto& [caixa, passo] : passos)
        if (caixa->isChecked())
            o.passos.insert(passo);
    return o;
}

void TFrmAjustes::BtnConfirmaClick()
{
    port::MessageService& mensagens = port::MessageService::current();
    // The default button is No, and any answer but Yes returns before anything is read or changed.
    if (mensagens.show(port::Message::of(QStringLiteral("Atenção"),
                                         QStringLiteral("Confirma o recálculo no período indicado ?"),
                                         port::MsgIcon::Question, port::MsgButton::Yes | port::MsgButton::No,
                                         port::MsgButton::No)) != port::MsgButton::Yes)
        return;

    OpcoesReparo o = opcoes();
    // The tool always works on one entity; a load type without a month has no period.
    if (!o.entidade)
        o.passos.insert(PassoReparo::Fontes);
    // A non-empty text from validar names the problem and stops the action before the wait window
    // appears.
    if (const QString problema = ReparoDiario::validar(o); !problema.isEmpty()) {
        mensagens.show(port::Message::of(QStringLiteral("Atenção"), problema, port::MsgIcon::Warning));
        return;
    }

    auto espera = std::make_unique<core::TfrmAguardeVista>(this);
    espera->mostrar();
    try {
        ReparoDiario(m_dm.Conexao(), o).executar();
    } catch (const ErroReparo& erro) {
        // Each path drops the wait window before reporting, so it is gone while the message or the
        // error handling runs.
        espera.reset();
        mensagens.show(port::Message::of(QStringLiteral("Atenção"), erro.mensagem(), port::MsgIcon::Error));
        return;
    } catch (...) {
        espera.reset();
        // Any exception other than ErroReparo goes to the application's error handling instead of
        // a message here.
        core::tratarErro(std::current_exception());
        return;
    }
    espera.reset();
    mensagens.show(port::Message::of(QStringLiteral("OK"), QStringLiteral("Processamento Finalizado!"),
                                     port::MsgIcon::Information));
}

} // namespace engine
