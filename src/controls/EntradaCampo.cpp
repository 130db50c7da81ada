#include "controls/EntradaCampo.h"

#include <algorithm>
#include <utility>

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>

#include "controls/ColagemCampo.h"
#include "data/FieldDef.h"

namespace controls {

namespace {

// After the click's own handling has placed the cursor: one beyond the typed part goes back to
// the first empty position.
class CursorMascara : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // Only a click: Tab puts the cursor at the mask's start, the program's focus selects the
        // whole text (focarCampo), and the window's or a popup's return leaves the cursor where
        // the clerk left it.
        if (evento->type() != QEvent::MouseButtonRelease)
            return false;
        auto* edicao = qobject_cast<QLineEdit*>(alvo);
        if (!edicao || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton ||
            edicao->hasSelectedText())
            return false;
        const int vaga = primeiraPosicaoVazia(*edicao);
        if (vaga >= 0 && edicao->cursorPosition() > vaga)
            edicao->setCursorPosition(vaga);
        return false;
    }
};

// At most so many characters: a change beyond them is refused whole, while a text the program
// puts there is never cut (the save judges it). The last text refused is kept, so that a paste
// can then be put in cut at the width.
class ValidadorLargura : public QValidator {
public:
    ValidadorLargura(int largura, QObject* dono) : QValidator(dono), m_largura(largura) {}
    State validate(QString& texto, int& cursor) const override
    {
        if (texto.size() <= m_largura)
            return Acceptable;
        m_recusado = texto;
        m_cursorRecusado = cursor;
        return Invalid;
    }
    int largura() const { return m_largura; }
    // The refused text and its cursor (just after what was typed or pasted), once.
    std::pair<QString, int> tomarRecusado() { return {std::exchange(m_recusado, {}), m_cursorRecusado}; }

private:
    int m_largura;
    mutable QString m_recusado;
    mutable int m_cursorRecusado = 0;
};

QString nomeDoCampo(const QWidget& edicao, const QString& rotulo)
{
    return rotulo.isEmpty() ? nomeNaTela(edicao) : rotulo;
}

// The text of a label, or of a check box that sits where a label would: without its
// accelerator mark and its colon.
QString textoDeRotulo(const QWidget* w)
{
    QString texto;
    if (const auto* rotulo = qobject_cast<const QLabel*>(w))
        texto = rotulo->text();
    else if (const auto* marca = qobject_cast<const QCheckBox*>(w))
        texto = marca->text();
    return texto.remove(u'&').remove(u':').trimmed();
}

// The position of a widget or a layout among the items of a layout (-1: not one of them).
int posicaoNoLayout(const QLayout& layout, const QObject* item)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* it = layout.itemAt(i);
        if (it->widget() == item || it->layout() == item)
            return i;
    }
    return -1;
}

// The layout, `raiz` or one below it, that holds `item` as an item of its own.
QLayout* layoutQueContem(QLayout* raiz, const QObject* item)
{
    if (!raiz)
        return nullptr;
    if (posicaoNoLayout(*raiz, item) >= 0)
        return raiz;
    for (int i = 0; i < raiz->count(); ++i)
        if (QLayout* achado = layoutQueContem(raiz->itemAt(i)->layout(), item))
            return achado;
    return nullptr;
}

// The label beside a field in its layouts: its row's label in a form, the nearest widget left
// of it in a grid's row or in a row of fields when that is a label. A field first in a row of
// its own (an edit with its lookup button) takes the label of that row. Empty: none.
QString rotuloAoLado(const QWidget& campo)
{
    // The layouts' lookups take what they hold as changeable; nothing is changed here.
    QObject* item = const_cast<QWidget*>(&campo);
    QLayout* layout = campo.parentWidget() ? layoutQueContem(campo.parentWidget()->layout(), item) : nullptr;
    for (; layout; item = layout, layout = qobject_cast<QLayout*>(layout->parent())) {
        const int posicao = posicaoNoLayout(*layout, item);
        const QWidget* vizinho = nullptr;
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            vizinho = item->isWidgetType() ? form->labelForField(static_cast<QWidget*>(item))
                                           : form->labelForField(qobject_cast<QLayout*>(item));
        } else if (auto* grade = qobject_cast<QGridLayout*>(layout)) {
            int linha = 0;
            int coluna = 0;
            int linhas = 0;
            int colunas = 0;
            grade->getItemPosition(posicao, &linha, &coluna, &linhas, &colunas);
            for (int c = coluna - 1; c >= 0 && !vizinho; --c)
                if (const QLayoutItem* it = grade->itemAtPosition(linha, c); it && it->widget())
                    vizinho = it->widget();
        } else if (auto* caixa = qobject_cast<QBoxLayout*>(layout);
                   caixa && caixa->direction() == QBoxLayout::LeftToRight) {
            for (int i = posicao - 1; i >= 0 && !vizinho; --i)
                vizinho = caixa->itemAt(i)->widget();
        }
        if (vizinho)
            return textoDeRotulo(vizinho);
    }
    return {};
}

void avisarCorte(const QWidget& edicao, const QString& rotulo, int largura)
{
    port::MessageService::current().show(excedeLargura(nomeDoCampo(edicao, rotulo), largura));
}

// After the edit refused a change (called once the edit has undone it). A text the program set
// stays in the edit and is left alone; a key typed beyond the width stays refused; a piece of
// text pasted or dropped goes in up to the width, and the clerk is told what the field takes.
void colarAteALargura(QLineEdit& edicao, ValidadorLargura& regra, const QString& rotulo)
{
    const auto [recusado, cursor] = regra.tomarRecusado();
    const QString atual = edicao.text();
    if (recusado.isEmpty() || recusado == atual || cursor < 0 || cursor > recusado.size())
        return;
    // The undone change replaced the selection (or nothing, at the cursor) with what ends at
    // `cursor` in the refused text.
    const qsizetype inicio = edicao.hasSelectedText() ? edicao.selectionStart() : edicao.cursorPosition();
    const qsizetype fim = inicio + edicao.selectedText().size();
    if (inicio > cursor || recusado.left(inicio) != atual.left(inicio) ||
        recusado.mid(cursor) != atual.mid(fim))
        return;
    const qsizetype colado = cursor - inicio;
    if (colado <= 1)
        return;
    const qsizetype cabe = colado - (recusado.size() - regra.largura());
    if (cabe > 0)
        edicao.insert(recusado.mid(inicio, cabe));
    avisarCorte(edicao, rotulo, regra.largura());
}

constexpr const char* kLimiteMemo = "LimiteLargura";

// The width rule of a memo: what goes beyond the width is cut at the cursor; a piece of text
// pasted at once (more than one character) so cut is told.
class RegraMemo : public QObject {
public:
    RegraMemo(QPlainTextEdit& memo, int largura, const QString& rotulo)
        : QObject(&memo), m_memo(memo), m_largura(largura), m_rotulo(rotulo)
    {
        setObjectName(QString::fromLatin1(kLimiteMemo));
        connect(memo.document(), &QTextDocument::contentsChange, this,
                [this](int, int, int acrescidos) { m_acrescidos = acrescidos; });
        connect(&memo, &QPlainTextEdit::textChanged, this, &RegraMemo::cortar);
    }

private:
    void cortar()
    {
        const qsizetype excesso = m_memo.toPlainText().size() - m_largura;
        if (excesso <= 0)
            return;
        // What was just typed or pasted ends at the cursor: its part beyond the width goes.
        QTextCursor cursor = m_memo.textCursor();
        const int fim = cursor.position();
        const int corte = int(std::min<qsizetype>(excesso, fim));
        if (corte <= 0)
            return;
        const bool colado = m_acrescidos > 1;
        cursor.setPosition(fim - corte);
        cursor.setPosition(fim, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_memo.setTextCursor(cursor);
        // Told once the change that brought the text is done.
        if (colado)
            QMetaObject::invokeMethod(
                this, [this] { avisarCorte(m_memo, m_rotulo, m_largura); }, Qt::QueuedConnection);
    }

    QPlainTextEdit& m_memo;
    int m_largura;
    QString m_rotulo;
    int m_acrescidos = 0;
};

// Digits typed after the comma in a floating column: as many as anyone types.
constexpr int kDecimaisFlutuante = 10;

} // namespace

std::optional<LimiteEntrada> limiteDaColuna(const data::FieldDef& coluna)
{
    using data::FieldType;
    if (data::isIntegerType(coluna.type)) {
        const data::IntegerRange faixa = data::integerRange(coluna.type);
        return LimiteEntrada{.tipo = TipoEntrada::Inteiro, .largura = int(QString::number(faixa.maximum).size())};
    }
    switch (coluna.type) {
    case FieldType::Fixed:
    case FieldType::FixedFmt:
        return LimiteEntrada{.tipo = TipoEntrada::Valor,
                             .largura = std::max(0, coluna.size - coluna.decimals),
                             .decimais = std::max(0, coluna.decimals)};
    case FieldType::Float:
    case FieldType::Single:
        return LimiteEntrada{.tipo = TipoEntrada::Valor, .decimais = kDecimaisFlutuante};
    case FieldType::String:
    case FieldType::WideString:
        if (coluna.size > 0)
            return LimiteEntrada{.tipo = TipoEntrada::Texto, .largura = coluna.size};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QRegularExpression padraoValor(int digitosInteiros, int decimais, bool negativo)
{
    // The integer part counts its digits, not its thousands points (a number typed without
    // them takes no digit more); how the points group is judged when the value is read.
    const QString inteiros = digitosInteiros > 0
                                 ? QStringLiteral("\\.*(?:[0-9]\\.*){0,%1}").arg(digitosInteiros)
                                 : QStringLiteral("[0-9.]*");
    const QString fracao = decimais > 0 ? QStringLiteral("(,[0-9]{0,%1})?").arg(decimais) : QString();
    return QRegularExpression((negativo ? QStringLiteral("-?") : QString()) + inteiros + fracao);
}

QRegularExpression padraoInteiro(int digitos)
{
    return QRegularExpression(digitos > 0 ? QStringLiteral("[0-9]{0,%1}").arg(digitos) : QStringLiteral("[0-9]*"));
}

port::Message excedeLargura(const QString& rotulo, int largura)
{
    return port::Message::of(QStringLiteral("Atenção"),
                             QStringLiteral("O Campo \"") + rotulo +
                                 QStringLiteral("\" aceita no máximo %1 caracteres!!").arg(largura),
                             port::MsgIcon::Warning);
}

void limitarEntrada(QLineEdit& edicao, const LimiteEntrada& limite)
{
    regrarColagem(edicao);
    if (edicao.validator())
        return;
    if (limite.tipo == TipoEntrada::Inteiro) {
        edicao.setValidator(new QRegularExpressionValidator(padraoInteiro(limite.largura), &edicao));
    } else if (limite.tipo == TipoEntrada::Valor) {
        edicao.setValidator(new QRegularExpressionValidator(
            padraoValor(limite.largura, limite.decimais, limite.negativo), &edicao));
    } else if (limite.largura > 0 && edicao.maxLength() > limite.largura) {
        auto* regra = new ValidadorLargura(limite.largura, &edicao);
        edicao.setValidator(regra);
        // The edit tells of a refused change before it undoes it: looked at once it is undone.
        QObject::connect(&edicao, &QLineEdit::inputRejected, regra, [&edicao, regra, rotulo = limite.rotulo] {
            QMetaObject::invokeMethod(
                regra, [&edicao, regra, rotulo] { colarAteALargura(edicao, *regra, rotulo); },
                Qt::QueuedConnection);
        });
    }
}

void limitarEntrada(QPlainTextEdit& memo, int largura, const QString& rotulo)
{
    regrarColagem(memo);
    // The rule lives in a child of its own: the memo is limited once, however often it is asked.
    if (largura <= 0 ||
        memo.findChild<QObject*>(QString::fromLatin1(kLimiteMemo), Qt::FindDirectChildrenOnly))
        return;
    new RegraMemo(memo, largura, rotulo);
}

QString textoDaMascara(const QString& inputMask)
{
    // Qt's form: the mask, then ';' and the blank character.
    const qsizetype fim = inputMask.size() >= 2 && inputMask.at(inputMask.size() - 2) == u';' ? inputMask.size() - 2
                                                                                              : inputMask.size();
    QString texto;
    for (qsizetype i = 0; i < fim; ++i) {
        const QChar c = inputMask.at(i);
        if (c == u'\\' && i + 1 < fim)
            texto += inputMask.at(++i);
        else if (QStringView(u"<>![]{}").contains(c))
            continue;
        else if (QStringView(u"90#DdHhBb").contains(c))
            texto += u'0';
        else if (QStringView(u"AaNnXx").contains(c))
            texto += u'M';
        else
            texto += c;
    }
    return texto;
}

QString formatoDaMascara(const QString& mascara)
{
    QString formato = mascara.section(u';', 0, 0);
    if (formato.startsWith(u'!'))
        formato.remove(0, 1);
    return formato;
}

bool posicaoDaMascara(QChar c)
{
    return QStringLiteral("09#Aa").contains(c);
}

void limitarPorMascara(QLineEdit& edicao, const QString& mascara)
{
    regrarColagem(edicao);
    const QString formato = formatoDaMascara(mascara);
    if (formato.isEmpty() || edicao.validator())
        return;
    QString literais;
    bool temPosicao = false;
    for (const QChar c : formato) {
        if (c == u'0' || c == u'9' || c == u'#')
            temPosicao = true;
        else if (c.isLetter())
            return; // letter positions: not a digit mask
        else if (!literais.contains(c))
            literais += c;
    }
    if (!temPosicao)
        return;
    const QString classe = QStringLiteral("[0-9") + QRegularExpression::escape(literais) + u']';
    edicao.setValidator(new QRegularExpressionValidator(
        QRegularExpression(classe + QStringLiteral("{0,%1}").arg(formato.size())), &edicao));
}

int primeiraPosicaoVazia(const QLineEdit& edicao)
{
    const QString mascara = edicao.inputMask();
    if (mascara.isEmpty())
        return -1;
    const qsizetype separador = mascara.lastIndexOf(u';');
    const QString formato = separador >= 0 ? mascara.left(separador) : mascara;
    const QChar branco = separador >= 0 && separador + 1 < mascara.size() ? mascara.at(separador + 1) : QChar(u' ');
    const QString mostrado = edicao.displayText();
    static const QString kPosicoes = QStringLiteral("AaNnXx90DdHhBb#");
    static const QString kMeta = QStringLiteral("><!{}[]");
    int posicao = 0;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato.at(i);
        if (c == u'\\') {
            ++i; // an escaped literal
            ++posicao;
            continue;
        }
        if (kMeta.contains(c))
            continue;
        if (kPosicoes.contains(c) && (posicao >= mostrado.size() || mostrado.at(posicao) == branco))
            return posicao;
        ++posicao;
    }
    return int(mostrado.size());
}

void cursorNaPrimeiraVaga(QLineEdit& edicao)
{
    edicao.installEventFilter(new CursorMascara(&edicao));
}

QString nomeNaTela(const QWidget& campo)
{
    if (!campo.accessibleName().isEmpty())
        return campo.accessibleName();
    for (const QLabel* r : campo.window()->findChildren<QLabel*>())
        if (r->buddy() == &campo)
            return textoDeRotulo(r);
    const QString aoLado = rotuloAoLado(campo);
    return aoLado.isEmpty() ? campo.objectName() : aoLado;
}

void focarCampo(QWidget& campo)
{
    // The pages that hold the field come forward, in tabs within tabs too.
    for (QWidget* w = &campo; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* pilha = w->parentWidget();
        if (auto* abas = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
            abas && abas->indexOf(w) >= 0)
            abas->setCurrentWidget(w);
    }
    campo.setFocus(Qt::OtherFocusReason);
    QWidget& alvo = campo.focusProxy() ? *campo.focusProxy() : campo;
    if (auto* e = qobject_cast<QLineEdit*>(&alvo))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(&alvo); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(&alvo))
        s->selectAll();
}

} // namespace controls
