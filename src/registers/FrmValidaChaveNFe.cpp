/*
 * A small standalone dialog that checks an NF-e access key. It holds an edit limited to 44
 * characters, a "Validar" button and a result label. validar passes the text and the date from
 * hoje to core::ValidarChaveNFe, then shows the verdict in blue or red. Editing the key blanks the
 * label.
 */
#include "registers/FrmValidaChaveNFe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AjusteTela.h"
#include "core/Funcoes.h"

namespace registers {

namespace {
const QString kVazio = QStringLiteral("...");
}

TFrmValidaChaveNFe::TFrmValidaChaveNFe(QWidget* parent)
    : QDialog(parent), m_chave(new QLineEdit(this)), m_resultado(new QLabel(kVazio, this)),
      m_validar(new QPushButton(QStringLiteral("Validar"), this))
{
    setWindowTitle(QStringLiteral("Validar Chave da NF-e"));
    // The title bar keeps only the system menu and close button.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_chave->setObjectName(QStringLiteral("EdChave"));
    m_chave->setMaxLength(44);
    // The whole key shows: its 44 digits.
    core::larguraParaTexto(*m_chave, QString(44, u'0'));
    m_resultado->setObjectName(QStringLiteral("LblResultado"));
    m_validar->setObjectName(QStringLiteral("BtnValidar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));

    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Chave da NF-e"), this));
    linha->addWidget(m_chave, 1);
    linha->addWidget(m_validar);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(fechar);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(linha);
    corpo->addWidget(m_resultado);
    corpo->addLayout(barra);

    connect(m_validar, &QPushButton::clicked, this, [this] { validar(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Any edit clears both the text and the colour of the last verdict, so a result never stays
    // beside a key it was not computed for. The label starts as "..." only until the first edit.
    connect(m_chave, &QLineEdit::textChanged, this, [this] {
        m_resultado->setText(QString());
        m_resultado->setStyleSheet(QString());
    });
}

bool TFrmValidaChaveNFe::validar()
{
    // The reference date comes from hoje, so tests can fix the clock that the key check uses.
    const bool valida = core::ValidarChaveNFe(m_chave->text(), hoje());
    m_resultado->setText(valida ? QStringLiteral("Chave Validada com Sucesso!")
                                : QStringLiteral("Chave Inválida!"));
    m_resultado->setStyleSheet(valida ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    return valida;
}

} // namespace registers
