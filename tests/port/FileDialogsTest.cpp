/*
 * Tests port::prepareFileDialog on a Qt file dialog. Qt's own dialog must be forced, dates must
 * show as dd/MM/yyyy HH:mm, and the kind column must use Portuguese names. The test writes a
 * one-byte file with a fixed modification time and reads the file-system model's columns through
 * the dialog's proxy model.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include "port/FileDialogs.h"

namespace {

TEST(FileDialogsTest, TheToolkitsDialogWithBrazilianDatesAndKinds)
{
    int argc = 1;
    char name[] = "test_port";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    // Offscreen is set only when unset, so the test runs without a display and keeps a platform
    // already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A process may hold only one QApplication, so an existing one is reused.
    if (!QApplication::instance())
        app = std::make_unique<QApplication>(argc, argv);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("LEI.XML"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The time is set after the byte is written and the file closed, so the write cannot change it
    // afterwards.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2019, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    f.close();

    QFileDialog dialogo(nullptr, QStringLiteral("Selecione"), pasta.path());
    port::prepareFileDialog(dialogo);
    EXPECT_TRUE(dialogo.testOption(QFileDialog::DontUseNativeDialog))
        << "the desktop's dialog speaks its own language";
    auto* proxy = dialogo.proxyModel();
    ASSERT_NE(proxy, nullptr);
    auto* arquivos = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    ASSERT_NE(arquivos, nullptr);
    // Column 3 of QFileSystemModel is the modification date, column 2 the kind and column 0 the
    // name, mapped to the proxy the dialog shows.
    const QModelIndex data = proxy->mapFromSource(arquivos->index(arquivo, 3));
    ASSERT_TRUE(data.isValid());
    EXPECT_EQ(data.data().toString(), QStringLiteral("05/03/2019 14:07"));
    EXPECT_EQ(proxy->mapFromSource(arquivos->index(arquivo, 2)).data().toString(),
              QStringLiteral("Arquivo XML"));
    EXPECT_EQ(proxy->mapFromSource(arquivos->index(pasta.path(), 2)).data().toString(),
              QStringLiteral("Pasta"));
    // The list's column of the dates shows a whole date and time.
    auto* lista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(lista, nullptr);
    EXPECT_GT(lista->columnWidth(3),
              lista->fontMetrics().horizontalAdvance(QStringLiteral("05/03/2019 14:07")));
    // The name is the toolkit's.
    EXPECT_EQ(proxy->mapFromSource(arquivos->index(arquivo, 0)).data().toString(), QStringLiteral("LEI.XML"));
}

} // namespace
