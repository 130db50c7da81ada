/*
 * A dialog with one check box per acquisition origin, laid out six to a column, of which only
 * Compras starts ticked. FiltroSQL turns the entity code and the ticked boxes into SQL text.
 * btnImprimirClick passes that text with MesATU to TdmAnexos::ImprimirAnexoXXVI and then closes
 * the dialog.
 */
#include "annexes/UFrmAnexoXXVI.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "annexes/UdmAnexos.h"

namespace annexes {

namespace {

struct Caixa {
    char codigo;
    const char* nome;
    const char* legenda;
};

constexpr Caixa kCaixas[] = {{'C', "CheckC", "C- Compras"},
                             {'D', "CheckD", "D - Doação"},
                             {'F', "CheckF", "F - Fabricação Própria"},
                             {'P', "CheckP", "P - Permuta"},
                             {'O', "CheckO", "O - Comodato"},
                             {'S', "CheckS", "S - Desapropriação"},
                             {'U', "CheckU", "U - Usucapião"},
                             {'L', "CheckL", "L - Locação"},
                             {'E', "CheckE", "E - Empréstimo"},
                             {'M', "CheckM", "M - Desmembramento"},
                             {'I', "CheckI", "I - Outras Incorporações"}};

} // namespace

TFrmAnexoXXVI::TFrmAnexoXXVI(TdmAnexos& anexos, const QString& codEmp, QWidget* parent)
    : QDialog(parent), m_anexos(anexos), m_codEmp(codEmp)
{
    setObjectName(QStringLiteral("FrmAnexoXXVI"));
    setWindowTitle(QStringLiteral("TCE - MT"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Anexo XXVI"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(12);
    titulo->setFont(f);
    layout->addWidget(titulo);
    auto* grupo = new QGroupBox(QStringLiteral(" Indicar Tipos de  Movimentos para Impressão "), this);
    auto* grade = new QGridLayout(grupo);
    int i = 0;
    for (const Caixa& c : kCaixas) {
        auto* box = new QCheckBox(QString::fromUtf8(c.legenda), grupo);
        box->setObjectName(QString::fromLatin1(c.nome));
        box->setChecked(c.codigo == 'C');
        // Items fill six rows down the first column, then the second: index 6, Usucapião, lands at
        // row 0, column 1.
        grade->addWidget(box, i % 6, i / 6);
        m_checks.emplace_back(c.codigo, box);
        ++i;
    }
    layout->addWidget(grupo);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    m_btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    barra->addWidget(m_btnImprimir);
    layout->addLayout(barra);
    connect(m_btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
}

QCheckBox* TFrmAnexoXXVI::check(char codigo) const
{
    for (const auto& [c, box] : m_checks)
        if (c == codigo)
            return box;
    // An unknown code gives nullptr.
    return nullptr;
}

QString TFrmAnexoXXVI::FiltroSQL() const
{
    QString filtro;
    // The consolidated code "0" adds no entity condition.
    if (m_codEmp != u"0")
        filtro = QStringLiteral("AND d.empresa_des = '") + m_codEmp + QStringLiteral("' ");
    QString origens;
    for (const auto& [codigo, box] : m_checks) {
        if (!box->isChecked())
            continue;
        const QString comparacao =
            QStringLiteral("( UPPER(B.ORIG_PAT) = '") + QChar::fromLatin1(codigo) + QStringLiteral("' ) ");
        // Example: entity 12 with C and D ticked gives "AND d.empresa_des = '12'  AND ( (
        // UPPER(B.ORIG_PAT) = 'C' )  OR ( UPPER(B.ORIG_PAT) = 'D' ) ) ". With no box ticked, no
        // origin condition is added at all.
        origens += (origens.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" OR ")) + comparacao;
    }
    if (!origens.isEmpty())
        filtro += QStringLiteral(" AND (") + origens + QStringLiteral(") ");
    return filtro;
}

void TFrmAnexoXXVI::btnImprimirClick()
{
    const QString filtro = FiltroSQL();
    // The form closes whether or not the print succeeds.
    struct Fechar {
        QDialog* d;
        // Accepting in a destructor closes the dialog also when ImprimirAnexoXXVI throws; the
        // exception still reaches the caller.
        ~Fechar() { d->accept(); }
    } fechar{this};
    m_anexos.ImprimirAnexoXXVI(MesATU, m_codEmp, filtro);
}

} // namespace annexes
