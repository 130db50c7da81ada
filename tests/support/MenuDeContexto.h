#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace testsupport {

// Opens an edit's context menu as the right button does and clicks the entry whose label,
// without its accelerator mark and shortcut, is `rotulo` ("Colar" under the program's
// Portuguese, "Paste" under the toolkit's own English). The entry must be enabled.
inline void clicarNoMenuDeContexto(QWidget* campo, const QString& rotulo)
{
    auto* memo = qobject_cast<QPlainTextEdit*>(campo);
    QWidget* alvo = memo ? memo->viewport() : campo;
    const QPoint ponto = alvo->rect().center();
    QContextMenuEvent clique(QContextMenuEvent::Mouse, ponto, alvo->mapToGlobal(ponto));
    QApplication::sendEvent(alvo, &clique);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* entrada = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().section(u'\t', 0, 0).remove(u'&') == rotulo)
            entrada = a;
    ASSERT_NE(entrada, nullptr) << rotulo.toStdString();
    ASSERT_TRUE(entrada->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entrada).center());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The same for an edit whose menu runs modally (the toolkit's date edit, whose menu keeps its
// steps): the entry `achar` finds in it is clicked once the menu is up.
inline void clicarNoMenuModal(QWidget* campo, QAction* (*achar)(const QMenu&))
{
    QTimer::singleShot(0, [achar] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* entrada = achar(*menu);
        ASSERT_NE(entrada, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entrada).center());
    });
    const QPoint ponto = campo->rect().center();
    QContextMenuEvent clique(QContextMenuEvent::Mouse, ponto, campo->mapToGlobal(ponto));
    QApplication::sendEvent(campo, &clique);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace testsupport
