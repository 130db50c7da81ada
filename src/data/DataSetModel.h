#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QAbstractTableModel>

namespace data {

class ClientDataSet;
struct Row;

// A grid's view of a dataset: one row per visible record (filter, index and master link
// applied), one column per field. Edits through setData edit, store and post the record at
// once; a refused value (field rule) makes setData return false, and a value equal to the
// cell's own leaves the record untouched. A text typed into a cell is read as the column
// takes it: blank (or, in a date, no digit at all) is no value, which a required field
// refuses; a date is day, month and year ("15/03/2019", or the eight digits of a date mask
// "15032019"). A refused cell is remembered until it is given a value it takes, its typing is
// withdrawn or the model is reset, so that a window does not save as if it had been taken. The dataset is not
// owned; once it is destroyed the model shows nothing (a form's dataset member goes before the form's base
// class closes the grid that still asks the model). UI thread only.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(ClientDataSet& dataSet, QObject* parent = nullptr);
    ~DataSetModel() override;

    ClientDataSet& dataSet() { return m_dataSet; }
    const ClientDataSet& dataSet() const { return m_dataSet; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Re-reads the dataset (after changes made while notifications were off).
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // A column title (Display or Edit role) or another role of a horizontal header (alignment,
    // font) a view gives it; the field's label otherwise.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    // A value of a role other than Display and Edit (alignment, colours) for every cell of a column.
    void setColumnData(int column, int role, const QVariant& value);
    // The decimals a column of amounts shows, rounded (a floating column shows as many as its
    // values have otherwise, an exact one its scale).
    void setColumnDecimals(int column, int decimals);

    // The message of the last refused setData (DataSetError text), for the caller's message box.
    const QString& lastError() const { return m_lastError; }
    // The first cell whose value setData refused since the model was last reset and that has
    // not taken a value since; invalid when there is none.
    QModelIndex firstRefusedCell() const;
    // How many values setData has refused so far.
    int refusalCount() const { return m_refusalCount; }
    // The clerk withdrew what was typed into `index` (Esc on its editor): the cell holds the value
    // it had, and a refusal of what was typed there no longer stands.
    void withdrawRefusal(const QModelIndex& index);

private:
    std::map<std::pair<int, int>, QVariant> m_cabecalhos; // (section, role)
    std::map<std::pair<int, int>, QVariant> m_colunas;    // (column, role)
    std::map<int, int> m_decimais;                        // column -> decimals shown
    bool datasetVivo() const { return !m_vida.expired(); }
    void esquecerRecusa(const Row* linha, int coluna);

    ClientDataSet& m_dataSet;
    std::weak_ptr<const void> m_vida;
    int m_subscription = 0;
    bool m_readOnly = false;
    bool m_inSetData = false;
    QString m_lastError;
    // The refused cells, by record and column: a record stays where it is while the model is
    // not reset, whatever the order the grid shows.
    std::vector<std::pair<const Row*, int>> m_recusadas;
    int m_refusalCount = 0;
};

} // namespace data
