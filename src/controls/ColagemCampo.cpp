#include "controls/ColagemCampo.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateEdit>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>

#include "controls/DateRules.h"
#include "controls/EDBNum.h"
#include "controls/EDateEd.h"
#include "controls/EntradaCampo.h"
#include "db/Connection.h"
#include "port/DateText.h"

namespace controls {

namespace {

constexpr const char* kRegraColagem = "RegraColagem";
// A grid's date cell (its edit may have no date mask).
constexpr const char* kCampoDeData = "CampoDeData";
// The text an edit showed when the window put what it keeps there.
constexpr const char* kTextoLido = "TextoLido";
// Marks an item that a list was given only to show a value read that it lacks.
constexpr int kItemDeValorLido = Qt::UserRole + 0x100;

bool controle(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool fimDeLinha(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// What an edit's input mask shows: "00/00/0000" for "99/99/9999;_".
QString mascaraMostrada(const QLineEdit& e)
{
    return textoDaMascara(formatoDaMascara(e.inputMask()));
}

// A date entry: the date edits, an edit marked so, an edit whose mask is a date's
// ("99/99/9999", "!99/99/9999;1;_", "00/00/00;_").
bool campoDeData(const QLineEdit& e)
{
    if (qobject_cast<const EvDateEditBase*>(&e) || e.property(kCampoDeData).toBool())
        return true;
    const QString mascara = mascaraMostrada(e);
    return mascara == QStringLiteral("00/00/0000") || mascara == QStringLiteral("00/00/00");
}

bool soDigitos(const QString& t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A date pasted into a date entry: written whole in the entry's form (true), or refused with a
// beep (false). Digits alone are no whole date: they go in as if typed (nothing), but in a
// grid's date cell, where eight of them are the date they give the mask or a beep, as in the
// toolkit's date edit.
std::optional<bool> colarData(QLineEdit& e, const QString& texto)
{
    QString t = texto.trimmed();
    if (soDigitos(t)) {
        if (t.size() != 8 || !e.property(kCampoDeData).toBool())
            return std::nullopt;
        t = port::dateFromMaskDigits(t);
    }
    const auto* edicao = qobject_cast<const EvDateEditBase*>(&e);
    const std::optional<QDate> data =
        readPastedDate(t, edicao ? edicao->overCentury() : 0, QDate::currentDate());
    if (!data) {
        port::MessageService::current().beep();
        return false;
    }
    const bool seculo = edicao ? edicao->century() : mascaraMostrada(e) != QStringLiteral("00/00/00");
    e.selectAll();
    e.insert(formatDate(*data, seculo, u'/'));
    return true;
}

// A text pasted into the toolkit's date edit: the date it names (true), or a beep (false).
// Its sections take no digits typed over a selection, so eight digits alone are read as they
// fill the program's date masks (day, month, year: "15032019").
bool colarDataNaCaixa(QDateEdit& caixa, const QString& texto)
{
    const QString t = port::dateFromMaskDigits(texto.trimmed());
    const std::optional<QDate> data = readPastedDate(t, 0, QDate::currentDate());
    if (!data || *data < caixa.minimumDate() || *data > caixa.maximumDate()) {
        port::MessageService::current().beep();
        return false;
    }
    caixa.setDate(*data);
    caixa.selectAll();
    return true;
}

// Every paste of one edit (a line edit, a memo and its viewport, or a date edit and its inner
// line edit) goes through the rule.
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
            colar();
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
            // The date edit's own menu (with its steps) is kept; its "Colar" is turned when
            // the menu comes up (below).
            if (qobject_cast<QDateEdit*>(&m_campo))
                return false;
            menu(static_cast<QContextMenuEvent*>(evento));
            return true;
        case QEvent::ChildPolished:
            // The date edit's menu is a child of its inner line edit, polished as it opens.
            if (auto* doMenu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(evento)->child());
                doMenu && qobject_cast<QDateEdit*>(&m_campo))
                desviarColar(*doMenu, *this, [this] { colar(); });
            return false;
        case QEvent::Drop:
            return soltar(alvo, static_cast<QDropEvent*>(evento));
        default:
            return false;
        }
    }

private:
    void colar() { colarNoCampo(m_campo, QGuiApplication::clipboard()->text()); }

    bool somenteLeitura() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(&m_campo))
            return e->isReadOnly();
        if (auto* m = qobject_cast<QPlainTextEdit*>(&m_campo))
            return m->isReadOnly();
        if (auto* d = qobject_cast<QDateEdit*>(&m_campo))
            return d->isReadOnly();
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
        desviarColar(*menu, *this, [this] { colar(); });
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
        if (auto* e = qobject_cast<QLineEdit*>(&m_campo); e && campoDeData(*e)) {
            // A date dropped is a date pasted, over the whole field.
            evento->acceptProposedAction();
            colarNoCampo(*e, texto);
            return true;
        }
        const std::optional<QString> colavel =
            textoColavel(textoComposto(texto), qobject_cast<QPlainTextEdit*>(&m_campo));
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
    const std::optional<QString> texto = textoColavel(textoComposto(colado), memo);
    if (!texto || texto->isEmpty()) {
        port::MessageService::current().beep();
        return false;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(&campo)) {
        m->insertPlainText(*texto);
        return true;
    }
    if (auto* d = qobject_cast<QDateEdit*>(&campo))
        return colarDataNaCaixa(*d, *texto);
    auto* e = qobject_cast<QLineEdit*>(&campo);
    if (!e)
        return false;
    if (campoDeData(*e))
        if (const std::optional<bool> data = colarData(*e, *texto))
            return *data;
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

void regrarColagemDeData(QLineEdit& edicao)
{
    edicao.setProperty(kCampoDeData, true);
    regrarColagem(edicao);
}

void regrarColagem(QDateEdit& data)
{
    if (data.findChild<QObject*>(QString::fromLatin1(kRegraColagem), Qt::FindDirectChildrenOnly))
        return;
    auto* regra = new RegraColagem(data);
    // Keys reach the date edit; the mouse and the menu's polish reach its inner line edit.
    data.installEventFilter(regra);
    if (auto* interna = data.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        interna->installEventFilter(regra);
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
        if (!qobject_cast<TEvDBNumEdit*>(e))
            regrarColagem(*e);
    for (QPlainTextEdit* m : janela.findChildren<QPlainTextEdit*>())
        regrarColagem(*m);
}

QAction* acaoDeColar(const QMenu& menu)
{
    // Its text as the toolkit writes it: the label, a tab and the shortcut ("C&olar\tCtrl+V").
    QStringList atalhos;
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Paste))
        atalhos << k.toString(QKeySequence::NativeText);
    const auto rotulo = [](const QString& t) { return t.section(u'\t', 0, 0).remove(u'&').trimmed(); };
    const QStringList rotulos{rotulo(QCoreApplication::translate("QLineEdit", "&Paste")),
                              rotulo(QCoreApplication::translate("QWidgetTextControl", "&Paste"))};
    for (QAction* acao : menu.actions()) {
        if (acao->isSeparator() || acao->menu())
            continue;
        const QString texto = acao->text();
        if (acao->objectName() == QStringLiteral("edit-paste") ||
            (texto.contains(u'\t') && atalhos.contains(texto.section(u'\t', 1))) ||
            acao->shortcut().matches(QKeySequence(QKeySequence::Paste)) == QKeySequence::ExactMatch ||
            rotulos.contains(rotulo(texto)))
            return acao;
    }
    return nullptr;
}

void desviarColar(QMenu& menu, QObject& dono, const std::function<void()>& colar)
{
    QAction* acao = acaoDeColar(menu);
    if (!acao)
        return;
    QObject::disconnect(acao, &QAction::triggered, nullptr, nullptr);
    QObject::connect(acao, &QAction::triggered, &dono, [colar] { colar(); });
}

QString textoComposto(const QString& texto)
{
    return texto.normalized(QString::NormalizationForm_C);
}

QString descreverCaractere(char32_t codigo)
{
    const QString numero = QStringLiteral("U+%1").arg(uint(codigo), 4, 16, QLatin1Char('0')).toUpper();
    // The controls a copy brings, by name: they do not show.
    if (codigo == u'\t')
        return numero + QStringLiteral(" (tabulação)");
    if (codigo == u'\n' || codigo == u'\r')
        return numero + QStringLiteral(" (quebra de linha)");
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
    const QString onde =
        caractere.line > 0
            ? QStringLiteral("na linha %1, posição %2").arg(caractere.line).arg(caractere.position)
            : QStringLiteral("na posição %1").arg(caractere.position);
    // A control character the code page holds is refused by a one-line field, not by the database.
    const bool controle = caractere.line == 0 &&
                          QChar::category(caractere.codePoint) == QChar::Other_Control &&
                          port::charToWin1252(caractere.codePoint) >= 0;
    const QString quem =
        controle ? QStringLiteral("um campo de uma linha") : QStringLiteral("o banco de dados");
    return port::Message::of(QStringLiteral("Atenção"),
                             QStringLiteral("O Campo \"%1\" contém o caractere %2 %3, que %4 não aceita!!\r"
                                            "Apague-o ou troque-o e confirme novamente.")
                                 .arg(rotulo, descreverCaractere(caractere.codePoint), onde, quem),
                             port::MsgIcon::Warning);
}

namespace {

QString textoDaEdicao(const QWidget& campo)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(&campo))
        return e->text();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(&campo))
        return m->toPlainText();
    if (const auto* l = qobject_cast<const QComboBox*>(&campo))
        return l->currentText();
    if (const auto* c = qobject_cast<const QCheckBox*>(&campo))
        return QString::number(int(c->checkState()));
    return {};
}

void guardarTextoLido(QWidget& campo)
{
    if (qobject_cast<QLineEdit*>(&campo) || qobject_cast<QPlainTextEdit*>(&campo) ||
        qobject_cast<QComboBox*>(&campo) || qobject_cast<QCheckBox*>(&campo))
        campo.setProperty(kTextoLido, textoDaEdicao(campo));
}

} // namespace

void guardarTextosLidos(QWidget& janela)
{
    guardarTextoLido(janela);
    for (QWidget* w : janela.findChildren<QWidget*>())
        guardarTextoLido(*w);
}

void mostrarValorLido(QComboBox& lista, const QString& valor)
{
    int i = lista.findText(valor);
    if (!valor.isEmpty() && i < 0) {
        lista.addItem(valor);
        i = lista.count() - 1;
        lista.setItemData(i, true, kItemDeValorLido);
    }
    lista.setCurrentIndex(i);
    retirarValoresLidos(lista);
}

void retirarValoresLidos(QComboBox& lista)
{
    // The chosen item stays the same one: only its place may change, which nobody is told.
    const QSignalBlocker quieta(lista);
    for (int i = lista.count() - 1; i >= 0; --i)
        if (i != lista.currentIndex() && lista.itemData(i, kItemDeValorLido).toBool())
            lista.removeItem(i);
}

bool textoAlterado(const QWidget& campo)
{
    const QVariant lido = campo.property(kTextoLido);
    return !lido.isValid() || textoDaEdicao(campo) != lido.toString();
}

bool conferirCaracteres(QWidget& janela, const db::Connection& conexao)
{
    // A database made in Unicode stores any character; a WIN1252 one only the code page's.
    const bool paginaDeCodigo = !conexao.unicodeTexts();
    for (QWidget* w : janela.findChildren<QWidget*>()) {
        // A text left as it was read is stored as it was: it never stops the save.
        if (!w->isEnabled() || !textoAlterado(*w))
            continue;
        QString texto;
        bool memo = false;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly()) {
            texto = textoComposto(e->text());
            if (texto != e->text())
                e->setText(texto);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w); m && !m->isReadOnly()) {
            texto = textoComposto(m->toPlainText());
            if (texto != m->toPlainText())
                m->setPlainText(texto);
            memo = true;
        } else {
            continue;
        }
        if (const std::optional<port::CharNotInWin1252> c =
                port::firstCharNotStorable(texto, memo, paginaDeCodigo)) {
            port::MessageService::current().show(recusaCaractere(nomeNaTela(*w), *c));
            focarCampo(*w);
            return false;
        }
    }
    return true;
}

} // namespace controls
