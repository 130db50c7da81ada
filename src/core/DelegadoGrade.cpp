#include "core/DelegadoGrade.h"

#include <algorithm>
#include <optional>

#include <QAbstractItemView>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "core/uAppException.h"
#include "data/ClientDataSet.h"
#include "data/DataSetModel.h"

namespace core {

namespace {

// The date entries' mask: day, month and year, the blanks shown as "_".
const QString kMascaraData = QStringLiteral("99/99/9999;_");
// Marks a cell's date editor.
constexpr const char* kEditorDeData = "EditorDeData";
// Marks an editor the clerk left with Esc: what it holds is withdrawn.
constexpr const char* kDigitacaoRetirada = "DigitacaoRetirada";
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

const data::DataSetModel* modeloDe(const QModelIndex& indice)
{
    return qobject_cast<const data::DataSetModel*>(indice.model());
}

// The dataset's column under a cell of a dataset model; null for any other cell.
const data::FieldDef* colunaDe(const QModelIndex& indice)
{
    const data::DataSetModel* modelo = modeloDe(indice);
    if (!modelo || indice.column() < 0 || indice.column() >= modelo->columnCount())
        return nullptr;
    return &modelo->dataSet().field(indice.column());
}

bool colunaDeData(const QModelIndex& indice)
{
    const data::FieldDef* coluna = colunaDe(indice);
    return coluna && coluna->type == data::FieldType::Date;
}

// A line edit of the toolkit's over a cell takes at typing only what the column holds.
void limitarEditorDaCelula(QWidget* editor, const QModelIndex& indice)
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    const data::FieldDef* coluna = colunaDe(indice);
    if (!e || !coluna || !e->inputMask().isEmpty())
        return;
    // An amount in a cell is typed the Brazilian way, as in the edits (the grid's model reads it).
    if (auto limite = controls::limiteDaColuna(*coluna)) {
        limite->rotulo = indice.model()->headerData(indice.column(), Qt::Horizontal).toString();
        controls::limitarEntrada(*e, *limite);
    } else {
        controls::regrarColagem(*e);
    }
}

// What a cell's line edit gives the model: its text, or nothing when a mask shows its blanks and
// separators alone (a cleared date, a cleared code).
QString textoDaEdicao(const QLineEdit& e)
{
    const QString texto = e.text();
    if (!e.inputMask().isEmpty() &&
        std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return {};
    return texto;
}

// The title the clerk reads over a cell's column (the column's name where it has none).
QString tituloDaColuna(const QAbstractItemModel& modelo, int coluna)
{
    const QString titulo = modelo.headerData(coluna, Qt::Horizontal).toString();
    if (!titulo.isEmpty())
        return titulo;
    if (const auto* m = qobject_cast<const data::DataSetModel*>(&modelo))
        return m->dataSet().field(coluna).name;
    return {};
}

QString celula(const QAbstractItemModel& modelo, const QModelIndex& indice)
{
    return QStringLiteral("Campo \"%1\" da linha %2")
        .arg(tituloDaColuna(modelo, indice.column()))
        .arg(indice.row() + 1);
}

} // namespace

QWidget* DelegadoGrade::createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                                     const QModelIndex& indice) const
{
    // A date is typed as in every date entry of the program: the digits of day, month and year
    // into the mask ("15032019" is 15/03/2019), and a cleared mask is no date. A date pasted is
    // the date the text names, or nothing.
    if (colunaDeData(indice)) {
        auto* e = new QLineEdit(pai);
        e->setFrame(false);
        e->setInputMask(kMascaraData);
        e->setProperty(kEditorDeData, true);
        controls::cursorNaPrimeiraVaga(*e);
        controls::regrarColagemDeData(*e);
        return e;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
    limitarEditorDaCelula(editor, indice);
    return editor;
}

void DelegadoGrade::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (e && colunaDeData(indice)) {
        const QDate data = indice.data(Qt::EditRole).toDate();
        e->setText(data.isValid() ? data.toString(kFormatoData) : QString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, indice);
}

void DelegadoGrade::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const
{
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        gravarCelula(*modelo, indice, textoDaEdicao(*e));
        return;
    }
    const QMetaProperty valor = editor->metaObject()->userProperty();
    if (valor.isValid())
        gravarCelula(*modelo, indice, valor.read(editor));
    else
        QStyledItemDelegate::setModelData(editor, modelo, indice);
}

void DelegadoGrade::destroyEditor(QWidget* editor, const QModelIndex& indice) const
{
    // The model is the grid's own: a cell's editor changes it, as setModelData does.
    if (editor->property(kDigitacaoRetirada).toBool())
        if (auto* modelo = qobject_cast<data::DataSetModel*>(const_cast<QAbstractItemModel*>(indice.model())))
            modelo->withdrawRefusal(indice);
    QStyledItemDelegate::destroyEditor(editor, indice);
}

bool DelegadoGrade::eventFilter(QObject* objeto, QEvent* evento)
{
    // Esc closes the editor and keeps nothing of it (the toolkit's own step below).
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape)
        if (auto* editor = qobject_cast<QWidget*>(objeto))
            editor->setProperty(kDigitacaoRetirada, true);
    // The toolkit keeps Enter and Tab from leaving a masked edit whose mask is not filled (a date
    // partly typed, or cleared), without a word: the date cell is left, and the model judges it.
    auto* e = qobject_cast<QLineEdit*>(objeto);
    if (evento->type() == QEvent::KeyPress && e && e->property(kEditorDeData).toBool() &&
        !e->hasAcceptableInput()) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        std::optional<EndEditHint> depois;
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            depois = SubmitModelCache;
        else if (tecla == Qt::Key_Tab)
            depois = EditNextItem;
        else if (tecla == Qt::Key_Backtab)
            depois = EditPreviousItem;
        if (depois) {
            emit commitData(e);
            emit closeEditor(e, *depois);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

bool gravarCelula(QAbstractItemModel& modelo, const QModelIndex& indice, const QVariant& valor)
{
    if (modelo.setData(indice, valor, Qt::EditRole))
        return true;
    if (const auto* m = qobject_cast<const data::DataSetModel*>(&modelo); m && !m->lastError().isEmpty())
        port::MessageService::current().show(recusaDaCelula(modelo, indice, m->lastError()));
    return false;
}

port::Message recusaDaCelula(const QAbstractItemModel& modelo, const QModelIndex& indice, const QString& erro)
{
    // The dataset names a field by its column ('LEI_NUMERO'); the clerk knows it by its title.
    QString texto = erro;
    if (const auto* m = qobject_cast<const data::DataSetModel*>(&modelo)) {
        const QString nome = m->dataSet().field(indice.column()).name;
        texto.replace(u'\'' + nome + u'\'', u'\'' + tituloDaColuna(modelo, indice.column()) + u'\'');
    }
    const std::optional<port::Message> motivo = traduzirExcecao(ClasseExcecao::Dados, texto).caixa;
    return port::Message::of(QStringLiteral("Atenção"),
                             QStringLiteral("A alteração do ") + celula(modelo, indice) +
                                 QStringLiteral(" não foi aceita:\r") + (motivo ? motivo->text : texto),
                             motivo ? motivo->icon : port::MsgIcon::Warning);
}

bool confirmarGrade(QAbstractItemView& grade)
{
    auto* modelo = qobject_cast<data::DataSetModel*>(grade.model());
    const int recusas = modelo ? modelo->refusalCount() : 0;
    // Leaving the cell commits its open editor into the row; the cursor comes back.
    const QModelIndex atual = grade.currentIndex();
    if (atual.isValid()) {
        grade.setCurrentIndex(QModelIndex());
        grade.setCurrentIndex(atual);
    }
    if (!modelo)
        return true;
    const QModelIndex recusada = modelo->firstRefusedCell();
    if (!recusada.isValid())
        return true;
    // The cell just left was told as it was refused; one refused before is told again here.
    if (modelo->refusalCount() == recusas)
        port::MessageService::current().show(port::Message::of(
            QStringLiteral("Atenção"),
            QStringLiteral("Nada foi gravado: a alteração do ") + celula(*modelo, recusada) +
                QStringLiteral(" não foi aceita.\rCorrija o campo ou cancele a alteração."),
            port::MsgIcon::Warning));
    grade.setCurrentIndex(recusada);
    grade.scrollTo(recusada);
    grade.setFocus();
    return false;
}

} // namespace core
