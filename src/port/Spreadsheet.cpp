#include "port/Spreadsheet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringList>
#include <QTime>
#include <QXmlStreamReader>

#include <zip.h>

#include "port/SpreadsheetXls.h"

namespace port {

namespace {

SpreadsheetError ilegivel(const QString& path, const QString& motivo)
{
    return spreadsheetUnreadable(path, motivo);
}

// ---------------------------------------------------------------------------------------
// .xlsx: the parts of the zip that name the first worksheet, its shared texts and its cells.

// Bounds that no court or accounting sheet comes near (the court's largest sheets inflate
// to a few megabytes and hold some hundred thousand cells). A workbook past them is damaged
// or made to exhaust the computer (a "zip bomb" of a few megabytes that inflates to
// gigabytes), and is refused before it is inflated.
constexpr zip_uint64_t kMaxBytesDescompactados = 128 * 1024 * 1024; // every part read, together
constexpr std::size_t kMaxCelulas = 2'000'000;                      // cells with a value, and shared texts
constexpr zip_int64_t kMaxPartes = 100'000;
constexpr zip_uint64_t kMaxPrologo = 64 * 1024; // read of each part before its root element
// The limits of the worksheet itself: columns A to XFD, rows 1 to 1,048,576.
constexpr int kMaxColuna = 16384;
constexpr int kMaxLinha = 1048576;

struct FecharZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};

class Zip;

// One part of the zip, inflated as the XML reader asks for it, so that only a few kilobytes of
// it are ever in memory. A part that inflates past the size the zip declares for it is
// refused there; terminar() reads it to its end, where libzip checks its CRC.
class ParteZip : public QIODevice {
public:
    ParteZip(Zip& zip, const QString& nome);
    ~ParteZip() override;

    // Reads what the XML reader left unread and throws SpreadsheetError when the part is
    // damaged (bad CRC, more or fewer bytes than declared, a failed inflate).
    void terminar();
    // The error of the part, when it has one, else the XML reader's (which a damaged part
    // causes in turn, so the part's cause is the one worth telling).
    void checar(const QXmlStreamReader& xml);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    [[noreturn]] void falhar() const;

    QString m_path;
    QString m_nome;
    zip_file_t* m_arquivo = nullptr;
    zip_uint64_t m_declarado = 0;
    zip_uint64_t m_lidos = 0;
    bool m_fim = false;
    QString m_erro; // why the part is damaged; empty while it reads well
};

class Zip {
public:
    explicit Zip(const QString& path) : m_path(path)
    {
        int erro = 0;
        m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &erro));
        if (!m_zip)
            throw ilegivel(path, QStringLiteral("o arquivo não é uma pasta de trabalho do Excel válida"));
        conferirPartes();
    }

    bool tem(const QString& nome) const { return nomeGuardado(nome).has_value(); }

    const QString& path() const { return m_path; }

private:
    friend class ParteZip;

    // Opens a part whose declared size still fits what is left of the bound, before more than
    // its start is inflated. A part of any name is read for its document type first: a
    // relationship may name the worksheet "sheet1.dat", or give it no extension at all.
    zip_file_t* abrir(const QString& nome, zip_uint64_t& declarado)
    {
        const QByteArray n = nomeGuardado(nome).value_or(nome.toUtf8());
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip.get(), n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_INDEX))
            throw ilegivel(m_path, QStringLiteral("a parte \"%1\" não foi encontrada").arg(nome));
        if (!m_conferidas.contains(st.index))
            semTipoDeDocumento(st.index, QString::fromUtf8(n));
        if (st.size > m_restante)
            throw ilegivel(m_path, QStringLiteral("a parte \"%1\" ocupa %2 bytes descompactada, mais do que "
                                                  "qualquer planilha do Tribunal; o arquivo está danificado")
                                       .arg(nome)
                                       .arg(st.size));
        zip_file_t* f = zip_fopen(m_zip.get(), n.constData(), 0);
        if (!f)
            throw ilegivel(m_path, QStringLiteral("a parte \"%1\" não pôde ser aberta").arg(nome));
        m_restante -= st.size;
        declarado = st.size;
        return f;
    }

    // The name the package keeps a part under. Part names are compared without regard to ASCII
    // case. A name outside ASCII is kept percent-encoded ("%C3%A7" for "ç") while a target may
    // name it with its own characters, and some writers keep it as it is while the target
    // percent-encodes it. Names differing only in case are refused when the package is opened,
    // so the match is never ambiguous.
    std::optional<QByteArray> nomeGuardado(const QString& nome) const
    {
        const QByteArray n = nome.toUtf8();
        QByteArray codificado;
        for (const char c : n)
            codificado += static_cast<unsigned char>(c) < 0x80
                              ? QByteArray(1, c)
                              : QByteArray(1, c).toPercentEncoding().toUpper();
        for (const QByteArray& procurado : {n, QByteArray::fromPercentEncoding(n), codificado}) {
            const zip_int64_t i = zip_name_locate(m_zip.get(), procurado.constData(), ZIP_FL_NOCASE);
            if (i >= 0)
                return QByteArray(zip_get_name(m_zip.get(), zip_uint64_t(i), 0));
        }
        return std::nullopt;
    }

    // No two parts of the same name (the later one would hide the earlier, as names are
    // compared without case), and no XML part with a document type: no Excel part carries one,
    // and its entities would be read as nothing ("A&x;B" as "AB"), expanded, or fetched from
    // outside. A declaration comes before the root element, so only the start of each part is
    // read. The parts named as XML are checked here, read or not; a part of another name when it
    // is opened to be read (an image of any name may well carry a document type of its own).
    void conferirPartes()
    {
        const zip_int64_t total = zip_get_num_entries(m_zip.get(), 0);
        if (total < 0 || total > kMaxPartes)
            throw ilegivel(m_path,
                           QStringLiteral("o arquivo tem mais de %1 partes, mais do que qualquer planilha do "
                                          "Tribunal; o arquivo está danificado")
                               .arg(kMaxPartes));
        std::set<QString> nomes;
        for (zip_uint64_t i = 0; i < zip_uint64_t(total); ++i) {
            const char* bruto = zip_get_name(m_zip.get(), i, 0);
            const QString nome = QString::fromUtf8(bruto ? bruto : "");
            if (!nomes.insert(nome.toLower()).second)
                throw ilegivel(
                    m_path,
                    QStringLiteral("a parte \"%1\" aparece duas vezes; o arquivo está danificado").arg(nome));
            const QString minusculo = nome.toLower();
            if (minusculo.endsWith(u".xml") || minusculo.endsWith(u".rels") || minusculo.endsWith(u".vml"))
                semTipoDeDocumento(i, nome);
        }
    }

    void semTipoDeDocumento(zip_uint64_t indice, const QString& nome)
    {
        m_conferidas.insert(indice);
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> parte(zip_fopen_index(m_zip.get(), indice, 0),
                                                                      zip_fclose);
        if (!parte)
            throw ilegivel(m_path, QStringLiteral("a parte \"%1\" não pôde ser aberta").arg(nome));
        QXmlStreamReader xml;
        char bloco[4096];
        for (zip_uint64_t lidos = 0; lidos < kMaxPrologo;) {
            const zip_int64_t n = zip_fread(parte.get(), bloco, sizeof bloco);
            if (n <= 0)
                return; // a damaged part is told by its reader, when it is read
            lidos += zip_uint64_t(n);
            m_restante -= std::min(m_restante, zip_uint64_t(n));
            xml.addData(QByteArray(bloco, qsizetype(n)));
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                    throw ilegivel(m_path,
                                   QStringLiteral("a parte \"%1\" traz uma declaração de tipo de documento "
                                                  "(DOCTYPE) ou de entidades, que nenhuma planilha do Excel "
                                                  "usa")
                                       .arg(nome));
                if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
                    break;
            }
            if (xml.tokenType() == QXmlStreamReader::StartElement ||
                (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError))
                return;
        }
    }

    QString m_path;
    std::unique_ptr<zip_t, FecharZip> m_zip;
    zip_uint64_t m_restante = kMaxBytesDescompactados; // of the bytes inflated
    std::set<zip_uint64_t> m_conferidas;               // the parts read for their document type
};

ParteZip::ParteZip(Zip& zip, const QString& nome) : m_path(zip.path()), m_nome(nome)
{
    m_arquivo = zip.abrir(nome, m_declarado);
    open(QIODevice::ReadOnly);
}

ParteZip::~ParteZip()
{
    zip_fclose(m_arquivo);
}

qint64 ParteZip::readData(char* data, qint64 maxSize)
{
    if (!m_erro.isEmpty() || m_fim)
        return -1;
    if (maxSize <= 0)
        return 0; // libzip would answer 0, which is its end of the part
    const zip_int64_t n = zip_fread(m_arquivo, data, zip_uint64_t(maxSize));
    if (n < 0) {
        switch (const int codigo = zip_error_code_zip(zip_file_get_error(m_arquivo))) {
        case ZIP_ER_CRC:
            m_erro = QStringLiteral("a soma de verificação (CRC) não confere");
            break;
        case ZIP_ER_COMPRESSED_DATA:
            m_erro = QStringLiteral("os dados compactados estão danificados");
            break;
        default:
            m_erro = QStringLiteral("a descompactação falhou (erro %1 do libzip)").arg(codigo);
            break;
        }
        return -1;
    }
    m_lidos += zip_uint64_t(n);
    if (m_lidos > m_declarado) {
        m_erro = QStringLiteral("ela tem mais bytes do que o tamanho declarado (%1)").arg(m_declarado);
        return -1;
    }
    if (n == 0) { // the end of the part
        m_fim = true;
        if (m_lidos != m_declarado)
            m_erro = QStringLiteral("ela tem menos bytes do que o tamanho declarado (%1)").arg(m_declarado);
        return -1;
    }
    return n;
}

void ParteZip::falhar() const
{
    throw ilegivel(m_path, QStringLiteral("a parte \"%1\" está corrompida: %2").arg(m_nome, m_erro));
}

void ParteZip::terminar()
{
    char resto[16384];
    while (m_erro.isEmpty() && read(resto, sizeof resto) > 0) {
    }
    if (!m_erro.isEmpty())
        falhar();
}

void ParteZip::checar(const QXmlStreamReader& xml)
{
    terminar();
    if (xml.hasError())
        throw ilegivel(m_path,
                       QStringLiteral("a parte \"%1\" está corrompida (%2)").arg(m_nome, xml.errorString()));
}

// The part a relationship's target names: a relative target from the folder of the part that
// holds the relationship (`origem`, empty for the package itself), an absolute one from the
// package's root; "." and ".." are resolved, and ".." at the root stays there.
QString parteDoAlvo(const QString& origem, const QString& alvo)
{
    QStringList caminho;
    if (!alvo.startsWith(u'/'))
        caminho = origem.split(u'/').mid(0, origem.count(u'/'));
    for (const QString& passo : alvo.split(u'/', Qt::SkipEmptyParts)) {
        if (passo == u"..") {
            if (!caminho.isEmpty())
                caminho.removeLast();
        } else if (passo != u".") {
            caminho.append(passo);
        }
    }
    return caminho.join(u'/');
}

// A relationship: the part it names and the last word of its type ("worksheet", "chartsheet",
// "sharedStrings", "officeDocument"), which the transitional and the strict forms share.
struct Relacao {
    QString parte;
    QString tipo;
};

// The relationships of the part `origem` (the package's own when empty), by their Id: none when
// the part has no relationships part. Links to outside the package are left out.
std::map<QString, Relacao> relacoesDe(Zip& zip, const QString& origem)
{
    const qsizetype barra = origem.lastIndexOf(u'/');
    const QString nome =
        origem.left(barra + 1) + QStringLiteral("_rels/") + origem.mid(barra + 1) + QStringLiteral(".rels");
    std::map<QString, Relacao> relacoes;
    if (!zip.tem(nome))
        return relacoes;
    ParteZip parte(zip, nome);
    QXmlStreamReader xml(&parte);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.value(QLatin1String("TargetMode")) == u"External")
            continue;
        const QStringView tipo = a.value(QLatin1String("Type"));
        relacoes.emplace(a.value(QLatin1String("Id")).toString(),
                         Relacao{parteDoAlvo(origem, a.value(QLatin1String("Target")).toString()),
                                 tipo.mid(tipo.lastIndexOf(u'/') + 1).toString()});
    }
    parte.checar(xml);
    return relacoes;
}

// The refusal of a part named as the first worksheet that is none (the package's content
// types, a relationships part, the package's root): a damaged package, not an empty sheet.
SpreadsheetError naoEPlanilha(const QString& path, const QString& parte)
{
    return ilegivel(path, QStringLiteral("a parte \"%1\", indicada como a primeira planilha, não é uma "
                                         "planilha; o arquivo está danificado")
                              .arg(parte));
}

// The parts of the workbook that the reader takes, found through the relationships.
struct PartesDoLivro {
    QString planilha;      // the first worksheet ("" when its target is the package's root)
    QString textos;        // the shared texts, when the workbook has them
    bool data1904 = false; // dates counted from 1904 rather than from 1900
};

// Where each part stands. The workbook is the package's main document; its first worksheet is
// the first of its sheets that is a worksheet (Excel's WorkSheets(1)): chart, dialog and macro
// sheets are passed over. A package without relationships of its own, or whose workbook names
// no shared texts, as some hand-made files are, keeps them where every writer puts them.
PartesDoLivro partesDoLivro(Zip& zip)
{
    QString livro = QStringLiteral("xl/workbook.xml");
    for (const auto& [id, r] : relacoesDe(zip, QString())) {
        if (r.tipo == u"officeDocument") {
            livro = r.parte;
            break;
        }
    }
    PartesDoLivro partes;
    std::vector<QString> folhas; // the relationships of the sheets, in the workbook's order
    {
        ParteZip parte(zip, livro);
        QXmlStreamReader xml(&parte);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"sheet") {
                folhas.emplace_back();
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == u"id")
                        folhas.back() = a.value().toString();
            } else if (xml.name() == u"workbookPr") {
                const QStringView d = xml.attributes().value(QLatin1String("date1904"));
                partes.data1904 = d == u"1" || d == u"true";
            }
        }
        parte.checar(xml);
    }
    if (folhas.empty())
        throw ilegivel(zip.path(), QStringLiteral("a pasta de trabalho não tem planilhas"));
    const std::map<QString, Relacao> relacoes = relacoesDe(zip, livro);
    bool achada = false;
    for (const QString& id : folhas) {
        const auto r = relacoes.find(id);
        if (id.isEmpty() || r == relacoes.end())
            throw ilegivel(zip.path(), QStringLiteral("a primeira planilha não foi encontrada"));
        const QString& tipo = r->second.tipo;
        if (tipo != u"chartsheet" && tipo != u"dialogsheet" && tipo != u"xlMacrosheet" &&
            tipo != u"xlIntlMacrosheet") {
            partes.planilha = r->second.parte;
            achada = true;
            break;
        }
    }
    if (!achada)
        throw spreadsheetWithoutWorksheet(zip.path());
    if (partes.planilha.isEmpty())
        throw naoEPlanilha(zip.path(), QStringLiteral("/"));
    partes.textos = parteDoAlvo(livro, QStringLiteral("sharedStrings.xml"));
    for (const auto& [id, r] : relacoes) {
        if (r.tipo == u"sharedStrings") {
            partes.textos = r.parte;
            break;
        }
    }
    return partes;
}

// The character of the four hexadecimal digits of an escape, none when they are not such digits.
std::optional<QChar> caractereDoEscape(QStringView digitos)
{
    char16_t codigo = 0;
    for (const QChar c : digitos) {
        const char16_t d = c.unicode();
        const int valor = d >= u'0' && d <= u'9'   ? d - u'0'
                          : d >= u'a' && d <= u'f' ? d - u'a' + 10
                          : d >= u'A' && d <= u'F' ? d - u'A' + 10
                                                   : -1;
        if (valor < 0)
            return std::nullopt;
        codigo = char16_t(codigo * 16 + valor);
    }
    return QChar(codigo);
}

// A text as it stands in the file with its escaped characters decoded: Excel writes a carriage
// return (which XML would read as a bare line break) and the control characters as _xHHHH_, and
// the underscore that starts such a text of the cell's own as _x005F_ ("_x005F_x0041_" is the
// text "_x0041_").
QString semEscapes(const QString& texto)
{
    if (!texto.contains(u"_x", Qt::CaseInsensitive))
        return texto;
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QStringView resto = QStringView(texto).mid(i);
        std::optional<QChar> c;
        if (resto.size() >= 7 && resto.startsWith(u"_x", Qt::CaseInsensitive) && resto[6] == u'_')
            c = caractereDoEscape(resto.mid(2, 4));
        r += c ? *c : texto[i];
        if (c)
            i += 6;
    }
    return r;
}

// The fraction of a day of an ISO 8601 time ("08:30", "08:30:00.000Z"); 24:00, the end of a
// day, is the whole day. The time zone, which Excel's dates do not have, is left out. None for
// a text that is no such time.
std::optional<double> fracaoDoDia(QStringView hora)
{
    if (hora.endsWith(u'Z'))
        hora.chop(1);
    else if (const qsizetype zona = std::max(hora.lastIndexOf(u'+'), hora.lastIndexOf(u'-')); zona >= 0)
        hora.truncate(zona);
    // Qt reads "24:00:00" (and only with naught after it) as the start of the day.
    const QTime h = QTime::fromString(hora.toString(), Qt::ISODateWithMs);
    if (!h.isValid())
        return std::nullopt;
    return hora.startsWith(u"24") ? 1.0 : h.msecsSinceStartOfDay() / 86'400'000.0;
}

// The serial number of an ISO 8601 date, with or without its time ("2024-01-11",
// "2024-01-11T08:30:00.000Z"), or of a time alone ("08:30:00", "T08:30:00"), in the workbook's
// date system, as Excel keeps dates: the days from its day 0 and the time as their fraction; a
// time alone is its fraction of a day. None for a text that is no such date or time.
std::optional<double> serialDaData(QStringView texto, bool data1904)
{
    const qsizetype t = texto.indexOf(u'T');
    if (t == 0 || (t < 0 && texto.contains(u':')))
        return fracaoDoDia(texto.mid(t + 1));
    const QDate dia = QDate::fromString(texto.left(t).toString(), Qt::ISODate);
    if (!dia.isValid())
        return std::nullopt;
    double fracao = 0;
    if (t >= 0) {
        const std::optional<double> f = fracaoDoDia(texto.mid(t + 1));
        if (!f)
            return std::nullopt;
        fracao = *f;
    }
    if (data1904)
        return double(QDate(1904, 1, 1).daysTo(dia)) + fracao;
    // Excel's 1900 system counts a 29 February 1900 that never was (day 60): its day 1 is
    // 1 January 1900, and from 1 March 1900 (day 61) its days run one ahead of the calendar's.
    // Its day 0 is 30 December 1899, where writers put a time alone, as 31 December ("0 January
    // 1900") is too; the days before count back from it.
    qint64 dias = QDate(1899, 12, 30).daysTo(dia);
    if (dias > 0 && dias <= 60)
        --dias;
    return double(dias) + fracao;
}

// The texts of <t> under the current element (a shared text or an inline one), each with its
// escapes decoded, phonetic runs left out.
QString textoRico(QXmlStreamReader& xml)
{
    QString texto;
    const QString fim = xml.name().toString();
    int foneticos = 0;
    while (!xml.atEnd()) {
        const auto tipo = xml.readNext();
        if (tipo == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh")
                ++foneticos;
            else if (xml.name() == u"t" && foneticos == 0)
                texto += semEscapes(xml.readElementText());
        } else if (tipo == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh")
                --foneticos;
            else if (xml.name() == fim)
                break;
        }
    }
    return texto;
}

[[noreturn]] void celulasDemais(const QString& path)
{
    throw ilegivel(path, QStringLiteral("a planilha tem mais de %1 células preenchidas, mais do que qualquer "
                                        "planilha do Tribunal; o arquivo está danificado")
                             .arg(kMaxCelulas));
}

std::vector<QString> textosCompartilhados(Zip& zip, const QString& nome)
{
    std::vector<QString> textos;
    if (!zip.tem(nome))
        return textos;
    ParteZip parte(zip, nome);
    QXmlStreamReader xml(&parte);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            // A text is of use only in a cell: more texts than cells a sheet may hold is damage.
            if (textos.size() == kMaxCelulas)
                celulasDemais(zip.path());
            textos.push_back(textoRico(xml));
        }
    }
    parte.checar(xml);
    return textos;
}

// A row number within the sheet's limits: digits only, 1 to 1,048,576, read without overflow.
std::optional<int> numeroDaLinha(QStringView texto)
{
    if (texto.isEmpty() || texto.size() > 7)
        return std::nullopt;
    int linha = 0;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        linha = linha * 10 + (c.unicode() - u'0');
    }
    if (linha < 1 || linha > kMaxLinha)
        return std::nullopt;
    return linha;
}

// "B12" as row 12, column 2: one to three letters A to Z (the column, at most XFD) and the
// row number; nothing else.
bool referencia(QStringView ref, int& linha, int& coluna)
{
    coluna = 0;
    qsizetype i = 0;
    for (; i < ref.size() && i < 3; ++i) {
        const char16_t c = ref[i].unicode();
        if (c >= u'A' && c <= u'Z')
            coluna = coluna * 26 + (c - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            coluna = coluna * 26 + (c - u'a' + 1);
        else
            break;
    }
    const std::optional<int> l = numeroDaLinha(ref.mid(i));
    if (i == 0 || coluna > kMaxColuna || !l)
        return false;
    linha = *l;
    return true;
}

void lerXlsx(Spreadsheet& planilha, const QString& path)
{
    Zip zip(path);
    const PartesDoLivro partes = partesDoLivro(zip);
    const std::vector<QString> compartilhados = textosCompartilhados(zip, partes.textos);
    ParteZip parte(zip, partes.planilha);
    QXmlStreamReader xml(&parte);
    int linhaAtual = 0;
    int colunaSeguinte = 1;
    std::set<int> colunasDaLinha;
    bool raiz = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (raiz && xml.name() != u"worksheet")
            throw naoEPlanilha(path, partes.planilha);
        raiz = false;
        if (xml.name() == u"row") {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            const std::optional<int> numero =
                r.isEmpty() ? std::optional<int>(linhaAtual + 1) : numeroDaLinha(r);
            if (!numero || *numero > kMaxLinha)
                throw ilegivel(path, QStringLiteral("a linha \"%1\" está fora dos limites da planilha")
                                         .arg(r.isEmpty() ? QString::number(linhaAtual + 1) : r.toString()));
            // Rows come once each, in order: a row given twice would have its cells merged.
            if (*numero <= linhaAtual)
                throw ilegivel(
                    path, QStringLiteral("a linha %1 aparece duas vezes ou fora de ordem; o arquivo está "
                                         "danificado")
                              .arg(*numero));
            linhaAtual = *numero;
            colunaSeguinte = 1;
            colunasDaLinha.clear();
        } else if (xml.name() == u"c") {
            const QXmlStreamAttributes atributos = xml.attributes();
            int linha = linhaAtual;
            int coluna = colunaSeguinte;
            if (const QStringView ref = atributos.value(QLatin1String("r")); !ref.isEmpty()) {
                if (!referencia(ref, linha, coluna))
                    throw ilegivel(path,
                                   QStringLiteral("a célula \"%1\" tem uma referência inválida").arg(ref));
            } else if (linha == 0 || coluna > kMaxColuna) {
                throw ilegivel(path, QStringLiteral("há uma célula fora dos limites da planilha (linha %1, "
                                                    "coluna %2)")
                                         .arg(linha)
                                         .arg(coluna));
            }
            // A cell belongs to its row, once: a cell given twice would replace the first.
            if (linha != linhaAtual)
                throw ilegivel(path,
                               QStringLiteral("a célula \"%1\" está fora %2; o arquivo está danificado")
                                   .arg(spreadsheetCellName(linha, coluna),
                                        linhaAtual == 0 ? QStringLiteral("de uma linha")
                                                        : QStringLiteral("da linha %1").arg(linhaAtual)));
            if (!colunasDaLinha.insert(coluna).second)
                throw ilegivel(path,
                               QStringLiteral("a célula \"%1\" aparece duas vezes; o arquivo está danificado")
                                   .arg(spreadsheetCellName(linha, coluna)));
            colunaSeguinte = coluna + 1;
            const QString tipo = atributos.value(QLatin1String("t")).toString();
            QString valor;
            bool temValor = false;
            bool formula = false;
            while (!xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::StartElement && xml.name() == u"f") {
                    formula = true;
                } else if (t == QXmlStreamReader::StartElement && xml.name() == u"v") {
                    valor = xml.readElementText();
                    temValor = true;
                } else if (t == QXmlStreamReader::StartElement && xml.name() == u"is") {
                    valor = textoRico(xml);
                    temValor = true;
                } else if (t == QXmlStreamReader::EndElement && xml.name() == u"c") {
                    break;
                }
            }
            // A writer that does not calculate its formulas leaves their results out (or empty);
            // an empty result is a text's alone.
            if (formula && (!temValor || (valor.isEmpty() && tipo != u"str")))
                throw spreadsheetFormulaWithoutResult(path, linha, coluna);
            QString texto;
            if (temValor) {
                if (tipo == u"s") {
                    bool ok = false;
                    const int i = valor.toInt(&ok);
                    if (!ok || i < 0 || std::size_t(i) >= compartilhados.size())
                        throw ilegivel(
                            path,
                            QStringLiteral("a célula da linha %1 aponta um texto que não existe").arg(linha));
                    texto = compartilhados[std::size_t(i)];
                } else if (tipo == u"str") {
                    texto = semEscapes(valor);
                } else if (tipo == u"inlineStr" || tipo == u"e") {
                    texto = valor;
                } else if (tipo == u"d" && !valor.isEmpty()) {
                    // A date as its ISO text (SheetJS writes them so): its serial, as every other
                    // date of an .xlsx reads; an empty one, as an empty number, is an empty cell.
                    const std::optional<double> serial = serialDaData(valor.trimmed(), partes.data1904);
                    if (!serial)
                        throw ilegivel(path, QStringLiteral("a célula \"%1\" tem uma data inválida (\"%2\")")
                                                 .arg(spreadsheetCellName(linha, coluna), valor));
                    texto = spreadsheetNumberText(*serial);
                } else if (tipo == u"b") {
                    texto = valor.trimmed() == u"1" ? QStringLiteral("True") : QStringLiteral("False");
                } else {
                    bool ok = false;
                    const double numero = valor.toDouble(&ok);
                    texto = ok ? spreadsheetNumberText(numero) : valor;
                }
            }
            // A cell with a style only still belongs to the used range.
            storeSpreadsheetCell(planilha, linha, coluna, texto, path);
        }
    }
    parte.checar(xml);
}

} // namespace

SpreadsheetError::SpreadsheetError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

SpreadsheetError spreadsheetUnreadable(const QString& path, const QString& reason)
{
    return SpreadsheetError(QStringLiteral("Não foi possível ler a planilha \"%1\": %2.").arg(path, reason));
}

SpreadsheetError spreadsheetFormulaWithoutResult(const QString& path, int row, int column,
                                                 const QString& error)
{
    const QString celula = spreadsheetCellName(row, column);
    return spreadsheetUnreadable(
        path,
        error.isEmpty()
            ? QStringLiteral("a fórmula da célula \"%1\" não tem o seu resultado gravado no arquivo; abra a "
                             "planilha no Excel ou em outro programa de planilhas e salve-a novamente")
                  .arg(celula)
            : QStringLiteral("a fórmula da célula \"%1\" resulta no erro %2; corrija-a no Excel ou em outro "
                             "programa de planilhas e salve a planilha novamente")
                  .arg(celula, error));
}

SpreadsheetError spreadsheetWithoutWorksheet(const QString& path)
{
    return spreadsheetUnreadable(path,
                                 QStringLiteral("a pasta de trabalho não tem nenhuma planilha de dados, só "
                                                "gráficos, macros ou caixas de diálogo"));
}

void storeSpreadsheetCell(Spreadsheet& sheet, int row, int column, const QString& text, const QString& path)
{
    sheet.setCell(row, column, text);
    if (sheet.cellCount() > kMaxCelulas)
        celulasDemais(path);
}

QString spreadsheetColumnName(int column)
{
    QString letras;
    for (; column > 0; column = (column - 1) / 26)
        letras.prepend(QChar(u'A' + (column - 1) % 26));
    return letras;
}

QString spreadsheetCellName(int row, int column)
{
    return spreadsheetColumnName(column) + QString::number(row);
}

QString spreadsheetNumberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    QString texto = QString::number(value, 'g', 15);
    texto.replace(u'.', u',');
    return texto;
}

bool Spreadsheet::isSpreadsheetFile(const QString& path)
{
    const QString sufixo = QFileInfo(path).suffix().toLower();
    return sufixo == u"xlsx" || sufixo == u"xls";
}

Spreadsheet Spreadsheet::open(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ilegivel(path, QStringLiteral("o arquivo não foi encontrado"));
    Spreadsheet planilha;
    const QString sufixo = QFileInfo(path).suffix().toLower();
    if (sufixo == u"xlsx")
        lerXlsx(planilha, path);
    else if (sufixo == u"xls")
        readXls(path, planilha);
    else
        throw ilegivel(path, QStringLiteral("o arquivo não é uma planilha do Excel (.xlsx ou .xls)"));
    return planilha;
}

QString Spreadsheet::cell(int row, int column) const
{
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? QString() : it->second;
}

void Spreadsheet::setCell(int row, int column, const QString& text)
{
    // An empty cell only widens the used range: kept out of the map, it costs no memory.
    if (text.isEmpty())
        m_cells.erase({row, column});
    else
        m_cells[{row, column}] = text;
    m_firstRow = m_firstRow == 0 ? row : std::min(m_firstRow, row);
    m_lastRow = std::max(m_lastRow, row);
}

} // namespace port
