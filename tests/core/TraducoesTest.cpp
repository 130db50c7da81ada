/*
 * Checks that a TraducoesQt object, while it lives, puts Qt's standard button texts, the
 * non-native folder chooser's labels and the default locale's month names and short date format
 * into Portuguese. It also checks that destroying it brings back the English button text and the
 * desktop's earlier locale. cancelar builds a throwaway button box to read the current Cancel
 * text.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "TestApp.h"
#include "core/TraducoesQt.h"

using namespace core;

namespace {

QString cancelar()
{
    QDialogButtonBox botoes(QDialogButtonBox::Cancel);
    return botoes.button(QDialogButtonBox::Cancel)->text();
}

TEST(TraducoesQt, TheToolkitsDialogsSpeakPortugueseWhileLoaded)
{
    coretest::aplicacao();
    // English before loading, so the Portuguese text seen later comes from the object.
    ASSERT_EQ(cancelar(), QStringLiteral("Cancel"));
    const QString marcoDoDesktop = QLocale().monthName(3); // "March", or "março" on a Brazilian desktop
    {
        const TraducoesQt traducoes;
        ASSERT_TRUE(traducoes.carregadas()) << "qt6-translations-l10n is installed by scripts/deps";
        EXPECT_EQ(cancelar(), QStringLiteral("Cancelar"));

        // The toolkit's own folder chooser, as the generation screen opens it.
        QFileDialog pasta(nullptr, QStringLiteral("Selecione onde o Arquivo será Gerado"));
        // Without the native dialog, Qt's own widgets exist and can be found by object name.
        pasta.setOption(QFileDialog::DontUseNativeDialog);
        pasta.setFileMode(QFileDialog::Directory);
        auto* caixa = pasta.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
        auto* examinar = pasta.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(examinar, nullptr);
        // Only a change from the English text is required here, not a particular translation.
        EXPECT_NE(examinar->text(), QStringLiteral("Look in:"));

        // Dates of the toolkit's dialogs come in Portuguese.
        EXPECT_EQ(QLocale().monthName(3), QStringLiteral("março"));
        // 20 March 2019 in short format comes out as day/month/year.
        EXPECT_EQ(QLocale().toString(QDate(2019, 3, 20), QLocale::ShortFormat), QStringLiteral("20/03/2019"));
    }
    EXPECT_EQ(cancelar(), QStringLiteral("Cancel")) << "removed with the object";
    EXPECT_EQ(QLocale().monthName(3), marcoDoDesktop) << "the desktop's locale is back";
}

} // namespace
