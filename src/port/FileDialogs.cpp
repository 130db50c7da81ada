#include "port/FileDialogs.h"

#include <algorithm>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QStyle>
#include <QTreeView>

#include "port/PtBr.h"

namespace port {

namespace {

constexpr int kColunaDataLista = 3;

// The dialog's list as the toolkit fills it, with the dates of the column "Date Modified"
// written by the pt_BR formatter instead of the system locale, and the kinds of the column
// "Type" in Portuguese (the toolkit's catalogue leaves "Folder" and "File" in English).
class DatasPtBr : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !arquivos)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex origem = mapToSource(index);
        if (index.column() == kColunaTipo) {
            if (arquivos->isDir(origem))
                return QStringLiteral("Pasta");
            const QString extensao = arquivos->fileInfo(origem).suffix();
            return extensao.isEmpty() ? QStringLiteral("Arquivo")
                                      : QStringLiteral("Arquivo ") + extensao.toUpper();
        }
        if (index.column() == kColunaData) {
            const QDateTime alterado = arquivos->lastModified(origem);
            if (alterado.isValid())
                return PtBr::formatDateTime(u"dd/mm/yyyy hh:nn", alterado);
        }
        return QIdentityProxyModel::data(index, role);
    }

    // The list sorts by its columns' titles as without the proxy.
    void sort(int column, Qt::SortOrder order) override
    {
        if (sourceModel())
            sourceModel()->sort(column, order);
    }

private:
    static constexpr int kColunaTipo = 2;
    static constexpr int kColunaData = kColunaDataLista;
};

} // namespace

void prepareFileDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new DatasPtBr(&dialog));
    // The column of the dates shows a whole date and time, and its whole title.
    if (auto* lista = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int margens =
            2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
        const int data = lista->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + margens;
        lista->header()->resizeSection(kColunaDataLista,
                                       std::max(data, lista->header()->sectionSizeHint(kColunaDataLista)));
    }
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    QFileDialog dialog(parent, caption, start);
    prepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposed,
                       const QString& filter)
{
    QFileDialog dialog(parent, caption, proposed, filter);
    prepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace port
