#include "port/FileDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

#include "port/PtBr.h"

namespace port {

namespace {

// The dialog's list as the toolkit fills it, with the dates of the column "Date Modified"
// written by the pt_BR formatter instead of the system locale.
class DatasPtBr : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kColunaData) {
            if (const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QDateTime alterado = arquivos->lastModified(mapToSource(index));
                if (alterado.isValid())
                    return PtBr::formatDateTime(u"dd/mm/yyyy hh:nn", alterado);
            }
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
    static constexpr int kColunaData = 3;
};

} // namespace

void prepareFileDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new DatasPtBr(&dialog));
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
