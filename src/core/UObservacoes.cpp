/*
 * Builds two read-only text windows. TFrmObservacoes is a modal dialog whose title label and memo
 * the caller fills through the header's accessors. TFrmNoticias is a widget whose text is fixed at
 * construction and includes the build info. Both stack a bold heading, a memo that takes the spare
 * height, and a close button pushed to the right by a stretch.
 */
#include "core/UObservacoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Funcoes.h"

namespace core {

TFrmObservacoes::TFrmObservacoes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmObservacoes"));
    setWindowTitle(QStringLiteral("Observações"));
    resize(560, 400);
    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("LbTitulo"));
    QFont fonte = m_titulo->font();
    fonte.setBold(true);
    m_titulo->setFont(fonte);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MmObservacoes"));
    // The caller only shows notes here, and the vertical scroll bar stays visible even when the
    // text fits.
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    // accept rather than reject, so exec() returns Accepted when the dialog is closed with this
    // button.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titulo);
    layout->addWidget(m_memo, 1);
    layout->addLayout(botoes);
}

TFrmNoticias::TFrmNoticias(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmNoticias"));
    setWindowTitle(QStringLiteral("Ultimas Alterações"));
    // The widget frees itself once closed, so a caller must not use its pointer after closing it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* titulo = new QLabel(QStringLiteral("Ultimas Alterações"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    // The heading is four points larger than the widget's default font.
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setPlainText(
        QStringLiteral("Versão ") + GetBuildInfo() +
        QStringLiteral(" - Programa para Linux: geração dos arquivos do APLIC, anexos, arquivos da "
                       "LRF Cidadão e cadastros complementares."));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    // close() here, together with WA_DeleteOnClose, ends with the widget deleted.
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(memo, 1);
    layout->addLayout(botoes);
}

} // namespace core
