/*
 * Builds the wait box and keeps it from covering windows that need the clerk. The constructor lays
 * out the picture, caption and gauge and installs an application-wide event filter. eventFilter
 * hides the box whenever a top-level window or dialog is shown while it is up. showEvent resets
 * the caption and decides whether the gauge appears, and mostrar centres the box and paints it.
 * The destructor removes the filter that the constructor installed.
 */
#include "core/UAguardeVista.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/EGauge.h"

namespace core {

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    // 220 of 255, about 0.86 opacity.
    setWindowOpacity(220.0 / 255.0);
    setFixedSize(260, 120);
    setStyleSheet(QStringLiteral("background-color: white;"));

    m_img = new QLabel(this);
    m_img->setObjectName(QStringLiteral("Img"));
    m_img->setAlignment(Qt::AlignCenter);
    m_img->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    m_label = new QLabel(QStringLiteral("Aguarde..."), this);
    m_label->setObjectName(QStringLiteral("lblAguarde"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont fonte(QStringLiteral("Tahoma"), 12);
    fonte.setBold(true);
    m_label->setFont(fonte);
    m_progress = new controls::TEvGauge(this);
    m_progress->setObjectName(QStringLiteral("PROGRESS"));
    m_progress->setGaugeStyle(controls::TEvGaugeStyle::gsBar);
    // A maximum of 1 keeps the gauge hidden in showEvent unless a caller raises it.
    m_progress->setMaxValue(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_img);
    layout->addWidget(m_label);
    layout->addWidget(m_progress);
    // Every window that opens while this one is up passes here first.
    qApp->installEventFilter(this);
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    // Pairs the install in the constructor.
    qApp->removeEventFilter(this);
}

bool TfrmAguardeVista::eventFilter(QObject* watched, QEvent* event)
{
    // Only Show events count, and only while this box is visible; returning false lets every event
    // go on to its target.
    if (event->type() != QEvent::Show || !isVisible())
        return false;
    auto* janela = qobject_cast<QWidget*>(watched);
    // The box's own show must not hide it, and child widgets are not windows.
    if (!janela || janela == this || !janela->isWindow())
        return false;
    // Pop-up lists, tool tips and other tool windows do not wait for the clerk.
    const Qt::WindowType tipo = janela->windowType();
    // The box is only hidden, and the event still reaches the window; nothing here shows the box
    // again.
    if (tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet || tipo == Qt::Drawer)
        hide();
    return false;
}

void TfrmAguardeVista::showEvent(QShowEvent* event)
{
    // A caller may have changed the caption, so each show starts again from "Aguarde...".
    m_label->setText(QStringLiteral("Aguarde..."));
    // For example, a maximum of 1 hides the gauge and a maximum of 10 shows it.
    m_progress->setVisible(m_progress->maxValue() != 1);
    QWidget::showEvent(event);
}

void TfrmAguardeVista::mostrar()
{
    // With no primary screen, the box is shown where it already is.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    show();
    // repaint() paints at once, so the picture is visible before the slow work blocks the event
    // loop.
    m_img->repaint();
}

} // namespace core
