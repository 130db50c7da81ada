/*
 * Builds the options dialog for printing the current-account detail: a kind of generation, an
 * entity filled from TABEMPRESA each time the dialog is shown, a month, and an account range held
 * in two eleven-character fields. Choosing a kind enables the month only for "CARGA MENSAL".
 * Leaving either account field fills a blank with a default bound, pads the field and pulls the
 * range back into order. "Imprimir" passes the five values to TdmAnexos::ImprimirDetalhamento, and
 * any exception goes to core::tratarErro, so the dialog stays open for another print.
 */
#include "annexes/UFrmRelDetalha.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "annexes/UdmAnexos.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/uAppException.h"

namespace annexes {

namespace {

// Defaults for a blank range field: the lowest and the highest eleven-digit account, so leaving
// both blank covers every account.
const QString kContaZero = QStringLiteral("00000000000");
const QString kContaNove = QStringLiteral("99999999999");
// Used both as the maximum length and as the width given to core::STRZERO. The range checks
// compare texts as strings, which matches numeric order only when both hold the same number of
// characters.
constexpr int kLarguraConta = 11;

} // namespace

TFrmRelDetalha::TFrmRelDetalha(core::TDM& dm, TdmAnexos& anexos, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dm(dm), m_anexos(anexos)
{
    setObjectName(QStringLiteral("FrmRelDetalha"));
    setWindowTitle(QStringLiteral("Detalhamento da Conta Corrente"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Detalhamento da Carga do Aplic"), this);
    titulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(titulo);
    auto* campos = new QFormLayout;
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("ComboTIPO"));
    m_tipo->addItems({QStringLiteral("PEÇAS DE PLANEJAMENTO"), QStringLiteral("CARGA INICIAL"),
                      QStringLiteral("CARGA MENSAL")});
    // No kind is chosen at first, so the month stays enabled on January until the user picks a
    // kind.
    m_tipo->setCurrentIndex(-1);
    m_entidade = new QComboBox(this);
    m_entidade->setObjectName(QStringLiteral("cbent"));
    m_mes = new QComboBox(this);
    m_mes->setObjectName(QStringLiteral("CbMes"));
    m_mes->addItems(
        {QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
         QStringLiteral("04 - ABRIL"), QStringLiteral("05 - MAIO"), QStringLiteral("06 - JUNHO"),
         QStringLiteral("07 - JULHO"), QStringLiteral("08 - AGOSTO"), QStringLiteral("09 - SETEMBRO"),
         QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"), QStringLiteral("12 - DEZEMBRO")});
    m_mes->setMaxVisibleItems(12);
    m_mes->setCurrentIndex(0);
    m_contaDe = new QLineEdit(this);
    m_contaDe->setObjectName(QStringLiteral("EdContaDe"));
    m_contaDe->setMaxLength(kLarguraConta);
    m_contaAte = new QLineEdit(this);
    m_contaAte->setObjectName(QStringLiteral("EdContaAte"));
    m_contaAte->setMaxLength(kLarguraConta);
    campos->addRow(QStringLiteral("Tipo de Geração"), m_tipo);
    campos->addRow(QStringLiteral("Entidade"), m_entidade);
    campos->addRow(QStringLiteral("Mês de Referência"), m_mes);
    campos->addRow(QStringLiteral("Conta Contábil de:"), m_contaDe);
    campos->addRow(QStringLiteral("até: "), m_contaAte);
    raiz->addLayout(campos);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    raiz->addWidget(imprimir);

    // activated fires only on a user choice, not on setCurrentIndex in code, so setting the kind
    // from code leaves the month combo as it is.
    connect(m_tipo, &QComboBox::activated, this, [this] { ComboTIPOChange(); });
    connect(m_contaDe, &QLineEdit::editingFinished, this, [this] { EdContaDeExit(); });
    connect(m_contaAte, &QLineEdit::editingFinished, this, [this] { EdContaAteExit(); });
    connect(imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    // Only the two account fields get the key handling in eventFilter; the combos keep their
    // normal arrow keys.
    m_contaDe->installEventFilter(this);
    m_contaAte->installEventFilter(this);
}

void TFrmRelDetalha::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmRelDetalha::FormShow()
{
    // The list is reloaded on every show, so entities added elsewhere appear the next time the
    // dialog opens, and the choice resets to the first entity.
    m_dm.abrirAux(m_dm.CdsAux, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"));
    m_entidade->clear();
    data::ClientDataSet& e = m_dm.CdsAux;
    // BtnImprimirClick sends the first four characters of this text as the entity, so the code
    // prefix must stay four characters wide.
    for (e.first(); !e.eof(); e.next())
        m_entidade->addItem(core::STRZERO(QString::number(e.value(QStringLiteral("EMPRESA")).toInt()), 4) +
                            QStringLiteral(" - ") + e.value(QStringLiteral("NOME")).toString());
    // With an empty table nothing is selected, and printing then sends an empty entity.
    m_entidade->setCurrentIndex(m_entidade->count() ? 0 : -1);
}

void TFrmRelDetalha::ComboTIPOChange()
{
    if (m_tipo->currentText() == u"CARGA MENSAL") {
        m_mes->setEnabled(true);
        // Brings January back when an earlier non-monthly choice cleared the month.
        if (m_mes->currentIndex() < 0)
            m_mes->setCurrentIndex(0);
    } else {
        // Index -1 makes BtnImprimirClick send an empty month instead of a two-digit number.
        m_mes->setCurrentIndex(-1);
        m_mes->setEnabled(false);
    }
}

// A blank start becomes all zeros and returns before the range is checked.
void TFrmRelDetalha::EdContaDeExit()
{
    if (m_contaDe->text().isEmpty()) {
        m_contaDe->setText(kContaZero);
        return;
    }
    // Both fields are padded before the comparison, so that string order follows numeric order.
    m_contaDe->setText(core::STRZERO(m_contaDe->text(), kLarguraConta));
    if (!m_contaAte->text().isEmpty())
        m_contaAte->setText(core::STRZERO(m_contaAte->text(), kLarguraConta));
    // The start is pulled down only when an end is set and is not all zeros. For example, start
    // 00000000500 with end 00000000200 leaves both at 00000000200.
    if (m_contaAte->text() != kContaZero && !m_contaAte->text().isEmpty() &&
        m_contaDe->text() > m_contaAte->text())
        m_contaDe->setText(m_contaAte->text());
}

void TFrmRelDetalha::EdContaAteExit()
{
    // A blank end becomes all nines, the widest bound.
    if (m_contaAte->text().isEmpty()) {
        m_contaAte->setText(kContaNove);
        return;
    }
    m_contaAte->setText(core::STRZERO(m_contaAte->text(), kLarguraConta));
    if (!m_contaDe->text().isEmpty())
        m_contaDe->setText(core::STRZERO(m_contaDe->text(), kLarguraConta));
    // An end below the start is raised to the start. Unlike the start check, an all-zero start is
    // not excepted.
    if (m_contaAte->text() < m_contaDe->text())
        m_contaAte->setText(m_contaDe->text());
}

void TFrmRelDetalha::BtnImprimirClick()
{
    try {
        // The month goes out as its two-digit prefix ("03" for "03 - MARÇO"), or empty while the
        // month is disabled. The entity goes out as its four-character code.
        m_anexos.ImprimirDetalhamento(
            m_tipo->currentText(), m_mes->currentIndex() < 0 ? QString() : m_mes->currentText().left(2),
            m_entidade->currentText().left(4), m_contaDe->text(), m_contaAte->text());
    } catch (...) {
        core::tratarErro(std::current_exception());
    }
}

bool TFrmRelDetalha::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Return, Enter and Down move to the next control, and Up moves to the previous one.
        // Returning true consumes the key, so the line edit never receives Return, and
        // editingFinished fires through the loss of focus instead.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (tecla == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace annexes
