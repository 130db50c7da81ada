#pragma once

// Where a window's widgets are on the screen and whether the clerk reaches them, for the tests
// of the program's screens (offscreen and under a window manager).

#include <cmath>
#include <vector>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace programatest {

inline QString nomeDe(const QWidget* w)
{
    QString nome = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        nome += u' ' + w->objectName();
    return nome;
}

// A widget inside a grid or list (its corner button, an open editor) belongs to the grid.
inline bool dentroDeGrade(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

inline QRect naTela(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The screen a window is on. Under a fractional scale the toolkit rounds a window's logical
// geometry up: one that fills the screen measures a pixel more than the screen does.
inline QRect telaDe(const QWidget& janela)
{
    const QScreen* tela = janela.screen();
    const qreal escala = tela->devicePixelRatio();
    const int arredondamento = escala == std::floor(escala) ? 0 : 1;
    return tela->geometry().adjusted(0, 0, arredondamento, arredondamento);
}

// The scroll areas (a scroll area, the main window's area of screens; no grid or list) that
// hold `w` inside `janela`, innermost first.
inline std::vector<const QAbstractScrollArea*> rolagensDe(const QWidget* w, const QWidget* janela)
{
    std::vector<const QAbstractScrollArea*> rolagens;
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (auto* a = qobject_cast<const QAbstractScrollArea*>(p);
            a && !qobject_cast<const QAbstractItemView*>(p))
            rolagens.push_back(a);
    return rolagens;
}

// Whether the clerk can reach `w`: within the room every scroll area holding it scrolls over
// (`w` in the innermost, each area in the next one out), and the outermost of them (or `w`
// itself) inside the window and the screen.
inline bool alcancavel(const QWidget* w, const QWidget* janela, const QRect& tela)
{
    const QWidget* externo = w;
    for (const QAbstractScrollArea* a : rolagensDe(w, janela)) {
        const QScrollBar* h = a->horizontalScrollBar();
        const QScrollBar* v = a->verticalScrollBar();
        const QRect percorrido(-h->value(), -v->value(), a->viewport()->width() + h->maximum(),
                               a->viewport()->height() + v->maximum());
        if (!percorrido.contains(QRect(externo->mapTo(a->viewport(), QPoint()), externo->size())))
            return false;
        externo = a;
    }
    const QRect r = naTela(externo);
    return tela.contains(r) && naTela(janela).contains(r);
}

} // namespace programatest
