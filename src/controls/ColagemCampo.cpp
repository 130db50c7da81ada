#include "controls/ColagemCampo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include "controls/EDBNum.h"
#include "controls/EDateEd.h"
#include "controls/EntradaCampo.h"

namespace controls {

namespace {

constexpr const char* kRegraColagem = "RegraColagem";

bool controle(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool fimDeLinha(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Every paste of one edit (a line edit, or a memo and its viewport) goes through the rule.
class RegraColagem : public QObject {
public:
    explicit RegraColagem(QWidget& campo) : QObject(&campo), m_campo(campo)
    {
        setObjectName(QString::fromLatin1(kRegraColagem));
    }

    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (m_reenviando || somenteLeitura())
            return false;
        switch (evento->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Paste))
                return false;
            colarNoCampo(m_campo, QGuiApplication::clipboard()->text());
            return true;
        case QEvent::MouseButtonRelease: {
            // The selection pasted with the middle button, where the platform has one.
            auto* clique = static_cast<QMouseEvent*>(evento);
            if (clique->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            if (auto* e = qobject_cast<QLineEdit*>(&m_campo))
                e->deselect();
            colarNoCampo(m_campo, QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::ContextMenu:
            menu(static_cast<QContextMenuEvent*>(evento));
            return true;
        case QEvent::Drop:
            return soltar(alvo, static_cast<QDropEvent*>(evento));
        default:
            return false;
        }
    }

private:
    bool somenteLeitura() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(&m_campo))
            return e->isReadOnly();
        if (auto* m = qobject_cast<QPlainTextEdit*>(&m_campo))
            return m->isReadOnly();
        return true;
    }

    // The edit's own menu, its "Colar" going through the rule.
    void menu(QContextMenuEvent* evento)
    {
        QMenu* menu = nullptr;
        if (auto* e = qobject_cast<QLineEdit*>(&m_campo))
            menu = e->createStandardContextMenu();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(&m_campo))
            menu = m->createStandardContextMenu(m->viewport()->mapFromGlobal(evento->globalPos()));
        if (!menu)
            return;
        for (QAction* acao : menu->actions())
            if (acao->objectName() == QStringLiteral("edit-paste")) {
                disconnect(acao, &QAction::triggered, nullptr, nullptr);
                connect(acao, &QAction::triggered, this,
                        [this] { colarNoCampo(m_campo, QGuiApplication::clipboard()->text()); });
            }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(evento->globalPos());
    }

    // A text dropped is pasted where it falls: refused with a beep, or dropped as the rule
    // leaves it.
    bool soltar(QObject* alvo, QDropEvent* evento)
    {
        const QMimeData* dados = evento->mimeData();
        if (!dados || !dados->hasText())
            return false;
        const QString texto = dados->text();
        const std::optional<QString> colavel = textoColavel(texto, qobject_cast<QPlainTextEdit*>(&m_campo));
        if (!colavel) {
            evento->ignore();
            port::MessageService::current().beep();
            return true;
        }
        if (*colavel == texto)
            return false;
        QMimeData limpo;
        limpo.setText(*colavel);
        QDropEvent outro(evento->position(), evento->possibleActions(), &limpo, evento->buttons(),
                         evento->modifiers());
        outro.setDropAction(evento->dropAction());
        m_reenviando = true;
        QCoreApplication::sendEvent(alvo, &outro);
        m_reenviando = false;
        evento->setDropAction(outro.dropAction());
        evento->setAccepted(outro.isAccepted());
        return true;
    }

    QWidget& m_campo;
    bool m_reenviando = false;
};

} // namespace

std::optional<QString> textoColavel(const QString& colado, bool variasLinhas)
{
    QString texto = colado;
    if (!variasLinhas) {
        // The line end after a copied cell's text.
        if (texto.endsWith(QStringLiteral("\r\n")))
            texto.chop(2);
        else if (!texto.isEmpty() && fimDeLinha(texto.back()))
            texto.chop(1);
    }
    for (QChar c : texto)
        if (controle(c) && !(variasLinhas && fimDeLinha(c)))
            return std::nullopt;
    return texto;
}

bool colarNoCampo(QWidget& campo, const QString& colado)
{
    if (colado.isEmpty())
        return false;
    const bool memo = qobject_cast<QPlainTextEdit*>(&campo) != nullptr;
    const std::optional<QString> texto = textoColavel(colado, memo);
    if (!texto || texto->isEmpty()) {
        port::MessageService::current().beep();
        return false;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(&campo)) {
        m->insertPlainText(*texto);
        return true;
    }
    auto* e = qobject_cast<QLineEdit*>(&campo);
    if (!e)
        return false;
    // The edit's rules judge the whole paste; one it refuses whole beeps, once the edit has
    // done what follows a refusal (a paste cut at a text's width goes in with its warning).
    bool recusado = false;
    const QMetaObject::Connection c =
        QObject::connect(e, &QLineEdit::inputRejected, e, [&recusado] { recusado = true; });
    const QString antes = e->text();
    const bool substitui = e->hasSelectedText();
    e->insert(*texto);
    QObject::disconnect(c);
    if (recusado || (e->text() == antes && !substitui)) {
        QMetaObject::invokeMethod(
            e,
            [e = QPointer<QLineEdit>(e), antes] {
                if (e && e->text() == antes)
                    port::MessageService::current().beep();
            },
            Qt::QueuedConnection);
        return false;
    }
    return true;
}

void regrarColagem(QLineEdit& edicao)
{
    if (edicao.findChild<QObject*>(QString::fromLatin1(kRegraColagem), Qt::FindDirectChildrenOnly))
        return;
    edicao.installEventFilter(new RegraColagem(edicao));
}

void regrarColagem(QPlainTextEdit& memo)
{
    if (memo.findChild<QObject*>(QString::fromLatin1(kRegraColagem), Qt::FindDirectChildrenOnly))
        return;
    auto* regra = new RegraColagem(memo);
    // Keys reach the memo; the mouse, its menu and drops reach its viewport.
    memo.installEventFilter(regra);
    memo.viewport()->installEventFilter(regra);
}

void regrarColagens(QWidget& janela)
{
    for (QLineEdit* e : janela.findChildren<QLineEdit*>())
        if (!qobject_cast<TEvDBNumEdit*>(e) && !qobject_cast<EvDateEditBase*>(e))
            regrarColagem(*e);
    for (QPlainTextEdit* m : janela.findChildren<QPlainTextEdit*>())
        regrarColagem(*m);
}

QString descreverCaractere(char32_t codigo)
{
    const QString numero = QStringLiteral("U+%1").arg(uint(codigo), 4, 16, QLatin1Char('0')).toUpper();
    // Spaces, marks of formatting and controls do not show: their code alone.
    const QChar::Category categoria = QChar::category(codigo);
    const bool mostra = QChar::isPrint(codigo) && categoria != QChar::Separator_Space &&
                        categoria != QChar::Other_Format && categoria != QChar::Mark_NonSpacing &&
                        categoria != QChar::Mark_Enclosing;
    if (!mostra)
        return numero;
    return u'"' + QString::fromUcs4(&codigo, 1) + QStringLiteral("\" (") + numero + u')';
}

port::Message recusaCaractere(const QString& rotulo, const port::CharNotInWin1252& caractere)
{
    return port::Message::of(
        QStringLiteral("Atenção"),
        QStringLiteral("O Campo \"%1\" contém o caractere %2 na posição %3, que o banco "
                       "de dados não aceita!!\rApague-o ou troque-o e confirme novamente.")
            .arg(rotulo, descreverCaractere(caractere.codePoint))
            .arg(caractere.position),
        port::MsgIcon::Warning);
}

bool conferirCaracteres(QWidget& janela)
{
    const QList<QLabel*> rotulos = janela.findChildren<QLabel*>();
    auto nome = [&rotulos](QWidget& campo) {
        for (QLabel* r : rotulos)
            if (r->buddy() == &campo)
                return r->text().remove(u'&').remove(u':').trimmed();
        return campo.accessibleName().isEmpty() ? campo.objectName() : campo.accessibleName();
    };
    for (QWidget* w : janela.findChildren<QWidget*>()) {
        QString texto;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly())
            texto = e->text();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w); m && !m->isReadOnly())
            texto = m->toPlainText();
        else
            continue;
        if (!w->isEnabled())
            continue;
        if (const std::optional<port::CharNotInWin1252> c = port::firstCharNotInWin1252(texto)) {
            port::MessageService::current().show(recusaCaractere(nome(*w), *c));
            focarCampo(*w);
            return false;
        }
    }
    return true;
}

} // namespace controls
