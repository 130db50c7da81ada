#include "controls/EntradaCampo.h"

#include <algorithm>

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>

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

// At most so many characters: typing or a paste beyond them is refused whole, while a text the
// program puts there is never cut (the save judges it).
class ValidadorLargura : public QValidator {
public:
    ValidadorLargura(int largura, QObject* dono) : QValidator(dono), m_largura(largura) {}
    State validate(QString& texto, int&) const override
    {
        return texto.size() <= m_largura ? Acceptable : Invalid;
    }

private:
    int m_largura;
};

// Digits typed after the comma in a floating column: as many as anyone types.
constexpr int kDecimaisFlutuante = 10;

constexpr const char* kLimiteMemo = "LimiteLargura";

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
    // The thousands points count among the integer part's characters; how they group is
    // judged when the value is read.
    const QString inteiros = digitosInteiros > 0
                                 ? QStringLiteral("[0-9.]{0,%1}").arg(digitosInteiros + (digitosInteiros - 1) / 3)
                                 : QStringLiteral("[0-9.]*");
    const QString fracao = decimais > 0 ? QStringLiteral("(,[0-9]{0,%1})?").arg(decimais) : QString();
    return QRegularExpression((negativo ? QStringLiteral("-?") : QString()) + inteiros + fracao);
}

QRegularExpression padraoInteiro(int digitos)
{
    return QRegularExpression(digitos > 0 ? QStringLiteral("[0-9]{0,%1}").arg(digitos) : QStringLiteral("[0-9]*"));
}

void limitarEntrada(QLineEdit& edicao, const LimiteEntrada& limite)
{
    if (edicao.validator())
        return;
    if (limite.tipo == TipoEntrada::Inteiro)
        edicao.setValidator(new QRegularExpressionValidator(padraoInteiro(limite.largura), &edicao));
    else if (limite.tipo == TipoEntrada::Valor)
        edicao.setValidator(new QRegularExpressionValidator(
            padraoValor(limite.largura, limite.decimais, limite.negativo), &edicao));
    else if (limite.largura > 0 && edicao.maxLength() > limite.largura)
        edicao.setValidator(new ValidadorLargura(limite.largura, &edicao));
}

void limitarEntrada(QPlainTextEdit& memo, int largura)
{
    if (largura <= 0 || memo.findChild<QObject*>(QString::fromLatin1(kLimiteMemo), Qt::FindDirectChildrenOnly))
        return;
    // The rule lives in a child of its own: the memo is limited once, however often it is asked.
    auto* regra = new QObject(&memo);
    regra->setObjectName(QString::fromLatin1(kLimiteMemo));
    QObject::connect(&memo, &QPlainTextEdit::textChanged, regra, [&memo, largura] {
        const qsizetype excesso = memo.toPlainText().size() - largura;
        if (excesso <= 0)
            return;
        // What was just typed or pasted ends at the cursor: its part beyond the width goes.
        QTextCursor cursor = memo.textCursor();
        const int fim = cursor.position();
        cursor.setPosition(std::max(0, fim - int(excesso)));
        cursor.setPosition(fim, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        memo.setTextCursor(cursor);
    });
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

} // namespace controls
