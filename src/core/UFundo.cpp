/*
 * Shows a dialog modally over a dark, translucent backdrop, with up to five backdrops nested at
 * once. FormBackShowModal takes the first free slot of FundosModais, registers a new TFrmFundo
 * there and runs it modally. The backdrop's showEvent starts a single-shot timer, and its timeout
 * runs the dialog's own exec and ends the backdrop with that result. The backdrop's destructor
 * clears its slot.
 */
#include "core/UFundo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace core {

TFrmFundo::TFrmFundo(int nivel, FundosModais& fundos, QDialog*& dialogo, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_nivel(nivel), m_fundos(fundos), X(dialogo),
      m_timer(new QTimer(this))
{
    setObjectName(nivel == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(nivel));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(paleta);
    setWindowOpacity(200.0 / 255.0);
    // The desktop's work area; the whole screen when there is none to ask.
    QRect area(0, 0, 1024, 768);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        area = tela->availableGeometry().isValid() ? tela->availableGeometry() : tela->geometry();
    // Width and height run from the origin to the area's far edge: for the fallback 0,0 1024x768,
    // right() is 1023, so the backdrop is 1024 wide.
    setGeometry(0, 0, area.right() + 1, area.bottom() + 1);

    m_timer->setSingleShot(true);
    m_timer->setInterval(nivel >= 4 ? 50 : 100);
    connect(m_timer, &QTimer::timeout, this, &TFrmFundo::mostrarDialogo);
}

TFrmFundo::~TFrmFundo()
{
    if (m_fundos.niveis[std::size_t(m_nivel - 1)] == this)
        m_fundos.niveis[std::size_t(m_nivel - 1)] = nullptr;
}

void TFrmFundo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is started from the timer rather than here, so the backdrop's own showing
    // finishes before the nested exec begins.
    m_timer->start();
}

void TFrmFundo::mostrarDialogo()
{
    m_timer->stop();
    if (!X) {
        done(kResultadoCancelado);
        return;
    }
    int resultado = X->exec();
    // Rejected (0) becomes kResultadoCancelado, so a result of 0 only means that FormBackShowModal
    // found no free level.
    if (resultado == QDialog::Rejected)
        resultado = kResultadoCancelado;
    setProperty("Tag", X->property("Tag"));
    done(resultado);
}

int FormBackShowModal(QDialog*& dialogo, FundosModais& fundos)
{
    int nivel = 0;
    for (int i = 0; i < FundosModais::kNiveis; ++i) {
        if (!fundos.niveis[std::size_t(i)]) {
            nivel = i + 1;
            break;
        }
    }
    if (nivel == 0)
        return 0;

    auto* fundo = new TFrmFundo(nivel, fundos, dialogo);
    fundos.niveis[std::size_t(nivel - 1)] = fundo;
    int resultado = 0;
    try {
        resultado = fundo->exec();
    } catch (...) {
        delete fundo;
        throw;
    }
    delete fundo;
    return resultado;
}

} // namespace core
