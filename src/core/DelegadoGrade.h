#pragma once

// How a clerk types into the cells of a grid over a dataset (data::DataSetModel), in every
// window that edits one: the cell's editor takes at typing only what its column holds (the
// digits of a whole number, an amount the Brazilian way, no more characters than a text's
// width, a date through the date mask "99/99/9999", as every date entry of the program), and
// pastes by the rule of every field. What the editor holds when the cell is left goes to the
// model, which reads it as the column takes it (a cleared cell is no value; "15032019" typed
// into the mask is 15/03/2019). A value the model refuses is told to the clerk at once, naming
// the cell, and the cell keeps what it had; a window's save then goes on only once every cell
// the clerk typed was taken (confirmarGrade). Esc on a cell's editor withdraws what was typed
// there, and with it a refusal of that cell: the cell holds its value, and the next save stores
// the other cells the clerk typed. UI thread only.

#include <QStyledItemDelegate>

#include "port/MessageService.h"

class QAbstractItemView;

namespace core {

// The delegate of a grid over a dataset; a window's own delegate (painting, lists, masks of
// its own) derives from it and hands it the cells it does not edit itself.
class DelegadoGrade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& indice) const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Gives a cell the value its editor holds. A value the model refuses is told to the clerk at
// once (a dataset model's refusal in Portuguese, naming the cell: recusaDaCelula); false then.
bool gravarCelula(QAbstractItemModel& modelo, const QModelIndex& indice, const QVariant& valor);

// The message of a cell the model refused: which cell (its column's title and row) and why, as
// the error translator tells the dataset's `erro`.
port::Message recusaDaCelula(const QAbstractItemModel& modelo, const QModelIndex& indice,
                             const QString& erro);

// Before a window saves what a grid holds: the cell being typed is left, so that its editor's
// value goes to the model; true when every cell the clerk typed since the grid was last read
// was taken. Otherwise the save must not go on: a refusal of that very cell has just been told;
// a cell refused earlier is told again (nothing saved, which cell) and becomes current.
bool confirmarGrade(QAbstractItemView& grade);

} // namespace core
