#include "core/uAppException.h"

#include <QRegularExpression>

#include "controls/ColagemCampo.h"
#include "core/Excecoes.h"
#include "core/TrataErros.h"
#include "data/DataSetError.h"
#include "data/Packet.h"
#include "db/DbError.h"
#include "db/EngineTexts.h"
#include "port/AtomicFile.h"
#include "port/MessageService.h"
#include "port/Win1252.h"

namespace core {

namespace {

const QString kCr = QStringLiteral("\r");
const QString kCaptionEstrutura = QStringLiteral("ERRO DE ESTRUTURA");

// Structure advice lines.
const QString kLinhaA = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString kLinhaB =
    QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");
const QString kInicioC =
    QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"");
const QString kLinhaC1 =
    kInicioC + QStringLiteral("-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.");
const QString kLinhaC2 =
    kInicioC + QStringLiteral("-\"TABDEF\" pelo atualizador automático ou pela internet no site. ");
const QString kLinhaC3 =
    kInicioC +
    QStringLiteral("-\"TABDEF\" através do módulo \"atualizador automático via internet\" ou pelo site.");
const QString kLinhaC4 = kInicioC + QStringLiteral(" pela internet no site.");

port::Message atencao(const QString& texto, port::MsgIcon icone = port::MsgIcon::Information)
{
    return port::Message::of(QStringLiteral("Atenção"), texto, icone);
}

// A connection that is gone (shut down by the engine or the server, or a broken link): the
// engine's English words are not shown, and the handler reconnects.
constexpr QLatin1StringView kTextosConexaoPerdida[] = {
    db::engine::kInvalidDatabaseHandle, db::engine::kConnectionShutdown, db::engine::kConnectionLost,
    db::engine::kNetReadError,          db::engine::kNetWriteError,      db::engine::kServerStoppedAnswering};

// A broken link to the server as the database layer tells it: its lines in Portuguese name the
// server, and the engine's "Unable to complete network request" follows them.
bool conexaoDoBanco(const QString& msg)
{
    const qsizetype i = msg.indexOf(db::engine::kUnableToComplete, 0, Qt::CaseInsensitive);
    return i > 0 && msg[i - 1] == u'\n';
}

bool conexaoPerdida(const QString& msg)
{
    for (QLatin1StringView texto : kTextosConexaoPerdida) {
        if (msg.contains(texto, Qt::CaseInsensitive))
            return true;
    }
    return conexaoDoBanco(msg);
}

TraducaoExcecao traducaoConexaoPerdida(const QString& msg)
{
    TraducaoExcecao t;
    // A save whose answer never came may have been made: the database layer's lines ask the clerk
    // to look before typing it again, and the box does not ask to try again.
    const bool gravacaoIncerta = msg.contains(db::engine::kCommitOutcomeUnknown);
    QStringList linhas{gravacaoIncerta ? QStringLiteral("FALHA DE CONEXÃO!!")
                                       : QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!"),
                       QStringLiteral("A conexão com a Base de Dados foi perdida.")};
    if (const QString doBanco = linhasDoBanco(msg); !doBanco.isEmpty())
        linhas << doBanco;
    t.caixa = atencao(linhas.join(kCr));
    t.reconectar = true;
    return t;
}

port::Message estrutura(const QStringList& linhas)
{
    return port::Message::of(kCaptionEstrutura, linhas.join(kCr), port::MsgIcon::Information);
}

// The field of "<dataset>: Field 'X' ..." messages: after "Field" and its blank, between the
// apostrophes (or to the end).
QString campoEntreApostrofos(const QString& msg)
{
    const qsizetype p = msg.indexOf(u"Field");
    const qsizetype inicio = p + 7; // "Field", the blank and the opening apostrophe
    const qsizetype fim = msg.indexOf(u'\'', inicio);
    return fim < 0 ? msg.mid(inicio) : msg.mid(inicio, fim - inicio);
}

// The line after a keyword found in the upper-cased message: from `salto` characters after
// the keyword's start up to the next line feed or the end.
QString linhaApos(const QString& msg, qsizetype inicioChave, qsizetype salto, qsizetype maximo = -1)
{
    const qsizetype inicio = inicioChave + salto;
    if (inicio > msg.size())
        return {};
    qsizetype fim = msg.indexOf(u'\n', inicio);
    if (fim < 0)
        fim = msg.size();
    QString r = msg.mid(inicio, fim - inicio);
    if (maximo >= 0)
        r.truncate(maximo);
    return r;
}

QString mensagemFaixa(const QString& msg)
{
    static const QString kFrase = QStringLiteral("is not a valid value for field");
    static const QString kFaixa = QStringLiteral("The allowed range is");
    const qsizetype p = msg.indexOf(kFrase);
    const qsizetype pf = msg.indexOf(kFaixa, p);
    QString valor = msg.left(p);
    QString campo;
    QString minimo;
    QString maximo;
    if (pf >= 0) {
        const qsizetype inicioCampo = p + 32;
        campo = msg.mid(inicioCampo, std::max<qsizetype>(0, pf - 3 - inicioCampo));
        const qsizetype inicioMin = pf + kFaixa.size();
        const qsizetype pt = msg.indexOf(u"to", inicioMin);
        if (pt >= 0) {
            minimo = msg.mid(inicioMin, pt - inicioMin);
            maximo = msg.mid(pt + 2);
        } else {
            minimo = msg.mid(inicioMin);
        }
    } else {
        campo = msg.mid(p + 32);
        if (campo.endsWith(u'\''))
            campo.chop(1);
    }
    if (campo == u"PercConsumo")
        campo = QStringLiteral("Percentual de Consumo");
    else if (campo == u"PercPerda")
        campo = QStringLiteral("Percentual da Perda");
    return QStringLiteral("O Valor Informado de: <") + valor.trimmed() +
           QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + campo.trimmed() +
           QStringLiteral(">  deve estar entre  <") + minimo.trimmed() + QStringLiteral(">  e  <") +
           maximo.trimmed() + QStringLiteral("%>");
}

TraducaoExcecao traduzirDados(const QString& msg)
{
    const QString u = port::asciiUpper(msg);
    TraducaoExcecao t;
    auto caixa = [&](port::Message m) {
        t.caixa = std::move(m);
        return t;
    };

    if (msg.contains(u"Field") && u.contains(u"NOT FOUND")) {
        const QString antes = msg.left(msg.indexOf(u"Field"));
        const QString dataset = antes.left(std::max<qsizetype>(0, antes.size() - 2));
        return caixa(estrutura({QStringLiteral("O Campo \"") + campoEntreApostrofos(msg) +
                                    QStringLiteral("\" não foi encontrado na tabela ") + dataset +
                                    QStringLiteral("!! "),
                                kLinhaA, kLinhaB, QString(), kLinhaC1}));
    }
    if (msg.contains(u"Field") && u.contains(u"IS NOT OF THE EXPECTED TYPE")) {
        return caixa(estrutura(
            {QStringLiteral("O Tipo do Campo \"") + campoEntreApostrofos(msg) +
                 QStringLiteral("\" foi modificado !!  "),
             kLinhaA,
             QStringLiteral(
                 "Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                 "\"Correção da Estrutura\"!!!"),
             QString(), kLinhaC4}));
    }
    if (msg == u"Key violation")
        return caixa(atencao(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
                             port::MsgIcon::Warning));
    if (msg == u"Master has detail records. Cannot delete or modify.")
        return caixa(atencao(QStringList{QStringLiteral("Não é possivel deletar este registro."),
                                         QStringLiteral("Está sendo utilizado em outro(s) cadastro(s)."),
                                         QString(), QStringLiteral("Verifique e tente novamente...")}
                                 .join(kCr)));
    if (msg.contains(u"a valid date"))
        return caixa(atencao(QStringLiteral("Data inválida, favor redigitá-la.")));
    // A character the database's code page lacks, or a line end or tab, typed into a cell: the
    // field's own refusal.
    static const QRegularExpression kCaractere(
        QStringLiteral("^Field '(.*)' cannot hold the character U\\+([0-9a-fA-F]+) at position ([0-9]+)$"));
    if (const QRegularExpressionMatch m = kCaractere.match(msg); m.hasMatch())
        return caixa(controls::recusaCaractere(
            m.captured(1),
            {.codePoint = char32_t(m.captured(2).toUInt(nullptr, 16)), .position = m.captured(3).toInt()}));
    if (const qsizetype p = msg.indexOf(u"must have a value"); p >= 0) {
        // From the 7th character up to two places before the phrase: the name in its apostrophes.
        const QString nome = msg.mid(6, std::max<qsizetype>(0, p - 1 - 6));
        return caixa(atencao(QStringLiteral("O Campo ") + nome + QStringLiteral(" deve ser preenchido!!")));
    }
    if (msg.contains(u"Record locked by another user"))
        return caixa(atencao(QStringList{QStringLiteral("Acesso ao registro foi negado."), QString(),
                                         QStringLiteral("O mesmo esta em uso por outro usuário."), QString(),
                                         QStringLiteral("Verifique, ou tente mais tarde.")}
                                 .join(kCr)));
    if (msg == u"Record/Key deleted")
        return caixa(atencao(QStringLiteral("Este registro foi excluído por outro usuário!!")));
    if (msg == data::DataSetError::recordChanged().message())
        return caixa(atencao(registroAlterado()));
    if (msg.contains(u"Field value required")) {
        const qsizetype p = msg.indexOf(u"Field:") + 1; // 0 when absent, as positions count from 1
        const QString nome = msg.mid(p + 7 - 1, p + 27);
        return caixa(atencao(QStringLiteral("O Campo ") + nome + QStringLiteral(" deve ser preenchido!!")));
    }
    if (msg == u"Cannot perform this operation on a closed dataset")
        return caixa(atencao(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")));
    if (msg.contains(u"There is no default printer currently selected"))
        return caixa(
            atencao(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão.")));
    if (msg.contains(u"Table does not exist")) {
        const qsizetype p = msg.indexOf(u"File:");
        return caixa(
            atencao(QStringLiteral("O Arquivo não existe. -> ") + msg.mid(std::max<qsizetype>(0, p + 6))));
    }
    if (msg.contains(u"Dataset not in edit or insert mode"))
        return caixa(atencao(QStringLiteral("O Arquivo não está em modo edição ou inserção!!")));
    if (msg.contains(u"Cannot focus a disable"))
        return caixa(atencao(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!")));
    if (msg.contains(u"empty dataset"))
        return caixa(atencao(QStringLiteral("Operação inválida em uma tabela vazia!!")));
    if (msg.contains(u"Circular datalinks are not"))
        return caixa(atencao(QStringLiteral("Ocorreu um Circular Datalink!!")));
    // A number the data layer could not convert, of whatever kind (floating, whole, exact
    // decimal, 0/1); and a time, as a date.
    for (QLatin1StringView numero : {QLatin1StringView("is not a valid floating point"),
                                     QLatin1StringView("is not a valid integer value"),
                                     QLatin1StringView("is not a valid BCD value"),
                                     QLatin1StringView("is not a valid boolean value")})
        if (msg.contains(numero))
            return caixa(atencao(QStringLiteral("Número inválido favor redigitá-lo!")));
    if (msg.contains(u"is not a valid time"))
        return caixa(atencao(QStringLiteral("Data inválida, favor redigitá-la.")));
    if (msg.contains(u"Key violation"))
        return caixa(
            atencao(QStringLiteral("Violação de chave primária! Código já existe! Verifique! ") + kCr + msg));
    if (msg.contains(u"Invalid input value."))
        return caixa(
            atencao(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] "
                                   "para retornar o conteúdo anterior")));
    if (msg.contains(u"is not a valid value for field"))
        return caixa(atencao(mensagemFaixa(msg)));
    if (const QString causa = causaNoServidor(msg); !causa.isEmpty())
        return caixa(atencao(causa));
    if (u.contains(u"UNABLE TO COMPLETE") && !conexaoDoBanco(msg)) {
        t.reconectar = true;
        return caixa(atencao(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + msg));
    }
    if (conexaoPerdida(msg))
        return traducaoConexaoPerdida(msg);
    if (!msg.isEmpty())
        t.caixa = atencao(msg);
    return t;
}

TraducaoExcecao traduzirOutra(const QString& msg)
{
    const QString u = port::asciiUpper(msg);
    TraducaoExcecao t;
    // The engine writes the name on the line after the keyword, wherever that line stands in
    // its message (the driver puts "Dynamic SQL Error" and the SQL code before it).
    if (const qsizetype p = u.indexOf(u"TABLE UNKNOWN"); p >= 0) {
        t.caixa = estrutura({QStringLiteral("A Tabela \"") + linhaApos(msg, p, 14) +
                                 QStringLiteral("\" não foi encontrada no banco de dados !! "),
                             kLinhaA, kLinhaB, QString(), kLinhaC2});
    } else if (u.contains(u"COLUMN UNKNOWN")) {
        const qsizetype p = u.indexOf(u"UNKNOWN");
        t.caixa = estrutura({QStringLiteral("O Campo \"") + linhaApos(msg, p, 8, 19999) +
                                 QStringLiteral("\" não foi encontrado na tabela !! "),
                             kLinhaA, kLinhaB, QString(), kLinhaC3});
    } else if (const QString causa = causaNoServidor(msg); !causa.isEmpty()) {
        // What the server's administrator or disk did: the connection attaches again by itself at
        // the next action, once the server lets it.
        t.caixa = atencao(causa);
    } else if (u.contains(u"UNABLE TO COMPLETE") && !conexaoDoBanco(msg)) {
        t.caixa = atencao(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + msg);
        t.reconectar = true;
    } else if (conexaoPerdida(msg)) {
        t = traducaoConexaoPerdida(msg);
    } else {
        t.caixa = atencao(QStringLiteral("O seguinte erro ocorreu...") + kCr + QStringLiteral("Erro:") + msg);
    }
    return t;
}

} // namespace

TraducaoExcecao traduzirExcecao(ClasseExcecao classe, const QString& msg)
{
    switch (classe) {
    case ClasseExcecao::Dados:
        return traduzirDados(msg);
    case ClasseExcecao::Conversao: {
        TraducaoExcecao t;
        t.caixa =
            atencao(QStringLiteral("Data ou Número Inválido.") + kCr +
                    QStringLiteral(" Verifique se os dados digitados estão dentro da faixa permitida! O "
                                   "seguinte Erro Ocorreu:") +
                    msg);
        return t;
    }
    case ClasseExcecao::Outra:
        break;
    }
    return traduzirOutra(msg);
}

ClasseExcecao classeDe(const std::exception& e)
{
    // A packet file that is missing or damaged is an error of the dataset layer that reads it;
    // its what() is already the Portuguese text for the user.
    if (dynamic_cast<const data::DataSetError*>(&e) || dynamic_cast<const data::PacketError*>(&e))
        return ClasseExcecao::Dados;
    if (dynamic_cast<const ErroConversao*>(&e))
        return ClasseExcecao::Conversao;
    return ClasseExcecao::Outra;
}

QString mensagemDe(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const data::DataSetError*>(&e))
        return d->message();
    if (const auto* c = dynamic_cast<const ErroConversao*>(&e))
        return c->mensagem();
    if (const auto* b = dynamic_cast<const db::DbError*>(&e))
        return b->message();
    if (const auto* p = dynamic_cast<const Erro*>(&e))
        return p->mensagem();
    if (const auto* io = dynamic_cast<const port::IoError*>(&e))
        return io->reason() + QStringLiteral(": ") + io->path();
    return QString::fromUtf8(e.what());
}

void TfrmAppException::AppException(const std::exception& e) const
{
    try {
        const TraducaoExcecao t = traduzirExcecao(classeDe(e), mensagemDe(e));
        if (t.caixa)
            port::MessageService::current().show(*t.caixa);
    } catch (...) {
        // The handler is the last stop; it must not raise an error of its own.
    }
}

void TfrmAppException::AppException(std::exception_ptr e) const
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        AppException(ex);
    } catch (...) {
        AppException(Erro(QStringLiteral("Erro desconhecido.")));
    }
}

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool Aplicacao::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        m_tratador.AppException(std::current_exception());
    }
    return false;
}

void tratarErro(std::exception_ptr erro)
{
    if (auto* aplicacao = dynamic_cast<Aplicacao*>(QCoreApplication::instance())) {
        aplicacao->tratador().AppException(erro);
        return;
    }
    TfrmAppException().AppException(erro);
}

} // namespace core
