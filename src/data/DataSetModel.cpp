#include "data/DataSetModel.h"

#include <algorithm>
#include <optional>
#include <variant>

#include <QDate>

#include "data/ClientDataSet.h"
#include "port/DateText.h"
#include "port/PtBr.h"
#include "port/Win1252.h"

namespace data {

namespace {

QVariant toVariant(const db::Value& value)
{
    return std::visit(
        [](const auto& v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QVariant();
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return QVariant(qlonglong(v));
            else if constexpr (std::is_same_v<T, port::Decimal>)
                return QVariant(v.toString(u'.'));
            else
                return QVariant::fromValue(v);
        },
        value.storage());
}

db::Value fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return db::Value();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return db::Value(std::int64_t(v.toLongLong()));
    case QMetaType::Double:
        return db::Value(v.toDouble());
    case QMetaType::QDate:
        return db::Value(v.toDate());
    case QMetaType::QTime:
        return db::Value(v.toTime());
    case QMetaType::QDateTime:
        return db::Value(v.toDateTime());
    case QMetaType::QByteArray:
        return db::Value(v.toByteArray());
    default:
        return db::Value(v.toString());
    }
}

bool ehValor(FieldType type)
{
    return type == FieldType::Fixed || type == FieldType::FixedFmt || type == FieldType::Float ||
           type == FieldType::Single;
}

port::Decimal decimalDe(const db::Value& value)
{
    if (const auto* d = std::get_if<double>(&value.storage()))
        return port::Decimal::fromDouble(*d);
    return value.toDecimal();
}

// An amount as the edits show it, the Brazilian way: an exact decimal with the column's scale
// and thousands points ("1.500,75", "12,50"), a floating one with the decimals it has. A column
// without decimals (codes kept as NUMERIC(n,0)) is shown without thousands points.
QString textoDoValor(const FieldDef& field, const db::Value& value, std::optional<int> proprios)
{
    const port::Decimal d = decimalDe(value);
    const bool exato = field.type == FieldType::Fixed || field.type == FieldType::FixedFmt;
    const int decimais = proprios ? *proprios : exato && field.decimals > 0 ? field.decimals : d.scale();
    return port::PtBr::formatNumber(d, decimais, !exato || field.decimals > 0 || decimais > 0);
}

// The text of an amount typed into a cell: the Brazilian way ("1.500,75", "12,5"), or the data
// layer's own form with a point ("9.99"), which a Brazilian reading would refuse (its point
// groups no three digits) and the dataset then reads.
db::Value valorDigitado(const QString& text)
{
    if (const std::optional<port::Decimal> d = port::PtBr::parseNumber(text))
        return db::Value(*d);
    return db::Value(text);
}

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A date typed into a cell, as the date masks give it: day, month and year ("15/03/2019"), or
// the eight digits a mask takes them as ("15032019"). A text without a digit (the mask's
// separators alone) is no date. Another text goes to the dataset, which reads the forms it
// knows or refuses it.
db::Value dataDigitada(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (std::none_of(trimmed.begin(), trimmed.end(), ehDigito))
        return db::Value();
    const QString t = port::dateFromMaskDigits(trimmed);
    if (const QDate data = QDate::fromString(t, u"dd/MM/yyyy"); data.isValid())
        return db::Value(data);
    return db::Value(t);
}

// The value of what a cell's editor gives. A text is read as the column takes it: a blank one
// is no value, whatever the column (a cleared cell); one of a text column is taken in composed
// (an accent that came as a letter and a combining mark is the one letter the clerk sees) and
// must reach the database in Windows-1252: a character the code page lacks is refused here
// rather than stored as '?' by the field, and so is a line end or a tab, which a cell of one
// line never holds. A column of a database made in Unicode (a "string.uni" field) takes any
// character but those.
db::Value valorDaCelula(const FieldDef& def, const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return fromVariant(value);
    const QString texto = value.toString();
    if (texto.trimmed().isEmpty())
        return db::Value();
    if (def.type == FieldType::String || def.type == FieldType::WideString) {
        const QString composto = texto.normalized(QString::NormalizationForm_C);
        const bool codePage = def.type == FieldType::String;
        if (const std::optional<port::CharNotInWin1252> c =
                port::firstCharNotStorable(composto, false, codePage))
            throw DataSetError::charNotInCodePage(def.name, c->codePoint, c->position);
        return db::Value(composto);
    }
    if (ehValor(def.type))
        return valorDigitado(texto);
    if (def.type == FieldType::Date)
        return dataDigitada(texto);
    return db::Value(texto);
}

} // namespace

DataSetModel::DataSetModel(ClientDataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet), m_vida(dataSet.lifetime())
{
    m_subscription = m_dataSet.subscribe([this] {
        if (!m_inSetData)
            reload();
    });
}

DataSetModel::~DataSetModel()
{
    if (datasetVivo())
        m_dataSet.unsubscribe(m_subscription);
}

void DataSetModel::reload()
{
    // The records may be others now (read again, cancelled, removed).
    m_recusadas.clear();
    beginResetModel();
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !datasetVivo() ? 0 : m_dataSet.recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !datasetVivo() ? 0 : m_dataSet.fieldCount();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        const auto dado = m_colunas.find({index.column(), role});
        return dado == m_colunas.end() ? QVariant() : dado->second;
    }
    const db::Value v = m_dataSet.recordAt(index.row()).value(index.column());
    const FieldDef& f = m_dataSet.field(index.column());
    if (role == Qt::DisplayRole &&
        (f.type == FieldType::Blob || f.type == FieldType::Bytes || f.type == FieldType::Nested))
        return v.isNull() ? QVariant() : QVariant(QStringLiteral("(BLOB)"));
    if (role == Qt::DisplayRole && (f.type == FieldType::Memo || f.type == FieldType::WideMemo))
        return v.isNull() ? QVariant() : QVariant(QStringLiteral("(MEMO)"));
    if (ehValor(f.type) && !v.isNull()) {
        // The editor of a cell starts from the exact value, with the comma but no grouping.
        if (role == Qt::EditRole)
            return QVariant(decimalDe(v).toString(port::PtBr::kDecimalSeparator));
        const auto proprios = m_decimais.find(index.column());
        return QVariant(textoDoValor(
            f, v, proprios == m_decimais.end() ? std::nullopt : std::optional<int>(proprios->second)));
    }
    return toVariant(v);
}

bool DataSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0)
        return false;
    m_cabecalhos[{section, role == Qt::EditRole ? int(Qt::DisplayRole) : role}] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

void DataSetModel::setColumnData(int column, int role, const QVariant& value)
{
    m_colunas[{column, role}] = value;
}

void DataSetModel::setColumnDecimals(int column, int decimals)
{
    m_decimais[column] = decimals;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const auto proprio = m_cabecalhos.find({section, role});
        if (proprio != m_cabecalhos.end())
            return proprio->second;
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? QVariant(m_dataSet.field(section).label())
                                                       : QVariant();
    return section + 1;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const FieldDef& def = m_dataSet.field(index.column());
    if (!m_readOnly && !def.readOnly && !def.lookup)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::EditRole ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_lastError.clear();
    const Row* linha = &m_dataSet.recordAt(index.row()).row();
    // A cell left as it was (its editor opened and closed, or the row's other cells edited)
    // keeps the value read, whatever it holds: only what the clerk changed is judged and stored.
    if (value == data(index, Qt::EditRole)) {
        esquecerRecusa(linha, index.column());
        return true;
    }
    m_inSetData = true;
    try {
        db::Value novo = valorDaCelula(m_dataSet.field(index.column()), value);
        if (novo == m_dataSet.recordAt(index.row()).value(index.column())) {
            m_inSetData = false;
            esquecerRecusa(linha, index.column());
            return true;
        }
        m_dataSet.setRecNo(index.row() + 1);
        m_dataSet.edit();
        m_dataSet.setValue(index.column(), std::move(novo));
        m_dataSet.post();
    } catch (const DataSetError& e) {
        m_dataSet.cancel();
        m_lastError = e.message();
        m_inSetData = false;
        ++m_refusalCount;
        const std::pair<const Row*, int> celula{linha, index.column()};
        if (std::find(m_recusadas.begin(), m_recusadas.end(), celula) == m_recusadas.end())
            m_recusadas.push_back(celula);
        return false;
    }
    m_inSetData = false;
    esquecerRecusa(linha, index.column());
    // An index or filter may have moved or hidden the record; the cells refused in other
    // records stay refused, wherever their records now stand.
    if (!m_dataSet.indexFieldNames().isEmpty() || m_dataSet.filtered()) {
        beginResetModel();
        endResetModel();
    } else {
        emit dataChanged(index, index);
    }
    return true;
}

QModelIndex DataSetModel::firstRefusedCell() const
{
    if (!datasetVivo())
        return {};
    for (const auto& [linha, coluna] : m_recusadas)
        for (int i = 0; i < rowCount(); ++i)
            if (&m_dataSet.recordAt(i).row() == linha)
                return index(i, coluna);
    return {};
}

void DataSetModel::withdrawRefusal(const QModelIndex& index)
{
    if (index.isValid() && index.model() == this && index.row() < rowCount())
        esquecerRecusa(&m_dataSet.recordAt(index.row()).row(), index.column());
}

void DataSetModel::esquecerRecusa(const Row* linha, int coluna)
{
    std::erase(m_recusadas, std::pair<const Row*, int>{linha, coluna});
}

} // namespace data
