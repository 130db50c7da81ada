#include "core/Icones.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace core {

namespace {

const QColor kTeal(0, 128, 128);

// Each picture is painted at the sizes a title bar, a tool button and a task bar ask for.
template <typename Pintura> QIcon pintar(Pintura pintura)
{
    QIcon icone;
    for (int lado : {16, 24, 32, 48, 64}) {
        QPixmap figura(lado, lado);
        figura.fill(Qt::transparent);
        QPainter p(&figura);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(lado / 64.0, lado / 64.0);
        pintura(p);
        p.end();
        icone.addPixmap(figura);
    }
    return icone;
}

} // namespace

QIcon iconePrograma()
{
    return pintar([](QPainter& p) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(kTeal);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPixelSize(30);
        fonte.setBold(true);
        p.setFont(fonte);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("VA"));
    });
}

QIcon iconeSair()
{
    return pintar([](QPainter& p) {
        QPen traco(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(traco);
        p.setBrush(Qt::NoBrush);
        // The door frame, open on the right where the arrow leaves.
        QPainterPath porta;
        porta.moveTo(34, 16);
        porta.lineTo(34, 6);
        porta.lineTo(8, 6);
        porta.lineTo(8, 58);
        porta.lineTo(34, 58);
        porta.lineTo(34, 48);
        p.drawPath(porta);
        // The arrow.
        p.drawLine(QPointF(22, 32), QPointF(58, 32));
        p.drawLine(QPointF(46, 20), QPointF(58, 32));
        p.drawLine(QPointF(46, 44), QPointF(58, 32));
    });
}

} // namespace core
