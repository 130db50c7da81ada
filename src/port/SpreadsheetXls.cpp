#include "port/SpreadsheetXls.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <iconv.h>

#include <QDate>
#include <QFile>
#include <QTime>

#include "port/Win1252.h"

namespace port {

namespace {

// No court sheet comes near these: a larger file, or more cells or texts, is damaged or made to
// exhaust the computer.
constexpr qint64 kMaxBytesXls = 128 * 1024 * 1024;
constexpr std::size_t kMaxCelulasXls = 8'000'000; // cells of any kind, empty formatted ones included
constexpr quint32 kMaxTextos = 2'000'000;         // texts of the workbook's shared table

constexpr quint32 kFimDaCadeia = 0xFFFFFFFE;
constexpr quint16 kMaxRegistro = 8224; // the longest record of a BIFF8 stream

// Record types of the workbook stream.
enum Registro : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kHeader = 0x0014,
    kFooter = 0x0015,
    kQuebrasVerticais = 0x001A,
    kQuebrasHorizontais = 0x001B,
    kSelection = 0x001D,
    kDatemode = 0x0022,
    kFilepass = 0x002F,
    kContinue = 0x003C,
    kCodepage = 0x0042,
    kBoundsheet = 0x0085,
    kMulrk = 0x00BD,
    kMulblank = 0x00BE,
    kRstring = 0x00D6,
    kWsbool = 0x0081,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelsst = 0x00FD,
    kDimensoesAntigas = 0x0000, // the type the dimensions had before BIFF5
    kDimensions = 0x0200,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolerr = 0x0205,
    kString = 0x0207,
    kRow = 0x0208,
    kIndex = 0x020B,
    kArray = 0x0221,
    kTable = 0x0236,
    kRk = 0x027E,
    kFormat = 0x041E,
    kShrfmla = 0x04BC,
    kBof = 0x0809,
};

// Records of a BIFF8 worksheet whose size never varies, and the sizes: a damaged size would
// swallow the records that follow it (rows and cells) or cut one short.
constexpr std::pair<quint16, quint16> kTamanhosFixos[] = {
    {0x000C, 2}, {0x000D, 2},  {0x000E, 2}, {0x000F, 2}, {0x0010, 8},  {0x0011, 2}, {0x0012, 2}, {0x0013, 2},
    {0x0019, 2}, {0x0026, 8},  {0x0027, 8}, {0x0028, 8}, {0x0029, 8},  {0x002A, 2}, {0x002B, 2}, {0x0055, 2},
    {0x005F, 2}, {0x0063, 2},  {0x0080, 8}, {0x0081, 2}, {0x0082, 2},  {0x0083, 2}, {0x0084, 2}, {0x0099, 2},
    {0x00A0, 4}, {0x00A1, 34}, {0x00DD, 2}, {0x0225, 4}, {0x023E, 18}, // a worksheet's window (only a chart
                                                                       // sheet's is shorter)
};

// The cell, row and sheet records of the formats before BIFF5, which no BIFF5 or BIFF8 writer
// writes (but for the dimensions, see kDimensoesAntigas): one bit flipped in the type of a
// cell's record gives some of them, and the cell would be lost without a word.
constexpr quint16 kTiposAntigos[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0007,
                                     0x0008, 0x0009, 0x007E, 0x0206, 0x0209, 0x0406, 0x0409};
// Every record type a worksheet may hold from 0x0200 to 0x02FF, where the cells' and rows'
// records lie; the others of the range, names and styles, are the workbook's (but a BIFF5
// worksheet may keep names of its own, and of other workbooks, ahead of its dimensions).
constexpr quint16 kTiposDaFaixa2[] = {0x0200, 0x0201, 0x0203, 0x0204, 0x0205, 0x0207, 0x0208,
                                      0x020B, 0x0221, 0x0225, 0x0236, 0x023E, 0x027E};
constexpr quint16 kNomesDoBiff5[] = {0x0218, 0x0223};
// Records of a worksheet one bit away from a cell's record, and of a shape the cell's may take:
// the lines of a pivot table (SXLI, after the table's SXVIEW) beside a MULRK, and the shared
// formulas of BIFF5 (which BIFF8 gives another type).
constexpr quint16 kSxview = 0x00B0;
constexpr quint16 kSxli = 0x00B5;
constexpr quint16 kShrfmlaDoBiff5 = 0x00BC;

quint16 u16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

// ---------------------------------------------------------------------------------------
// The compound file that holds the workbook stream: sectors chained by a table of sectors.

class Composto {
public:
    Composto(const QString& path, QByteArray bytes) : m_path(path), m_bytes(std::move(bytes))
    {
        if (m_bytes.size() < 512 || !m_bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            throw spreadsheetUnreadable(
                path, QStringLiteral("o arquivo não é uma pasta de trabalho do Excel válida"));
        const quint16 deslocamento = u16(m_bytes, 30);
        if ((deslocamento != 9 && deslocamento != 12) || u16(m_bytes, 32) != 6)
            danificado(QStringLiteral("o tamanho dos setores não é válido"));
        m_setor = qsizetype(1) << deslocamento;
        m_setores = quint32((m_bytes.size() - 1) / m_setor); // the header takes the first
        lerTabela();
    }

    // The stream named "Workbook" (or "Book", as Excel 5 named it).
    QByteArray livro() const
    {
        const QByteArray diretorio = cadeia(u32(m_bytes, 48), m_tabela, -1);
        if (diretorio.size() < 128 || diretorio.size() % 128 != 0)
            danificado(QStringLiteral("o diretório não confere"));
        std::optional<qsizetype> achado;
        for (const char* procurado : {"Workbook", "Book"}) {
            for (qsizetype e = 0; e + 128 <= diretorio.size() && !achado; e += 128) {
                const int letras = std::min<int>(u16(diretorio, e + 64), 64) / 2 - 1;
                if (quint8(diretorio[e + 66]) == 2 && letras > 0 &&
                    QString::fromUtf16(reinterpret_cast<const char16_t*>(diretorio.constData() + e), letras)
                            .compare(QLatin1String(procurado), Qt::CaseInsensitive) == 0)
                    achado = e;
            }
        }
        if (!achado)
            throw spreadsheetUnreadable(
                m_path, QStringLiteral("o arquivo não é uma pasta de trabalho do Excel válida"));
        const quint32 inicio = u32(diretorio, *achado + 116);
        const quint32 tamanho = u32(diretorio, *achado + 120);
        if (tamanho >= u32(m_bytes, 56)) // a large stream: in sectors of its own
            return cadeia(inicio, m_tabela, tamanho);
        // A small one: in the 64-byte sectors of the root's stream.
        const QByteArray miniFluxo = cadeia(u32(diretorio, 116), m_tabela, u32(diretorio, 120));
        const QByteArray miniTabela = cadeia(u32(m_bytes, 60), m_tabela, -1);
        std::vector<quint32> mini;
        for (qsizetype i = 0; i + 4 <= miniTabela.size(); i += 4)
            mini.push_back(u32(miniTabela, i));
        return cadeia(inicio, mini, tamanho, &miniFluxo);
    }

private:
    [[noreturn]] void danificado(const QString& motivo) const
    {
        throw spreadsheetUnreadable(
            m_path, QStringLiteral("a estrutura do arquivo está danificada (%1)").arg(motivo));
    }

    // The table of sectors, from the sectors the header and its continuation list.
    void lerTabela()
    {
        const quint32 setoresDaTabela = u32(m_bytes, 44);
        if (setoresDaTabela > m_setores)
            danificado(QStringLiteral("a tabela de setores é maior do que o arquivo"));
        std::vector<quint32> lista;
        for (qsizetype i = 76; i < 512 && lista.size() < setoresDaTabela; i += 4)
            lista.push_back(u32(m_bytes, i));
        quint32 continuacao = u32(m_bytes, 68);
        for (quint32 passos = 0; lista.size() < setoresDaTabela; ++passos) {
            if (continuacao >= m_setores || passos > m_setores)
                danificado(QStringLiteral("a lista da tabela de setores sai do arquivo"));
            const QByteArray setor = setorInteiro(continuacao);
            for (qsizetype i = 0; i + 4 < m_setor && lista.size() < setoresDaTabela; i += 4)
                lista.push_back(u32(setor, i));
            continuacao = u32(setor, m_setor - 4);
        }
        for (const quint32 s : lista) {
            const QByteArray setor = setorInteiro(s);
            for (qsizetype i = 0; i < m_setor; i += 4)
                m_tabela.push_back(u32(setor, i));
        }
    }

    // A whole sector of the file: the tables and the directory are never cut short.
    QByteArray setorInteiro(quint32 s) const
    {
        if (s >= m_setores || (qsizetype(s) + 2) * m_setor > m_bytes.size())
            danificado(QStringLiteral("uma tabela de setores sai do arquivo"));
        return m_bytes.mid((qsizetype(s) + 1) * m_setor, m_setor);
    }

    // The bytes of the chain from `inicio` in `tabela`: whole when `tamanho` is negative, else
    // its first `tamanho` bytes, which the chain must hold. Sectors of 64 bytes in `mini` when
    // given. Only the file's last sector may be cut short, and only at the end of the chain.
    QByteArray cadeia(quint32 inicio, const std::vector<quint32>& tabela, qint64 tamanho,
                      const QByteArray* mini = nullptr) const
    {
        const qsizetype setor = mini ? 64 : m_setor;
        const qsizetype setores = mini ? mini->size() / 64 : m_setores;
        QByteArray dados;
        bool curto = false;
        std::vector<bool> visitados(std::size_t(setores), false);
        for (quint32 s = inicio; s != kFimDaCadeia && (tamanho < 0 || dados.size() < tamanho);
             s = tabela[s]) {
            if (curto || s >= tabela.size() || s >= setores || visitados[s])
                danificado(QStringLiteral("uma cadeia de setores sai do arquivo ou se repete"));
            visitados[s] = true;
            dados +=
                mini ? mini->mid(qsizetype(s) * 64, 64) : m_bytes.mid((qsizetype(s) + 1) * m_setor, m_setor);
            curto = dados.size() % setor != 0;
        }
        if (dados.size() < tamanho)
            danificado(QStringLiteral("o fluxo da pasta de trabalho é menor do que o tamanho declarado"));
        if (tamanho >= 0)
            dados.truncate(qsizetype(tamanho));
        return dados;
    }

    QString m_path;
    QByteArray m_bytes;
    qsizetype m_setor = 512;
    quint32 m_setores = 0;
    std::vector<quint32> m_tabela;
};

// ---------------------------------------------------------------------------------------
// The records of the workbook stream.

class Fluxo {
public:
    Fluxo(const QString& path, QByteArray bytes) : m_path(path), m_bytes(std::move(bytes)) {}

    struct Lido {
        quint16 tipo;
        qsizetype dados; // where its data starts
        quint16 tamanho;
    };

    // The record at `posicao`, which must lie whole within the stream.
    Lido em(qsizetype posicao) const
    {
        if (posicao < 0 || posicao + 4 > m_bytes.size())
            danificado(QStringLiteral("um registro começa depois do fim do fluxo"), posicao);
        const Lido r{u16(m_bytes, posicao), posicao + 4, u16(m_bytes, posicao + 2)};
        if (r.tamanho > kMaxRegistro || r.dados + r.tamanho > m_bytes.size())
            danificado(QStringLiteral("um registro ultrapassa o fim do fluxo"), posicao);
        return r;
    }

    [[noreturn]] void danificado(const QString& motivo, qsizetype posicao) const
    {
        throw spreadsheetUnreadable(
            m_path,
            QStringLiteral("a pasta de trabalho está danificada: %1 (posição %2)").arg(motivo).arg(posicao));
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    QString m_path;
    QByteArray m_bytes;
};

// ---------------------------------------------------------------------------------------
// Texts and numbers.

struct FecharIconv {
    void operator()(void* conversor) const { iconv_close(static_cast<iconv_t>(conversor)); }
};

// The code page of a BIFF5 workbook's texts (BIFF8 keeps them in Unicode): Windows-1252 through
// the program's own table, any other through the system's iconv.
class PaginaDeCodigo {
public:
    PaginaDeCodigo(quint16 numero, const QString& path) : m_path(path)
    {
        // 367 is ASCII and 32769 Windows-1252 as Excel 5 names it.
        if (numero == 1252 || numero == 367 || numero == 32769)
            return;
        const QByteArray nome =
            numero == 10000 || numero == 32768 ? QByteArray("MACINTOSH") : "CP" + QByteArray::number(numero);
        const iconv_t conversor = iconv_open("UTF-16LE", nome.constData());
        if (conversor == reinterpret_cast<iconv_t>(-1))
            throw spreadsheetUnreadable(
                path, QStringLiteral("os textos da pasta de trabalho estão na página de código %1, que este "
                                     "programa não lê")
                          .arg(numero));
        m_iconv.reset(conversor);
    }

    QString texto(const QByteArray& bytes) const
    {
        if (!m_iconv)
            return fromWin1252(bytes);
        QByteArray saida(bytes.size() * 4 + 4, Qt::Uninitialized);
        char* entrada = const_cast<char*>(bytes.constData());
        std::size_t restante = std::size_t(bytes.size());
        char* fim = saida.data();
        std::size_t livre = std::size_t(saida.size());
        if (iconv(m_iconv.get(), &entrada, &restante, &fim, &livre) == std::size_t(-1) ||
            iconv(m_iconv.get(), nullptr, nullptr, &fim, &livre) == std::size_t(-1))
            throw spreadsheetUnreadable(m_path,
                                        QStringLiteral("um texto da planilha não pôde ser lido na página "
                                                       "de código da pasta de trabalho; o arquivo está "
                                                       "danificado"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(saida.constData()),
                                  (fim - saida.constData()) / 2);
    }

private:
    QString m_path;
    std::unique_ptr<void, FecharIconv> m_iconv;
};

// A record's data and that of the CONTINUE records after it, read as one run of bytes: a text
// that does not fit its record runs on into the next. Anything that runs past the last one is
// damage, told with `motivo`.
class Trechos {
public:
    Trechos(const Fluxo& fluxo, std::vector<Fluxo::Lido> partes, qsizetype salto, QString motivo)
        : m_fluxo(fluxo), m_partes(std::move(partes)), m_pos(m_partes[0].dados + salto),
          m_motivo(std::move(motivo))
    {
        if (m_pos > fim())
            falha();
    }

    quint32 numero(int bytes)
    {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i) {
            adiante();
            if (m_pos >= fim())
                falha();
            v |= quint32(quint8(m_fluxo.bytes()[m_pos++])) << (8 * i);
        }
        return v;
    }

    void pular(qsizetype bytes)
    {
        while (bytes > 0) {
            adiante();
            const qsizetype aqui = std::min(bytes, fim() - m_pos);
            if (aqui <= 0)
                falha();
            m_pos += aqui;
            bytes -= aqui;
        }
    }

    // `n` letters of a text. In BIFF8 (`opcoes` given) they take one byte (Latin-1) or two
    // (UTF-16), as the text's option byte says, and a record that ends among them is followed by
    // one that starts with the option byte again; in BIFF5 they are bytes of `pagina` that run on.
    QString letras(quint32 n, std::optional<quint8> opcoes, const PaginaDeCodigo* pagina)
    {
        const QByteArray& b = m_fluxo.bytes();
        if (!opcoes) {
            QByteArray bytes;
            while (n > 0) {
                adiante();
                const qsizetype aqui = std::min<qsizetype>(n, fim() - m_pos);
                if (aqui <= 0)
                    falha();
                bytes.append(b.constData() + m_pos, aqui);
                m_pos += aqui;
                n -= quint32(aqui);
            }
            return pagina->texto(bytes);
        }
        QString texto;
        qsizetype largura = (*opcoes & 0x01) ? 2 : 1;
        while (n > 0) {
            const qsizetype cabem = (fim() - m_pos) / largura;
            if (cabem <= 0) {
                if (m_pos != fim() || m_parte + 1 >= m_partes.size())
                    falha();
                m_pos = m_partes[++m_parte].dados;
                largura = (numero(1) & 0x01) ? 2 : 1;
                continue;
            }
            const qsizetype aqui = std::min<qsizetype>(cabem, n);
            for (qsizetype i = 0; i < aqui; ++i, m_pos += largura)
                texto += QChar(largura == 2 ? u16(b, m_pos) : quint16(quint8(b[m_pos])));
            n -= quint32(aqui);
        }
        return texto;
    }

    // Whether every byte was read.
    bool noFim() const { return m_parte + 1 == m_partes.size() && m_pos == fim(); }

    [[noreturn]] void falha() const { m_fluxo.danificado(m_motivo, m_partes[0].dados - 4); }

private:
    qsizetype fim() const { return m_partes[m_parte].dados + m_partes[m_parte].tamanho; }

    void adiante()
    {
        if (m_pos == fim() && m_parte + 1 < m_partes.size())
            m_pos = m_partes[++m_parte].dados;
    }

    const Fluxo& m_fluxo;
    std::vector<Fluxo::Lido> m_partes;
    std::size_t m_parte = 0;
    qsizetype m_pos;
    QString m_motivo;
};

// What a number format shows: a time of day, or an elapsed time counted in whole hours,
// minutes or seconds ("[h]:mm:ss", "[mm]:ss", "[ss]").
enum class Formato { Numero, Data, DataHora, Hora, Horas, Minutos, Segundos };

// The formats Excel does not write out: dates from 14 to 17, times of day from 18 to 21, 45 and
// 47, date and time 22, elapsed hours 46 ("[h]:mm:ss").
Formato formatoEmbutido(quint16 indice)
{
    if (indice >= 14 && indice <= 17)
        return Formato::Data;
    if (indice == 46)
        return Formato::Horas;
    if ((indice >= 18 && indice <= 21) || indice == 45 || indice == 47)
        return Formato::Hora;
    return indice == 22 ? Formato::DataHora : Formato::Numero;
}

// What a format code shows. Only its first section (of positive numbers) counts; texts in
// quotes, escaped characters, fills, paddings and tags in brackets (colours, currencies,
// locales) show nothing of a date, but elapsed time ("[h]", "[mm]") does: the first such unit
// counts the time, unless the code shows a date too. An "m" is a month unless hours or seconds
// stand beside it.
Formato formatoDoCodigo(QStringView codigo)
{
    bool data = false;
    bool hora = false;
    bool eme = false;
    std::optional<Formato> decorrido;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const char16_t c = QChar(codigo[i]).toLower().unicode();
        if (c == u';')
            break;
        if (c == u'"' || c == u'[') {
            const qsizetype fecha = codigo.indexOf(c == u'"' ? u'"' : u']', i + 1);
            const QString dentro =
                codigo.mid(i + 1, (fecha < 0 ? codigo.size() : fecha) - i - 1).toString().toLower();
            if (c == u'[' && !dentro.isEmpty() && QStringView(u"hms").contains(dentro[0]) &&
                dentro.count(dentro[0]) == dentro.size()) {
                hora = true;
                if (!decorrido)
                    decorrido = dentro[0] == u'h'   ? Formato::Horas
                                : dentro[0] == u'm' ? Formato::Minutos
                                                    : Formato::Segundos;
            }
            i = fecha < 0 ? codigo.size() : fecha;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (codigo.mid(i).startsWith(u"general", Qt::CaseInsensitive)) {
            i += 6;
        } else if (c == u'y' || c == u'd') {
            data = true;
        } else if (c == u'h' || c == u's') {
            hora = true;
        } else if (c == u'm') {
            eme = true;
        }
    }
    data = data || (eme && !hora);
    if (data)
        return hora ? Formato::DataHora : Formato::Data;
    return decorrido ? *decorrido : hora ? Formato::Hora : Formato::Numero;
}

// An elapsed time of `valor` days: the whole count of `unidade` seconds, then the smaller units
// down to the second, each of two digits at least ("36:00:00" in hours, "2160:00" in minutes),
// rounded to the second as the times of day are; a negative one with its sign.
std::optional<QString> textoDecorrido(double valor, qint64 unidade)
{
    if (!std::isfinite(valor) || std::abs(valor) > 3e6)
        return std::nullopt;
    const qint64 segundos = std::llround(std::abs(valor) * 86400.0);
    QString texto = valor < 0 && segundos > 0 ? QStringLiteral("-") : QString();
    texto += QString::number(segundos / unidade).rightJustified(2, u'0');
    for (qint64 u = unidade; u > 1; u /= 60)
        texto += u':' + QString::number(segundos % u / (u / 60)).rightJustified(2, u'0');
    return texto;
}

// A date, a time of day or an elapsed time as a text field of the Brazilian program shows it
// ("31/12/2019", "31/12/2019 08:30:00", "08:30:00", "36:00:00"); none for a number that is no
// day of the calendar, or too large for an elapsed time.
std::optional<QString> textoDeData(double valor, Formato formato, bool data1904)
{
    switch (formato) {
    case Formato::Horas:
        return textoDecorrido(valor, 3600);
    case Formato::Minutos:
        return textoDecorrido(valor, 60);
    case Formato::Segundos:
        return textoDecorrido(valor, 1);
    default:
        break;
    }
    if (!std::isfinite(valor) || valor < 0 || valor > 3e6)
        return std::nullopt;
    const qint64 segundos = std::llround(valor * 86400.0);
    const qint64 dias = segundos / 86400;
    // Excel counts a 29 February 1900 that never was: from 1 March 1900 its days run one ahead
    // of the calendar's.
    const QDate dia =
        data1904 ? QDate(1904, 1, 1).addDays(dias) : QDate(1899, 12, dias < 61 ? 31 : 30).addDays(dias);
    if (!dia.isValid() || dia.year() > 9999)
        return std::nullopt;
    const QString hora = QTime(0, 0).addSecs(int(segundos % 86400)).toString(u"hh:mm:ss");
    switch (formato) {
    case Formato::Data:
        return dia.toString(u"dd/MM/yyyy");
    case Formato::Hora:
        return hora;
    default:
        return dia.toString(u"dd/MM/yyyy") + u' ' + hora;
    }
}

// The texts of the error values a cell may hold, by their code.
std::optional<QString> textoDoErro(quint8 codigo)
{
    switch (codigo) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return std::nullopt;
    }
}

double numeroEm(const QByteArray& b, qsizetype at)
{
    return std::bit_cast<double>(quint64(u32(b, at)) | quint64(u32(b, at + 4)) << 32);
}

// A number of an RK record: a whole number of 30 bits or the high half of a double, either
// one perhaps a hundredth of its value.
double numeroRk(quint32 rk)
{
    const double v = (rk & 0x02) ? double(qint32(rk) >> 2) : std::bit_cast<double>(quint64(rk & ~3u) << 32);
    return (rk & 0x01) ? v / 100 : v;
}

// A sheet of the workbook's list: where its BOF stands, and its kind as the list gives it.
struct FolhaDaLista {
    qsizetype inicio;
    quint8 tipo; // 0 a worksheet (or a dialog sheet), 1 a macro sheet, 2 a chart, 6 a module
};

// The type a sheet's BOF gives for each kind of the list; none for a kind the format lacks.
std::optional<quint16> tipoDoBof(quint8 tipoDaLista)
{
    switch (tipoDaLista) {
    case 0:
        return 0x0010;
    case 1:
        return 0x0040;
    case 2:
        return 0x0020;
    case 6:
        return 0x0006;
    default:
        return std::nullopt;
    }
}

// What the workbook's own records tell of its sheets and cells.
struct Livro {
    bool biff8 = true;
    std::optional<PaginaDeCodigo> pagina; // of a BIFF5 workbook's texts
    bool data1904 = false;
    std::vector<QString> textos;         // the shared texts of a BIFF8 workbook
    std::vector<quint16> formatoDoXf;    // the number format of each cell format
    std::map<quint16, Formato> formatos; // the number formats the workbook writes out
    std::vector<FolhaDaLista> planilhas; // the sheets of the list, in its order

    // A number cell's text, by its cell format: a date or a time where its format shows one.
    QString numero(double valor, quint16 xf) const
    {
        Formato formato = Formato::Numero;
        if (xf < formatoDoXf.size()) {
            const auto definido = formatos.find(formatoDoXf[xf]);
            formato = definido != formatos.end() ? definido->second : formatoEmbutido(formatoDoXf[xf]);
        }
        if (formato != Formato::Numero)
            if (const std::optional<QString> data = textoDeData(valor, formato, data1904))
                return *data;
        return spreadsheetNumberText(valor);
    }
};

// A text of the workbook: its length (of `bytesDoTamanho` bytes); in BIFF8 its option byte and,
// as that says, the counts of its format runs and of its phonetic data; its letters; then the
// runs and the data, skipped.
QString lerTexto(Trechos& t, const Livro& livro, int bytesDoTamanho)
{
    const quint32 letras = t.numero(bytesDoTamanho);
    if (!livro.biff8)
        return t.letras(letras, std::nullopt, &*livro.pagina);
    const auto opcoes = quint8(t.numero(1));
    const quint32 trechos = (opcoes & 0x08) ? t.numero(2) : 0;
    const quint32 extra = (opcoes & 0x04) ? t.numero(4) : 0;
    QString texto = t.letras(letras, opcoes, nullptr);
    t.pular(qsizetype(trechos) * 4 + qsizetype(extra));
    return texto;
}

// The shared texts, which fill their records (and continuations) exactly: a text whose length
// was damaged runs past them or leaves bytes over.
std::vector<QString> textosDaTabela(const Fluxo& fluxo, std::vector<Fluxo::Lido> partes, const Livro& livro,
                                    const QString& path)
{
    Trechos t(fluxo, std::move(partes), 4, QStringLiteral("a tabela de textos não confere"));
    const quint32 quantos = t.numero(4);
    if (quantos > kMaxTextos)
        throw spreadsheetUnreadable(path,
                                    QStringLiteral("a pasta de trabalho tem mais de %1 textos, mais do que "
                                                   "qualquer planilha do Tribunal; o arquivo está danificado")
                                        .arg(kMaxTextos));
    std::vector<QString> textos;
    for (quint32 i = 0; i < quantos; ++i)
        textos.push_back(lerTexto(t, livro, 2));
    if (!t.noFim())
        t.falha();
    return textos;
}

// The workbook's own records, from its BOF to its EOF.
Livro lerLivro(const Fluxo& fluxo, const QString& path)
{
    Fluxo::Lido r = fluxo.em(0);
    const QByteArray& b = fluxo.bytes();
    if (r.tipo != kBof || r.tamanho < 8 || (u16(b, 4) != 0x0600 && u16(b, 4) != 0x0500) ||
        u16(b, 6) != 0x0005)
        throw spreadsheetUnreadable(path,
                                    QStringLiteral("o arquivo não é uma pasta de trabalho do Excel válida"));
    Livro livro;
    livro.biff8 = u16(b, 4) == 0x0600;
    quint16 pagina = 1252;
    std::vector<Fluxo::Lido> tabela;
    std::vector<Fluxo::Lido> formatos;
    for (qsizetype pos = r.dados + r.tamanho; r.tipo != kEof; pos = r.dados + r.tamanho) {
        const quint16 anterior = r.tipo;
        r = fluxo.em(pos);
        const auto exigir = [&](bool certo) {
            if (!certo)
                fluxo.danificado(
                    QStringLiteral("um registro da pasta de trabalho tem um tamanho que não confere"), pos);
        };
        switch (r.tipo) {
        case kFilepass:
            throw spreadsheetUnreadable(path, QStringLiteral("a pasta de trabalho está protegida por senha"));
        case kBoundsheet:
            if (r.tamanho < 8)
                fluxo.danificado(QStringLiteral("a lista das planilhas não confere"), pos);
            livro.planilhas.push_back({qsizetype(u32(b, r.dados)), quint8(b[r.dados + 5])});
            break;
        case kCodepage:
            exigir(r.tamanho == 2);
            pagina = u16(b, r.dados);
            break;
        case kDatemode:
            exigir(r.tamanho == 2);
            livro.data1904 = u16(b, r.dados) == 1;
            break;
        case kXf:
            exigir(r.tamanho >= 4);
            livro.formatoDoXf.push_back(u16(b, r.dados + 2));
            break;
        case kFormat:
            formatos.push_back(r);
            break;
        case kSst:
            if (!tabela.empty())
                fluxo.danificado(QStringLiteral("a tabela de textos aparece duas vezes"), pos);
            tabela.push_back(r);
            break;
        case kContinue:
            if (!tabela.empty() && (anterior == kSst || anterior == kContinue) &&
                tabela.back().dados + tabela.back().tamanho == pos)
                tabela.push_back(r);
            break;
        default:
            break;
        }
    }
    if (livro.planilhas.empty())
        throw spreadsheetUnreadable(path, QStringLiteral("a pasta de trabalho não tem planilhas"));
    // The sheets follow the workbook's records in the list's order: a first sheet elsewhere is
    // one whose entry in the list was lost (the next one would be read in its place).
    if (livro.planilhas.front().inicio != r.dados + r.tamanho)
        fluxo.danificado(QStringLiteral("a lista das planilhas não confere com as planilhas que seguem"),
                         r.dados + r.tamanho);
    if (!livro.biff8)
        livro.pagina.emplace(pagina, path);
    for (const Fluxo::Lido& f : formatos) {
        Trechos t(fluxo, {f}, 0, QStringLiteral("um formato de número não confere"));
        const auto indice = quint16(t.numero(2));
        livro.formatos[indice] = formatoDoCodigo(lerTexto(t, livro, livro.biff8 ? 2 : 1));
    }
    if (!tabela.empty())
        livro.textos = textosDaTabela(fluxo, std::move(tabela), livro, path);
    return livro;
}

// ---------------------------------------------------------------------------------------
// The first worksheet.

struct Planilha {
    std::optional<std::pair<quint32, quint32>> linhas;         // of the dimensions: first, one past the last
    std::pair<quint16, quint16> colunas{0, 0};                 // likewise
    std::map<quint32, std::pair<quint16, quint16>> declaradas; // row: its declared columns
    std::vector<quint32> celulas;                              // every cell, empty ones included
    qsizetype fim = 0;                                         // where the records after its EOF begin
    bool tabelaDinamica = false;                               // it holds a pivot table (SXVIEW)
    bool dialogo = false;                                      // a dialog sheet (WSBOOL's fDialog)
    std::map<quint32, qsizetype> suspeitos; // row: the place of the first record taken for a cell's there
};

quint32 chave(quint32 linha, quint32 coluna)
{
    return linha << 16 | coluna;
}

// Whether the record of type `tipo` at `d` (of `tamanho` bytes), which the reader passes over, may
// be the record of a cell holding a value whose type lost a bit: its type is one bit away from
// that record's, and its data has that record's shape, of a cell within the sheet's dimensions.
// Passed over, it loses its values; a MULRK that holds all the numbers of a row loses the whole
// row without a word (see readXls). The records of empty cells, and those of texts, whose
// neighbours include records of other shapes that a worksheet holds, are left out.
bool celulaDeTipoDanificado(quint16 tipo, const QByteArray& b, qsizetype d, quint16 tamanho,
                            const Planilha& p, const Livro& livro)
{
    if (!p.linhas || tamanho < 8)
        return false;
    // Records a worksheet holds that may take a cell's shape: those of the cells' range (the BIFF5
    // window has an RK's size), a pivot table's lines, BIFF5's shared formulas, and the later
    // records (0x08xx), which start with their own type where a cell keeps its row.
    if (std::ranges::find(kTiposDaFaixa2, tipo) != std::end(kTiposDaFaixa2) ||
        (p.tabelaDinamica && tipo == kSxli) || (!livro.biff8 && tipo == kShrfmlaDoBiff5) ||
        (tipo >> 8 == 0x08 && u16(b, d) == tipo))
        return false;
    const quint32 linha = u16(b, d);
    const quint32 coluna = u16(b, d + 2);
    if (linha < p.linhas->first || linha >= p.linhas->second || coluna < p.colunas.first ||
        coluna >= p.colunas.second)
        return false;
    const auto forma = [&](quint16 celula) {
        switch (celula) {
        case kNumber:
            return tamanho == 14;
        case kRk:
            return tamanho == 10;
        case kBoolerr:
            return tamanho == 8;
        case kLabelsst:
            return livro.biff8 && tamanho == 10 && u32(b, d + 6) < livro.textos.size();
        case kFormula:
            return tamanho >= 22 && u16(b, d + 20) <= tamanho - 22;
        case kMulrk:
            return tamanho >= 12 && (tamanho - 6) % 6 == 0 &&
                   u16(b, d + tamanho - 2) == coluna + (tamanho - 6) / 6 - 1;
        default:
            return false;
        }
    };
    return std::ranges::any_of(
        std::initializer_list<quint16>{kNumber, kRk, kBoolerr, kLabelsst, kFormula, kMulrk},
        [&](quint16 celula) { return std::popcount(quint16(tipo ^ celula)) == 1 && forma(celula); });
}

// The first worksheet's records, from its BOF at `inicio` to its EOF, each cell's value stored in
// `folha` as it is read; a chart's or an object's records within it are skipped.
Planilha lerPlanilha(const Fluxo& fluxo, qsizetype inicio, const Livro& livro, Spreadsheet& folha,
                     const QString& path)
{
    const QByteArray& b = fluxo.bytes();
    Planilha p;
    Fluxo::Lido r = fluxo.em(inicio);
    if (r.tipo != kBof)
        fluxo.danificado(QStringLiteral("a primeira planilha não começa onde a pasta de trabalho indica"),
                         inicio);
    const auto celula = [&](quint32 linha, quint32 coluna) {
        if (p.celulas.size() == kMaxCelulasXls)
            throw spreadsheetUnreadable(
                path, QStringLiteral("a planilha tem mais de %1 células, mais do que qualquer "
                                     "planilha do Tribunal; o arquivo está danificado")
                          .arg(kMaxCelulasXls));
        p.celulas.push_back(chave(linha, coluna));
    };
    const auto guardar = [&](quint32 linha, quint32 coluna, const QString& texto) {
        celula(linha, coluna);
        storeSpreadsheetCell(folha, int(linha) + 1, int(coluna) + 1, texto, path);
    };
    // The text of the record at hand, which may run on into CONTINUE records, from `salto`;
    // nothing may be left over.
    const auto texto = [&](qsizetype salto, bool trechosDeFormato) {
        std::vector<Fluxo::Lido> partes{r};
        for (qsizetype pos = r.dados + r.tamanho; pos + 4 <= b.size() && u16(b, pos) == kContinue;
             pos = partes.back().dados + partes.back().tamanho)
            partes.push_back(fluxo.em(pos));
        Trechos t(fluxo, std::move(partes), salto, QStringLiteral("um texto da planilha não confere"));
        QString lido = lerTexto(t, livro, 2);
        if (trechosDeFormato) // the formats of runs of letters, of four bytes (BIFF8) or two
            t.pular(livro.biff8 ? qsizetype(t.numero(2)) * 4 : qsizetype(t.numero(1)) * 2);
        if (!t.noFim())
            t.falha();
        return lido;
    };
    // Only a worksheet's records are known well enough to be checked one by one.
    const bool folhaDeCalculo = r.tamanho >= 4 && u16(b, r.dados + 2) == 0x0010;
    int aninhados = 0;
    // The cell of a formula whose text result comes in the STRING record after it.
    std::optional<quint32> resultadoDeTexto;
    for (qsizetype pos = r.dados + r.tamanho;; pos = r.dados + r.tamanho) {
        r = fluxo.em(pos);
        const auto exigir = [&](bool certo) {
            if (!certo)
                fluxo.danificado(QStringLiteral("um registro da planilha tem um tamanho que não confere"),
                                 pos);
        };
        // Early Perl writers of BIFF5 sheets, and their ports, gave the dimensions their old type,
        // ahead of the rows and cells; anywhere else that type is a damaged record's.
        const bool dimensoesAntigas = r.tipo == kDimensoesAntigas && !livro.biff8 && folhaDeCalculo &&
                                      aninhados == 0 && p.celulas.empty() && p.declaradas.empty();
        if (folhaDeCalculo && aninhados == 0 && !dimensoesAntigas) {
            // A worksheet's record types lie in these ranges, the old forms of its cells' records
            // left out; charts and drawings have theirs within their own BOF and EOF.
            const quint16 faixa = r.tipo >> 8;
            const quint16 numero = r.tipo & 0xFF;
            if (std::ranges::find(kTiposAntigos, r.tipo) != std::end(kTiposAntigos) ||
                !(faixa == 0x00 || (faixa == 0x01 && numero <= 0xC2) ||
                  std::ranges::find(kTiposDaFaixa2, r.tipo) != std::end(kTiposDaFaixa2) ||
                  (!livro.biff8 && !p.linhas &&
                   std::ranges::find(kNomesDoBiff5, r.tipo) != std::end(kNomesDoBiff5)) ||
                  r.tipo == kShrfmla || faixa == 0x08))
                fluxo.danificado(QStringLiteral("um registro da planilha é de um tipo desconhecido"), pos);
            // The index of the rows: a fixed part and four bytes for each block of rows.
            if (r.tipo == kIndex)
                exigir(r.tamanho >= (livro.biff8 ? 16 : 12) && r.tamanho % 4 == 0);
            if (livro.biff8) {
                for (const auto& [tipo, tamanho] : kTamanhosFixos)
                    if (r.tipo == tipo)
                        exigir(r.tamanho == tamanho);
                if (r.tipo == kEof)
                    exigir(r.tamanho == 0);
                if (r.tipo == kHeader || r.tipo == kFooter) // empty, or a text of the size it gives
                    exigir(r.tamanho == 0 ||
                           (r.tamanho >= 3 &&
                            r.tamanho == 3 + u16(b, r.dados) * ((quint8(b[r.dados + 2]) & 1) ? 2 : 1)));
                if (r.tipo == kSelection)
                    exigir(r.tamanho >= 9 && r.tamanho == 9 + 6 * u16(b, r.dados + 7));
                if (r.tipo == kQuebrasVerticais || r.tipo == kQuebrasHorizontais) // a count, six bytes each
                    exigir(r.tamanho >= 2 && r.tamanho == 2 + 6 * u16(b, r.dados));
            }
        }
        if (r.tipo == kBof) {
            ++aninhados;
            continue;
        }
        if (r.tipo == kEof) {
            if (aninhados-- == 0)
                break;
            continue;
        }
        if (aninhados > 0)
            continue;
        // A text result comes next to its formula, after the shared or array formula it may start.
        if (resultadoDeTexto && r.tipo != kString && r.tipo != kShrfmla && r.tipo != kArray &&
            r.tipo != kTable && r.tipo != kContinue)
            throw spreadsheetFormulaWithoutResult(path, int(*resultadoDeTexto >> 16) + 1,
                                                  int(*resultadoDeTexto & 0xFFFF) + 1);
        const qsizetype d = r.dados;
        const quint32 linha = r.tamanho >= 4 ? u16(b, d) : 0;
        const quint32 coluna = r.tamanho >= 4 ? u16(b, d + 2) : 0;
        switch (dimensoesAntigas ? quint16(kDimensions) : r.tipo) {
        case kDimensions: {
            if (p.linhas)
                fluxo.danificado(QStringLiteral("a planilha declara suas dimensões duas vezes"), pos);
            exigir(r.tamanho == (livro.biff8 ? 14 : 10));
            // The old record gives the last row and the last column themselves, the usual one
            // the row and the column past them.
            const quint32 alem = dimensoesAntigas ? 1 : 0;
            p.linhas = livro.biff8 ? std::pair{u32(b, d), u32(b, d + 4)}
                                   : std::pair<quint32, quint32>{u16(b, d), u16(b, d + 2) + alem};
            const quint16 primeira = u16(b, d + (livro.biff8 ? 8 : 4));
            const quint32 alemDaUltima = u16(b, d + (livro.biff8 ? 10 : 6)) + alem;
            if (p.linhas->first > p.linhas->second || p.linhas->second > 65536 || primeira > alemDaUltima ||
                alemDaUltima > 256)
                fluxo.danificado(QStringLiteral("as dimensões da planilha são inválidas"), pos);
            p.colunas = {primeira, quint16(alemDaUltima)};
            break;
        }
        case kWsbool:
            p.dialogo = r.tamanho >= 2 && (u16(b, d) & 0x0010) != 0;
            break;
        case kRow:
            exigir(r.tamanho == 16);
            if (!p.declaradas.emplace(linha, std::pair{u16(b, d + 2), u16(b, d + 4)}).second)
                throw spreadsheetUnreadable(
                    path, QStringLiteral("a linha %1 aparece duas vezes; o arquivo está danificado")
                              .arg(linha + 1));
            break;
        case kBlank:
            exigir(r.tamanho == 6);
            guardar(linha, coluna, QString());
            break;
        case kNumber:
            exigir(r.tamanho == 14);
            guardar(linha, coluna, livro.numero(numeroEm(b, d + 6), u16(b, d + 4)));
            break;
        case kRk:
            exigir(r.tamanho == 10);
            guardar(linha, coluna, livro.numero(numeroRk(u32(b, d + 6)), u16(b, d + 4)));
            break;
        case kLabelsst:
            exigir(r.tamanho == 10);
            if (u32(b, d + 6) >= livro.textos.size())
                fluxo.danificado(QStringLiteral("uma célula aponta um texto que não existe"), pos);
            guardar(linha, coluna, livro.textos[u32(b, d + 6)]);
            break;
        case kLabel:
        case kRstring:
            exigir(r.tamanho >= 8);
            guardar(linha, coluna, texto(6, r.tipo == kRstring));
            break;
        case kBoolerr: {
            exigir(r.tamanho == 8);
            const auto valor = quint8(b[d + 6]);
            const std::optional<QString> erro = textoDoErro(valor);
            if (b[d + 7] == 0 && valor <= 1)
                guardar(linha, coluna, valor ? QStringLiteral("True") : QStringLiteral("False"));
            else if (b[d + 7] == 1 && erro)
                guardar(linha, coluna, *erro);
            else
                fluxo.danificado(QStringLiteral("um valor lógico ou de erro não confere"), pos);
            break;
        }
        case kFormula: {
            exigir(r.tamanho >= 22 && u16(b, d + 20) <= r.tamanho - 22);
            // After its tokens a formula keeps the values of its constant arrays and the areas it
            // holds in memory, and nothing else: bytes there without such a token are records
            // that a damaged size swallowed.
            if (const QByteArrayView tokens(b.constData() + d + 22, u16(b, d + 20));
                r.tamanho > 22 + tokens.size())
                exigir(std::ranges::any_of(
                    tokens, [](char t) { return QByteArrayView("\x20\x40\x60\x26\x46\x66").contains(t); }));
            // A writer that does not calculate its formulas marks them to be calculated when the
            // file is opened, with a 0 in place of the result.
            if (u16(b, d + 14) & 0x0002)
                throw spreadsheetFormulaWithoutResult(path, int(linha) + 1, int(coluna) + 1);
            if (u16(b, d + 12) != 0xFFFF) {
                guardar(linha, coluna, livro.numero(numeroEm(b, d + 6), u16(b, d + 4)));
                break;
            }
            const auto valor = quint8(b[d + 8]);
            switch (quint8(b[d + 6])) {
            case 0: // a text, in the STRING record that follows
                celula(linha, coluna);
                resultadoDeTexto = chave(linha, coluna);
                break;
            case 1:
                if (valor > 1)
                    fluxo.danificado(QStringLiteral("o resultado de uma fórmula não confere"), pos);
                guardar(linha, coluna, valor ? QStringLiteral("True") : QStringLiteral("False"));
                break;
            case 2:
                if (const std::optional<QString> erro = textoDoErro(valor))
                    throw spreadsheetFormulaWithoutResult(path, int(linha) + 1, int(coluna) + 1, *erro);
                fluxo.danificado(QStringLiteral("o resultado de uma fórmula não confere"), pos);
            case 3: // an empty text
                guardar(linha, coluna, QString());
                break;
            default:
                fluxo.danificado(QStringLiteral("o resultado de uma fórmula não confere"), pos);
            }
            break;
        }
        case kString: {
            if (!resultadoDeTexto)
                fluxo.danificado(QStringLiteral("um texto de fórmula aparece sem a sua fórmula"), pos);
            QString resultado = texto(0, false);
            // Spreadsheet::WriteExcel writes the text result of a formula in two bytes a letter with
            // the bytes the wrong way round ("T" as U+5400): every letter then ends in a zero byte,
            // which no text of letters does.
            if (!resultado.isEmpty() &&
                std::ranges::all_of(resultado, [](QChar c) { return (c.unicode() & 0xFF) == 0; }))
                for (QChar& c : resultado)
                    c = QChar(char16_t(c.unicode() >> 8));
            storeSpreadsheetCell(folha, int(*resultadoDeTexto >> 16) + 1, int(*resultadoDeTexto & 0xFFFF) + 1,
                                 resultado, path);
            resultadoDeTexto.reset();
            break;
        }
        case kMulrk:
        case kMulblank: {
            const qsizetype largura = r.tipo == kMulrk ? 6 : 2;
            exigir(r.tamanho >= 6 + largura && (r.tamanho - 6) % largura == 0);
            const quint32 n = quint32((r.tamanho - 6) / largura);
            exigir(u16(b, d + r.tamanho - 2) == coluna + n - 1);
            for (quint32 i = 0; i < n; ++i) {
                const qsizetype em = d + 4 + qsizetype(i) * largura;
                guardar(linha, coluna + i,
                        r.tipo == kMulrk ? livro.numero(numeroRk(u32(b, em + 2)), u16(b, em)) : QString());
            }
            break;
        }
        default:
            p.tabelaDinamica = p.tabelaDinamica || r.tipo == kSxview;
            if (folhaDeCalculo && celulaDeTipoDanificado(r.tipo, b, d, r.tamanho, p, livro))
                p.suspeitos.emplace(linha, pos);
            break;
        }
    }
    if (resultadoDeTexto)
        throw spreadsheetFormulaWithoutResult(path, int(*resultadoDeTexto >> 16) + 1,
                                              int(*resultadoDeTexto & 0xFFFF) + 1);
    p.fim = r.dados + r.tamanho;
    return p;
}

[[noreturn]] void planilhaDanificada(const QString& path, const QString& motivo)
{
    throw spreadsheetUnreadable(path, motivo + QStringLiteral("; o arquivo está danificado"));
}

// The sheet's cells against what it declares: no cell twice, every one within the sheet's
// dimensions and within the columns its row declares. A writer may declare more than the
// cells take (Gnumeric gives every row the sheet's columns, and the sheet the room of its
// charts), never less.
void conferir(Planilha& p, const QString& path)
{
    if (!p.linhas)
        planilhaDanificada(path, QStringLiteral("a primeira planilha não declara suas dimensões"));
    std::sort(p.celulas.begin(), p.celulas.end());
    if (const auto repetida = std::adjacent_find(p.celulas.begin(), p.celulas.end());
        repetida != p.celulas.end())
        planilhaDanificada(
            path, QStringLiteral("a célula \"%1\" aparece duas vezes")
                      .arg(spreadsheetCellName(int(*repetida >> 16) + 1, int(*repetida & 0xFFFF) + 1)));
    for (const quint32 c : p.celulas) {
        const quint32 linha = c >> 16;
        const quint32 coluna = c & 0xFFFF;
        const auto declarada = p.declaradas.find(linha);
        if (linha < p.linhas->first || linha >= p.linhas->second || coluna < p.colunas.first ||
            coluna >= p.colunas.second)
            planilhaDanificada(
                path, QStringLiteral("a célula \"%1\" está fora das dimensões que a planilha declara")
                          .arg(spreadsheetCellName(int(linha) + 1, int(coluna) + 1)));
        // Writers other than Excel may leave a row's columns at zero.
        if (declarada != p.declaradas.end() && declarada->second.second != 0 &&
            (coluna < declarada->second.first || coluna >= declarada->second.second))
            planilhaDanificada(path,
                               QStringLiteral("a célula \"%1\" está fora das colunas que a sua linha declara")
                                   .arg(spreadsheetCellName(int(linha) + 1, int(coluna) + 1)));
    }
}

} // namespace

void readXls(const QString& path, Spreadsheet& folha)
{
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw spreadsheetUnreadable(path, QStringLiteral("o arquivo não pôde ser aberto"));
    if (arquivo.size() > kMaxBytesXls)
        throw spreadsheetUnreadable(path,
                                    QStringLiteral("o arquivo tem %1 bytes, mais do que qualquer planilha do "
                                                   "Tribunal; o arquivo está danificado")
                                        .arg(arquivo.size()));
    const Fluxo fluxo(path, Composto(path, arquivo.readAll()).livro());
    const Livro livro = lerLivro(fluxo, path);
    const QByteArray& b = fluxo.bytes();
    // The first worksheet of the list, as Excel's WorkSheets(1): the charts, macro sheets and
    // modules before it are passed over, and so are dialog sheets, worksheets marked as dialogs,
    // which hold no cell. Each sheet passed over must begin with the BOF of its kind: one bit
    // flipped in a kind would have the converter read the wrong sheet.
    std::optional<Planilha> lida;
    for (const FolhaDaLista& f : livro.planilhas) {
        const Fluxo::Lido bof = fluxo.em(f.inicio);
        const std::optional<quint16> esperado = tipoDoBof(f.tipo);
        if (!esperado || (bof.tipo == kBof && (bof.tamanho < 4 || u16(b, bof.dados + 2) != *esperado)) ||
            (f.tipo != 0 && bof.tipo != kBof))
            fluxo.danificado(QStringLiteral("a lista das planilhas não confere com as planilhas que seguem"),
                             f.inicio);
        if (f.tipo != 0)
            continue;
        Planilha p = lerPlanilha(fluxo, f.inicio, livro, folha, path);
        if (!p.dialogo) {
            lida = std::move(p);
            break;
        }
        if (!p.celulas.empty())
            planilhaDanificada(path, QStringLiteral("uma caixa de diálogo da pasta de trabalho tem células"));
    }
    if (!lida)
        throw spreadsheetWithoutWorksheet(path);
    Planilha& p = *lida;
    // The sheet's EOF is followed by another sheet of the list, or ends the stream (some writers
    // fill it up with zeros): an EOF damaged into being would leave the sheet's last rows unread.
    if (std::ranges::find(livro.planilhas, p.fim, &FolhaDaLista::inicio) == livro.planilhas.end() &&
        !std::all_of(b.begin() + p.fim, b.end(), [](char c) { return c == 0; }))
        fluxo.danificado(QStringLiteral("a primeira planilha acaba antes dos seus últimos registros"), p.fim);
    conferir(p, path);
    // A cell's record that lost a bit of its type costs its values, as a flipped bit in a value
    // changes it; but a row whose only values it held would be lost whole, and the sheet read a
    // row short.
    for (const auto& [linha, pos] : p.suspeitos) {
        bool temValor = false;
        for (quint32 c = p.colunas.first; c < p.colunas.second && !temValor; ++c)
            temValor = !folha.cell(int(linha) + 1, int(c) + 1).isEmpty();
        if (!temValor)
            fluxo.danificado(QStringLiteral("um registro de célula da linha %1 tem o tipo danificado, e a "
                                            "linha ficaria vazia")
                                 .arg(linha + 1),
                             pos);
    }
}

} // namespace port
