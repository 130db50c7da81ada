/*
 * Gathers the program's shared helpers: text tests and padding in the classic string style, masks
 * for tax documents, phones and Brazilian amounts, month and period arithmetic, file copy, delete
 * and hash, one SQL statement run in its own transaction, message dialogs and the check of an NF-e
 * access key. Several helpers build on each other: StrZero1 and IntZero1 on STRZERO and Right, the
 * date and period functions on StrToInt, which throws ErroConversao, ExecSQL on ExecutaSQL, and
 * ValidarChaveNFe on motivoChaveInvalida. No state is shared beyond constant tables, and every
 * message shown goes through port::MessageService::current().
 */
#include "core/Funcoes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "controls/TaxIdRules.h"
#include "core/Excecoes.h"
#include "core/PeVersion.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/AtomicFile.h"
#include "port/MessageService.h"
#include "port/PtBr.h"

namespace core {

namespace {

// Only the ASCII digits 0 to 9 count, so digits of other scripts are dropped by OnlyDigit and
// rejected by StrToInt and the key check.
bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// ASCII letters only: accented letters such as ç are not letters here, so OnlyCarac turns them
// into blanks.
bool ehLetra(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Copy(texto, inicio, quantidade) of the classic string functions: positions from 1,
// out-of-range parts simply give less text.
QString copia(const QString& texto, int inicio, int quantidade)
{
    // A start below 1 reads from the first character; copia("03/2019", 4, 4) is mid(3, 4), which
    // is "2019".
    if (inicio < 1)
        inicio = 1;
    if (quantidade <= 0 || inicio > texto.size())
        return {};
    return texto.mid(inicio - 1, quantidade);
}

} // namespace

// Only the blank character counts as empty space: an empty text and "   " are empty, while a text
// holding a tab is not.
bool Empty(const QString& texto)
{
    for (QChar c : texto)
        if (c != u' ')
            return false;
    return true;
}

// Removes every blank, inner ones too, so "12 34 " gives "1234"; other whitespace stays.
QString AllTrim(const QString& texto)
{
    QString r = texto;
    r.remove(u' ');
    return r;
}

QString OnlyDigit(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (ehDigito(c))
            r += c;
    return r;
}

QString Peganumero(const QString& texto)
{
    return OnlyDigit(texto);
}

// Digits are dropped, ASCII letters and blanks are kept, every other character becomes a blank,
// and one blank is always appended: "A1-b" gives "A b ".
QString OnlyCarac(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 1);
    for (QChar c : texto) {
        if (ehDigito(c))
            continue;
        r += (ehLetra(c) || c == u' ') ? c : QChar(u' ');
    }
    r += u' ';
    return r;
}

bool IsDigit(const QString& texto)
{
    // Tests whether the text occurs inside "0123456789"; StrZero1 calls it on one character at a
    // time, where that means the character is a digit.
    return !texto.isEmpty() && QStringLiteral("0123456789").contains(texto);
}

bool IsCarac(const QString& texto)
{
    static constexpr QStringView kLetras = u" ABCDEFGHIJKLMNOPQRSTUVXYWZabcdefghijklmnopqrstuvxywz";
    return !texto.isEmpty() && kLetras.contains(texto);
}

// Only a to z are raised, by subtracting 32 from the code; accented letters keep their case.
QString Upper(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString SubstituiChar(const QString& texto, QChar antigo, QChar novo)
{
    QString r = texto;
    r.replace(antigo, novo);
    return r;
}

QString SemAcentos(const QString& texto)
{
    // Position for position; the target has one blank more than the source, never used.
    static constexpr QStringView kOrigem = u"*?!@&àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜº°ª#$%´`¨^~\"'";
    static constexpr QStringView kDestino = u"    EaaeouaoaeioucuAAEOUAOAEIOUCUooa           ";
    QString r = texto;
    for (QChar& c : r) {
        // Each character found in kOrigem is replaced by the character at the same index in
        // kDestino; characters not in kOrigem stay as they are.
        const qsizetype i = kOrigem.indexOf(c);
        if (i >= 0)
            c = kDestino[i];
    }
    return r;
}

QString IifStr(bool condicao, const QString& a, const QString& b)
{
    return condicao ? a : b;
}

// A text no longer than n comes back whole, and n of zero or less gives empty text.
QString Right(const QString& texto, int n)
{
    if (n <= 0)
        return {};
    if (texto.size() <= n)
        return texto;
    return texto.right(n);
}

QString Replic(int n, QChar caractere)
{
    return n > 0 ? QString(n, caractere) : QString();
}

QString STRZERO(const QString& texto, int n)
{
    // Text already as long as n, or longer, is returned uncut; "42" with n = 5 becomes "00042".
    if (texto.size() >= n)
        return texto;
    // Made at its size at once: the zeros, then the text over the end.
    QString r(n, u'0');
    std::copy(texto.cbegin(), texto.cend(), r.begin() + (n - texto.size()));
    return r;
}

// Keeps only the digits, pads them with zeros and keeps the last n: "1-234" with n = 3 gives
// "1234" and then "234".
QString StrZero1(const QString& texto, int n)
{
    QString digitos;
    for (QChar c : texto)
        if (IsDigit(QString(c)))
            digitos += c;
    return Right(STRZERO(digitos, n), n);
}

// The number's decimal text, padded to n and cut to its last n characters: 7 with n = 2 is "07",
// 123 with n = 2 is "23".
QString IntZero1(qint64 valor, int n)
{
    return Right(STRZERO(QString::number(valor), n), n);
}

namespace {

// The digits in groups of the given sizes, each but the last followed by its separator; one
// allocation, as it runs for every record that carries a document.
QString mascarar(QStringView digitos, std::initializer_list<int> tamanhos, std::u16string_view separadores)
{
    QString r;
    r.reserve(digitos.size() + qsizetype(separadores.size()));
    qsizetype pos = 0;
    std::size_t k = 0;
    for (int tamanho : tamanhos) {
        r.append(digitos.mid(pos, tamanho));
        pos += tamanho;
        // There is one separator fewer than there are groups, so the last group gets none.
        if (k < separadores.size())
            r.append(QChar(separadores[k++]));
    }
    return r;
}

} // namespace

QString MascaraCnpjCpfCei(const QString& texto)
{
    const QString d = AllTrim(OnlyDigit(texto));
    // The digit count picks the mask: 14 digits, 12345678000190, become 12.345.678/0001-90; 12
    // become 12.345.67890-12; 11, 12345678901, become 123.456.789-01; any other count comes back
    // as bare digits.
    switch (d.size()) {
    case 14:
        return mascarar(d, {2, 3, 3, 4, 2}, u"../-");
    case 12:
        return mascarar(d, {2, 3, 5, 2}, u"..-");
    case 11:
        return mascarar(d, {3, 3, 3, 2}, u"..-");
    default:
        return d;
    }
}

QString MascaraCampos(const QString& valor, const QString& tipo)
{
    const QString& v = valor;
    // Ten phone digits not starting with 0, 1133334444, become (11)3333-4444; eleven not starting
    // with 0 put five digits after the area code; eleven starting with 0 take a three-digit code,
    // (011)3333-4444; any other non-empty count is padded to ten, so 12345 becomes (00)0001-2345.
    if (tipo == u"FONE") {
        const QString d = OnlyDigit(v);
        if (d.size() == 10 && d[0] != u'0')
            return u'(' + d.mid(0, 2) + u')' + d.mid(2, 4) + u'-' + d.mid(6, 4);
        if (d.size() == 11 && d[0] != u'0')
            return u'(' + d.mid(0, 2) + u')' + d.mid(2, 5) + u'-' + d.mid(7, 4);
        if (d.size() == 11)
            return u'(' + d.mid(0, 3) + u')' + d.mid(3, 4) + u'-' + d.mid(7, 4);
        if (d.isEmpty())
            return {};
        const QString z = STRZERO(d, 10);
        return u'(' + z.mid(0, 2) + u')' + z.mid(2, 4) + u'-' + z.mid(6, 4);
    }
    // CPF, CNPJ, IE and RG are masked only at their exact lengths and are taken as given, with no
    // non-digits stripped; any other length returns the value unchanged.
    if (tipo == u"CPF")
        return v.size() == 11 ? v.mid(0, 3) + u'.' + v.mid(3, 3) + u'.' + v.mid(6, 3) + u'-' + v.mid(9, 2)
                              : v;
    if (tipo == u"CNPJ")
        return v.size() == 14 ? v.mid(0, 2) + u'.' + v.mid(2, 3) + u'.' + v.mid(5, 3) + u'/' + v.mid(8, 4) +
                                    u'-' + v.mid(12, 2)
                              : v;
    if (tipo == u"IE")
        return v.size() == 12 ? v.mid(0, 3) + u'.' + v.mid(3, 3) + u'.' + v.mid(6, 3) + u'.' + v.mid(9, 3)
                              : v;
    if (tipo == u"RG") {
        if (v.size() == 9)
            return v.mid(0, 2) + u'.' + v.mid(2, 3) + u'.' + v.mid(5, 3) + u'-' + v.mid(8, 1);
        if (v.size() == 8)
            return v.mid(0, 2) + u'.' + v.mid(2, 3) + u'.' + v.mid(5, 3);
        return v;
    }
    // A tipo not listed above gives empty text, not the value.
    return {};
}

// k is the number of characters after the mask's comma; the value is rounded to k decimals (at
// most 18) and written with a comma, and the points are then placed by walking the mask from its
// end.
QString Formatar(const port::Decimal& valor, const QString& mascara)
{
    const qsizetype virgula = mascara.indexOf(u',');
    const int k = virgula < 0 ? 0 : int(mascara.size() - virgula - 1);

    // The number with k decimals; only digits, the sign and the decimal comma stay.
    QString texto = valor.rescaled(std::min(k, 18)).toString(u',');
    if (!texto.contains(u','))
        texto += u',';
    // The appended zeros give the cut below enough characters after the comma.
    texto += QString(11, u'0');
    texto = texto.left(texto.indexOf(u',') + 1 + k);

    // The mask's points fall where they stand counted from the right.
    qsizetype p = texto.size();
    // With mask "#.##0,00" and 1234.5 the text is "1234,50"; each non-point mask character, read
    // from the right, moves p back one place, so the point at mask index 1 goes in at p = 1,
    // giving "1.234,50". The loop stops when p reaches 0, so a shorter number gets no leading
    // points.
    for (qsizetype i = mascara.size() - 1; i >= 0 && p > 0; --i) {
        if (mascara[i] == u'.')
            texto.insert(p, u'.');
        else
            --p;
    }
    // Text shorter than the mask is padded with blanks on the left to the mask's width, so amounts
    // line up in columns.
    if (texto.size() < mascara.size())
        texto = QString(mascara.size() - texto.size(), u' ') + texto;

    const qsizetype primeiro = texto.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
    // A negative value whose digits stop right at a point leaves "-.": -234 with "#.##0,00"
    // becomes "-.234,00", rewritten here as " -234,00".
    if (primeiro >= 0 && primeiro + 1 < texto.size() && texto[primeiro] == u'-' &&
        texto[primeiro + 1] == u'.') {
        texto[primeiro] = u' ';
        texto[primeiro + 1] = u'-';
    }
    return texto;
}

port::Decimal Arredonda_decimal(const port::Decimal& valor, int casas)
{
    // casas is held to 0..18; halves round away from zero, so 2.5 with 0 places is 3 and -2.5 is
    // -3.
    return valor.rescaled(std::clamp(casas, 0, 18), port::Decimal::Rounding::HalfAwayFromZero);
}

double Arredonda_decimal(double valor, int casas)
{
    // The binary value's decimal expansion to 18 significant digits, as the program always
    // rounded: 2.675 is 2.67499999999999982 and rounds down.
    const auto decimal = port::Decimal::parse(QString::number(valor, 'g', 18));
    if (!decimal)
        return valor; // infinities and NaN have no decimal text
    return Arredonda_decimal(*decimal, casas).toDouble();
}

namespace {

// The first 16 characters of `codigo` (zeros appended when shorter), cut into groups of the
// given sizes and joined by ".".
template <std::size_t N> QString agrupado(const QString& codigo, const std::array<int, N>& grupos)
{
    const QString c = (codigo + QString(16, u'0')).left(16);
    QStringList partes;
    int pos = 0;
    for (int tamanho : grupos) {
        partes << c.mid(pos, tamanho);
        pos += tamanho;
    }
    return partes.join(u'.');
}

} // namespace

QString FormataCODRE(const QString& codigo)
{
    static constexpr std::array<int, 8> kGrupos{4, 2, 1, 1, 2, 2, 2, 2};
    // Non-digits are dropped first; "12345" is padded to 1234500000000000 and grouped as
    // 1234.50.0.0.00.00.00.00.
    return agrupado(OnlyDigit(codigo), kGrupos);
}

QString AchaCODRE(const QString& codigo)
{
    // A longer code is cut to the 16 characters the grouping reads.
    static constexpr std::array<int, 10> kGrupos{1, 1, 1, 1, 2, 1, 1, 2, 2, 2};
    QString c = codigo;
    // Points are removed but other characters are kept; the ten groups add up to 14 characters, so
    // the result holds the first 14 of the 16 read.
    c.remove(u'.');
    return agrupado(c, kGrupos);
}

// Leading blanks are skipped, and the rest must start with a digit or a sign; empty text, letters,
// or a value outside int, which toInt reports as a failure, throw ErroConversao: "abc" gives
// "'abc' is not a valid integer value".
int StrToInt(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u' ')
        ++i;
    bool ok = false;
    const QStringView resto = QStringView(texto).mid(i);
    int valor = 0;
    if (!resto.isEmpty() && (ehDigito(resto[0]) || resto[0] == u'-' || resto[0] == u'+'))
        valor = resto.toInt(&ok);
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return valor;
}

bool AnoBiSexto(int ano)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

QString PegaDia(const QString& mes, const QString& ano)
{
    // A month text that is not a number throws ErroConversao through StrToInt; a number outside
    // 1..12 gives empty text, and the year is parsed only for February: ("02", "2024") gives "29".
    switch (StrToInt(mes)) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return QStringLiteral("31");
    case 4:
    case 6:
    case 9:
    case 11:
        return QStringLiteral("30");
    case 2:
        return AnoBiSexto(StrToInt(ano)) ? QStringLiteral("29") : QStringLiteral("28");
    default:
        return {};
    }
}

QDate Retorna_ultimo_dia_mes(quint16 mes, quint16 ano)
{
    // The following month as a 16-bit value: 65535 wraps to 0 and has no date.
    const quint16 seguinte = quint16(mes + 1);
    int a = ano;
    int m = seguinte;
    // Month 12 or more rolls into January of the next year; mes 2 with ano 2024 reads 1 March
    // 2024, and the day before is 29 February.
    if (seguinte > 12) {
        a = ano + 1;
        m = 1;
    }
    const QDate primeiro(a, m, 1);
    // A year outside 1..9999 also throws; ano 9999 with mes 12 asks for January of year 10000.
    if (seguinte == 0 || a < 1 || a > 9999 || !primeiro.isValid())
        throw ErroConversao(QStringLiteral("Invalid argument to date encode"));
    // mes 0 reads 1 January of ano and so returns 31 December of the year before.
    return primeiro.addDays(-1);
}

QString DecPeri(const QString& periodo, int meses)
{
    // The period's shape decides where month and year are read: with a slash it is MM/AAAA or
    // MM/AA; without one it is AAAAMM when longer than five characters after trimming, else AAMM.
    const bool comBarra = periodo.contains(u'/');
    const bool anoLongo = periodo.trimmed().size() > 5;
    int mes = 0;
    int ano = 0;
    if (comBarra) {
        mes = StrToInt(copia(periodo, 1, 2));
        ano = StrToInt(anoLongo ? copia(periodo, 4, 4) : copia(periodo, 4, 2));
    } else if (anoLongo) {
        mes = StrToInt(copia(periodo, 5, 2));
        ano = StrToInt(copia(periodo, 1, 4));
    } else {
        mes = StrToInt(copia(periodo, 3, 2));
        ano = StrToInt(copia(periodo, 1, 2));
    }
    mes -= meses;
    // Each twelve months borrowed take one year: "03/2019" minus 5 gives month -2, then month 10
    // of 2018, returned as "10/2018".
    while (mes < 1) {
        mes += 12;
        --ano;
    }
    // A two-digit year that goes below 00 becomes 99: AAMM "0001" minus 1 is month 12 of year -1,
    // returned as "9912".
    if (ano < 0)
        ano = 99;
    const QString textoMes = IntZero1(mes, 2);
    // Years from 100 up are written with four digits and smaller ones with two; the slash decides
    // the output's order just as it did the input's.
    const QString textoAno = IntZero1(ano, ano >= 100 ? 4 : 2);
    return comBarra ? textoMes + u'/' + textoAno : textoAno + textoMes;
}

void ApagaArquivos(const QString& caminhoComMascara)
{
    // Only the last part of the path is a wildcard pattern, matched case-insensitively against the
    // plain files of its folder; subfolders are not entered.
    const QFileInfo info(caminhoComMascara);
    QDir pasta = info.dir();
    const QRegularExpression mascara(QRegularExpression::wildcardToRegularExpression(info.fileName()),
                                     QRegularExpression::CaseInsensitiveOption);
    const QStringList arquivos = pasta.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& nome : arquivos) {
        if (mascara.match(nome).hasMatch())
            pasta.remove(nome); // a file that cannot go is passed over
    }
}

bool CopiandoArquivo(const QString& origem, const QString& destino, bool apagarOrigem)
{
    // Any std::exception raised in these steps becomes false, with nothing shown.
    try {
        QFile entrada(origem);
        if (!entrada.open(QIODevice::ReadOnly))
            return false;
        // A source that cannot be opened returns false before the destination is touched; the
        // whole file is read into memory.
        const QByteArray conteudo = entrada.readAll();
        entrada.close();
        // An existing destination is first made writable by its owner, so a read-only copy can be
        // replaced.
        if (QFile::exists(destino))
            QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
        port::writeFileAtomic(destino, conteudo);
        // The source is removed through ApagaArquivos, so its file name is read as a wildcard
        // pattern in its folder.
        if (apagarOrigem && QFile::exists(origem))
            ApagaArquivos(origem);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString MtdMD5File(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw port::IoError(caminho, arquivo.errorString());
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&arquivo))
        throw port::IoError(caminho, arquivo.errorString());
    // The MD5 digest as 32 upper-case hexadecimal characters; a file that cannot be opened or read
    // throws port::IoError instead of giving text.
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

QString GetFileVersion(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("0");
    const auto versao = versaoDoExecutavel(arquivo.readAll());
    if (!versao)
        return QStringLiteral("0");
    // The version parts are joined with no separators, so parts 1, 2, 0 and 15 give "12015"; an
    // unreadable file, or one with no version, gives "0".
    QString r;
    for (quint16 parte : *versao)
        r += QString::number(parte);
    return r;
}

QString GetBuildInfo()
{
    QStringList partes = QStringLiteral(ZUNDREL_VERSION).split(u'.');
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    return partes.mid(0, 4).join(u'.');
}

bool ExecutaSQL(db::Connection& conexao, const QString& sql, const std::vector<db::Value>& parametros)
{
    try {
        // Each call runs in a transaction of its own, committed only after the statement ran;
        // parameters bind by position from 0, and any std::exception from preparing, binding,
        // running or committing gives false.
        db::Transaction transacao(conexao);
        db::Query query(transacao, sql);
        for (int i = 0; i < int(parametros.size()); ++i)
            query.bind(i, parametros[std::size_t(i)]);
        query.execute();
        transacao.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ExecSQL(db::Connection& conexao, const QString& sql, const std::vector<db::Value>& parametros)
{
    // The failure is told with the generic save message, and the caller gets no result to test.
    if (!ExecutaSQL(conexao, sql, parametros))
        port::MessageService::current().show(mensagemErroGravacao());
}

port::Message mensagemErroGravacao()
{
    return port::Message::of(QStringLiteral("Atenção"),
                             QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"),
                             port::MsgIcon::Error);
}

port::MsgButton ShowMessageEspecial(const QString& mensagem, TipoDialogo tipo, port::MsgButtons botoes,
                                    port::MsgButton padrao, int /*contextoAjuda*/,
                                    const QStringList& legendas, const QString& titulo)
{
    QString caption;
    port::MsgIcon icone = port::MsgIcon::None;
    // The type picks caption and icon; a non-empty titulo then replaces the caption, and
    // contextoAjuda is not used.
    switch (tipo) {
    case TipoDialogo::Aviso:
        caption = QStringLiteral("Atenção");
        icone = port::MsgIcon::Warning;
        break;
    case TipoDialogo::Erro:
        caption = QStringLiteral("Erro");
        icone = port::MsgIcon::Error;
        break;
    case TipoDialogo::Informacao:
        caption = QStringLiteral("Informação");
        icone = port::MsgIcon::Information;
        break;
    case TipoDialogo::Confirmacao:
        caption = QStringLiteral("Confirmação");
        icone = port::MsgIcon::Question;
        break;
    case TipoDialogo::Personalizado:
        caption = QCoreApplication::applicationName();
        icone = port::MsgIcon::None;
        break;
    }
    if (!titulo.isEmpty())
        caption = titulo;
    port::Message m = port::Message::of(caption, mensagem, icone, botoes, padrao);

    // Captions go to the buttons in the order the standard dialog creates them.
    static constexpr std::array kOrdem{
        port::MsgButton::Yes,     port::MsgButton::No,      port::MsgButton::Ok,     port::MsgButton::Cancel,
        port::MsgButton::Abort,   port::MsgButton::Retry,   port::MsgButton::Ignore, port::MsgButton::All,
        port::MsgButton::NoToAll, port::MsgButton::YesToAll};
    int proxima = 0;
    // Captions are handed out in kOrdem order to the buttons present, each cut to 20 characters;
    // only Yes and No take theirs, while another present button still uses up the caption in its
    // turn: Yes|No|Cancel with {"Salvar", "Descartar", "Voltar"} labels Yes and No, and "Voltar"
    // is not shown.
    for (port::MsgButton b : kOrdem) {
        if (!botoes.testFlag(b) || proxima >= legendas.size())
            continue;
        const QString legenda = legendas[proxima++].left(20);
        if (b == port::MsgButton::Yes)
            m.yesText = legenda;
        else if (b == port::MsgButton::No)
            m.noText = legenda;
    }
    return port::MessageService::current().show(m);
}

namespace {

QString motivoChaveInvalida(const QString& chave, const QDate& hoje,
                            const std::function<bool(const QString&)>& cnpjValido)
{
    const QString quebra = QStringLiteral("\r");
    auto entreAspas = [](const QString& t) { return u'\'' + t + u'\''; };

    // The checks run in a fixed order and the first that fails names the reason; length comes
    // first, so every later mid() reads inside the key.
    if (chave.size() != 44)
        return QStringLiteral("Chave da NF-e precisa conter 44 caracteres. ") + quebra +
               QStringLiteral("Esta Contem: ") + entreAspas(QString::number(chave.size()));

    const QString uf = chave.mid(0, 2);
    static constexpr QStringView kUfs =
        u"11,12,13,14,15,16,17,21,22,23,24,25,26,27,28,29,31,32,33,35,41,42,43,50,51,"
        u"52,53";
    // The first two characters must be found in the list of accepted codes.
    if (!kUfs.contains(uf))
        return QStringLiteral("O Código UF informado na chave de acesso é inválido.") + quebra +
               QStringLiteral("Código: ") + entreAspas(uf);

    static constexpr QStringView kMeses = u"01,02,03,04,05,06,07,08,09,10,11,12";
    const QString anoCorrente = port::PtBr::formatDate(hoje).mid(8, 2);
    // Characters 5 and 6 must be a month from the list, and characters 3 and 4, compared as text,
    // may not exceed the two-digit year taken from today's date as PtBr formats it, so a key from
    // a later year fails.
    if (!kMeses.contains(chave.mid(4, 2)) || chave.mid(2, 2) > anoCorrente)
        return QStringLiteral("A Data de Emissão informada na chave de acesso é inválida.") + quebra +
               QStringLiteral("Código: ") + entreAspas(chave.mid(2, 4));

    const QString cnpj = chave.mid(6, 14);
    // An empty cnpjValido falls back to controls::cnpjValid on characters 7 to 20.
    if (!(cnpjValido ? cnpjValido(cnpj) : controls::cnpjValid(cnpj)))
        return QStringLiteral("O CNPJ informado na chave de acesso é inválida.") + quebra +
               QStringLiteral("CNPJ: ") + entreAspas(cnpj);

    // Characters 21 and 22 must be "55".
    if (chave.mid(20, 2) != u"55")
        return QStringLiteral("O Modelo da Nota Fiscal é inválida.") + quebra + QStringLiteral("Código: ") +
               entreAspas(chave.mid(20, 2));

    // Modulus 11 over the 43 digits, weights 2 to 9 from the right; the check digit weighs 0.
    // A character that is not a digit (or the gap left by a removed blank) fails here too,
    // with the check-digit message rather than an empty box.
    const QString semBrancos = AllTrim(chave);
    const QString kDigitoInvalido = QStringLiteral("O Digito Verificador da Chave NF-e é inválido.");
    // A key holding blanks passes the length check at 44 characters but is shorter once AllTrim
    // removes them, so it fails here.
    if (semBrancos.size() != 44)
        return kDigitoInvalido;
    int soma = 0;
    for (int i = 0; i < 44; ++i) {
        if (!ehDigito(semBrancos[i]))
            return kDigitoInvalido;
        // peso runs from 2 at index 42 up to 9 at index 35 and back to 2 at index 34; a remainder
        // of 0 or 1 expects check digit 0, any other remainder r expects 11 - r, so a sum of 101
        // leaves 2 and expects 9.
        const int peso = i == 43 ? 0 : 2 + (42 - i) % 8;
        soma += semBrancos[i].digitValue() * peso;
    }
    const int resto = soma % 11;
    const int esperado = resto <= 1 ? 0 : 11 - resto;
    if (semBrancos[43].digitValue() != esperado)
        return kDigitoInvalido;
    return {};
}

} // namespace

bool ValidarChaveNFe(const QString& chave, const QDate& hoje,
                     const std::function<bool(const QString&)>& cnpjValido)
{
    QString motivo;
    try {
        // Any std::exception from the checks, including one thrown by the given CNPJ validator, is
        // told with the check-digit message.
        motivo = motivoChaveInvalida(chave, hoje, cnpjValido);
    } catch (const std::exception&) {
        motivo = QStringLiteral("O Digito Verificador da Chave NF-e é inválido.");
    }
    if (motivo.isEmpty())
        return true;
    // A refusal is shown as an error through the current MessageService and gives false; a valid
    // key shows nothing.
    port::MessageService::current().error(motivo);
    return false;
}

} // namespace core
