#include "port/SpreadsheetXls.h"

#include <algorithm>
#include <map>
#include <optional>

#include <QFile>

namespace port {

namespace {

// No court sheet comes near these: a larger file, or more cells, is damaged or made to
// exhaust the computer.
constexpr qint64 kMaxBytesXls = 128 * 1024 * 1024;
constexpr std::size_t kMaxCelulasXls = 8'000'000; // cells of any kind, empty formatted ones included

constexpr quint32 kFimDaCadeia = 0xFFFFFFFE;
constexpr quint16 kMaxRegistro = 8224; // the longest record of a BIFF8 stream

// Record types of the workbook stream.
enum Registro : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kHeader = 0x0014,
    kFooter = 0x0015,
    kSelection = 0x001D,
    kFilepass = 0x002F,
    kContinue = 0x003C,
    kBoundsheet = 0x0085,
    kMulrk = 0x00BD,
    kMulblank = 0x00BE,
    kRstring = 0x00D6,
    kSst = 0x00FC,
    kLabelsst = 0x00FD,
    kDimensions = 0x0200,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolerr = 0x0205,
    kRow = 0x0208,
    kRk = 0x027E,
    kShrfmla = 0x04BC,
    kBof = 0x0809,
};

// Records of a BIFF8 worksheet whose size never varies, and the sizes: a damaged size would
// swallow the records that follow it (rows and cells) or cut one short.
constexpr std::pair<quint16, quint16> kTamanhosFixos[] = {
    {0x000C, 2}, {0x000D, 2}, {0x000E, 2}, {0x000F, 2}, {0x0010, 8},  {0x0011, 2}, {0x0012, 2},
    {0x0013, 2}, {0x0019, 2}, {0x0026, 8}, {0x0027, 8}, {0x0028, 8},  {0x0029, 8}, {0x002A, 2},
    {0x002B, 2}, {0x0055, 2}, {0x005F, 2}, {0x0063, 2}, {0x0080, 8},  {0x0081, 2}, {0x0082, 2},
    {0x0083, 2}, {0x0084, 2}, {0x0099, 2}, {0x00A0, 4}, {0x00A1, 34}, {0x00DD, 2}, {0x0225, 4},
};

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

// How many texts the shared table holds, when its texts fill its records (and continuations)
// exactly: a text whose length was damaged runs past them or leaves bytes over.
quint32 textosDaTabela(const Fluxo& fluxo, const std::vector<Fluxo::Lido>& partes)
{
    const QByteArray& b = fluxo.bytes();
    std::size_t parte = 0;
    qsizetype pos = partes[0].dados;
    const auto fim = [&] { return partes[parte].dados + partes[parte].tamanho; };
    const auto adiante = [&] {
        if (pos == fim() && parte + 1 < partes.size())
            pos = partes[++parte].dados;
    };
    const auto falha = [&] {
        fluxo.danificado(QStringLiteral("a tabela de textos não confere"), partes[0].dados);
    };
    // Bytes that may run on from one record into the next.
    const auto pular = [&](qsizetype n) {
        while (n > 0) {
            adiante();
            const qsizetype aqui = std::min(n, fim() - pos);
            if (aqui <= 0)
                falha();
            pos += aqui;
            n -= aqui;
        }
    };
    const auto ler = [&](int n) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i) {
            adiante();
            if (pos >= fim())
                falha();
            v |= quint32(quint8(b[pos++])) << (8 * i);
        }
        return v;
    };
    if (partes[0].tamanho < 8)
        falha();
    pos += 4;
    const quint32 textos = ler(4);
    for (quint32 t = 0; t < textos; ++t) {
        quint32 letras = ler(2);
        quint32 opcoes = ler(1);
        const quint32 trechos = (opcoes & 0x08) ? ler(2) : 0;
        const quint32 extra = (opcoes & 0x04) ? ler(4) : 0;
        // The letters: where a record ends among them, the next one starts with their width again.
        while (letras > 0) {
            const qsizetype largura = (opcoes & 0x01) ? 2 : 1;
            const qsizetype cabem = (fim() - pos) / largura;
            if (cabem <= 0) {
                if (pos != fim() || parte + 1 >= partes.size())
                    falha();
                pos = partes[++parte].dados;
                opcoes = ler(1);
                continue;
            }
            const qsizetype aqui = std::min<qsizetype>(cabem, letras);
            pos += aqui * largura;
            letras -= quint32(aqui);
        }
        pular(qsizetype(trechos) * 4 + qsizetype(extra));
    }
    if (parte + 1 != partes.size() || pos != fim())
        falha();
    return textos;
}

struct Planilha {
    std::optional<std::pair<quint32, quint32>> linhas;         // of the dimensions: first, one past the last
    std::pair<quint16, quint16> colunas{0, 0};                 // likewise
    std::map<quint32, std::pair<quint16, quint16>> declaradas; // row: its declared columns
    std::vector<quint32> celulas;                              // every cell, empty ones included
    std::vector<quint32> valores;
    std::vector<quint32> talvez;
};

quint32 chave(quint32 linha, quint32 coluna)
{
    return linha << 16 | coluna;
}

// The first worksheet's records, from its BOF at `inicio` to its EOF; a chart's or an object's
// records within it are skipped.
Planilha lerPlanilha(const Fluxo& fluxo, qsizetype inicio, bool biff8, quint32 textos, const QString& path)
{
    const QByteArray& b = fluxo.bytes();
    Planilha p;
    Fluxo::Lido r = fluxo.em(inicio);
    if (r.tipo != kBof)
        fluxo.danificado(QStringLiteral("a primeira planilha não começa onde a pasta de trabalho indica"),
                         inicio);
    const auto celula = [&](quint32 linha, quint32 coluna, bool valor, bool talvez) {
        if (p.celulas.size() == kMaxCelulasXls)
            throw spreadsheetUnreadable(
                path, QStringLiteral("a planilha tem mais de %1 células, mais do que qualquer "
                                     "planilha do Tribunal; o arquivo está danificado")
                          .arg(kMaxCelulasXls));
        p.celulas.push_back(chave(linha, coluna));
        if (talvez)
            p.talvez.push_back(chave(linha, coluna));
        else if (valor)
            p.valores.push_back(chave(linha, coluna));
    };
    // Only a worksheet's records are known well enough to be checked one by one.
    const bool folha = biff8 && r.tamanho >= 4 && u16(b, r.dados + 2) == 0x0010;
    int aninhados = 0;
    for (qsizetype pos = r.dados + r.tamanho;; pos = r.dados + r.tamanho) {
        r = fluxo.em(pos);
        const auto exigir = [&](bool certo) {
            if (!certo)
                fluxo.danificado(QStringLiteral("um registro da planilha tem um tamanho que não confere"),
                                 pos);
        };
        if (folha && aninhados == 0) {
            // A worksheet's record types lie in these ranges; charts and drawings have theirs
            // within their own BOF and EOF.
            const quint16 faixa = r.tipo >> 8;
            const quint16 numero = r.tipo & 0xFF;
            if (!(faixa == 0x00 || (faixa == 0x01 && numero <= 0xC2) || (faixa == 0x02 && numero <= 0xA0) ||
                  r.tipo == kShrfmla || faixa == 0x08))
                fluxo.danificado(QStringLiteral("um registro da planilha é de um tipo desconhecido"), pos);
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
        const qsizetype d = r.dados;
        switch (r.tipo) {
        case kDimensions:
            if (p.linhas)
                fluxo.danificado(QStringLiteral("a planilha declara suas dimensões duas vezes"), pos);
            exigir(r.tamanho == (biff8 ? 14 : 10));
            p.linhas = biff8 ? std::pair{u32(b, d), u32(b, d + 4)}
                             : std::pair<quint32, quint32>{u16(b, d), u16(b, d + 2)};
            p.colunas = {u16(b, d + (biff8 ? 8 : 4)), u16(b, d + (biff8 ? 10 : 6))};
            if (p.linhas->first > p.linhas->second || p.linhas->second > 65536 ||
                p.colunas.first > p.colunas.second || p.colunas.second > 256)
                fluxo.danificado(QStringLiteral("as dimensões da planilha são inválidas"), pos);
            break;
        case kRow:
            exigir(r.tamanho == 16);
            if (!p.declaradas.emplace(u16(b, d), std::pair{u16(b, d + 2), u16(b, d + 4)}).second)
                throw spreadsheetUnreadable(
                    path, QStringLiteral("a linha %1 aparece duas vezes; o arquivo está danificado")
                              .arg(u16(b, d) + 1));
            break;
        case kBlank:
            exigir(r.tamanho == 6);
            celula(u16(b, d), u16(b, d + 2), false, false);
            break;
        case kNumber:
        case kRk:
            exigir(r.tamanho == (r.tipo == kRk ? 10 : 14));
            celula(u16(b, d), u16(b, d + 2), true, false);
            break;
        case kLabelsst:
            exigir(r.tamanho == 10);
            if (u32(b, d + 6) >= textos)
                fluxo.danificado(QStringLiteral("uma célula aponta um texto que não existe"), pos);
            celula(u16(b, d), u16(b, d + 2), true, false);
            break;
        case kLabel:
        case kRstring:
            exigir(r.tamanho >= 8);
            celula(u16(b, d), u16(b, d + 2), true, false);
            break;
        case kBoolerr:
        case kFormula:
            exigir(r.tamanho >= (r.tipo == kBoolerr ? 8 : 20));
            celula(u16(b, d), u16(b, d + 2), true, true);
            break;
        case kMulrk:
        case kMulblank: {
            const qsizetype largura = r.tipo == kMulrk ? 6 : 2;
            exigir(r.tamanho >= 6 + largura && (r.tamanho - 6) % largura == 0);
            const quint32 primeira = u16(b, d + 2);
            const quint32 n = quint32((r.tamanho - 6) / largura);
            exigir(u16(b, d + r.tamanho - 2) == primeira + n - 1);
            for (quint32 c = primeira; c < primeira + n; ++c)
                celula(u16(b, d), c, r.tipo == kMulrk, false);
            break;
        }
        default:
            break;
        }
    }
    return p;
}

[[noreturn]] void planilhaDanificada(const QString& path, const QString& motivo)
{
    throw spreadsheetUnreadable(path, motivo + QStringLiteral("; o arquivo está danificado"));
}

// The sheet's cells against what it declares: its dimensions and each row's columns.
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
    // The rows found, from the first to one past the last: those of the cells and of the rows
    // declared (a row may be declared for its height or format alone).
    quint32 primeira = 65536;
    quint32 ultima = 0;
    for (const quint32 c : p.celulas) {
        const quint32 linha = c >> 16;
        const quint32 coluna = c & 0xFFFF;
        if (linha < p.linhas->first || linha >= p.linhas->second || coluna < p.colunas.first ||
            coluna >= p.colunas.second)
            planilhaDanificada(
                path, QStringLiteral("a célula \"%1\" está fora das dimensões que a planilha declara")
                          .arg(spreadsheetCellName(int(linha) + 1, int(coluna) + 1)));
        primeira = std::min(primeira, linha);
        ultima = std::max(ultima, linha + 1);
    }
    for (const auto& [linha, colunas] : p.declaradas) {
        primeira = std::min<quint32>(primeira, linha);
        ultima = std::max<quint32>(ultima, quint32(linha) + 1);
        // Writers other than Excel leave both at zero, or the first at zero; Excel gives both.
        if (colunas.second == 0)
            continue;
        const auto de = std::lower_bound(p.celulas.begin(), p.celulas.end(), chave(linha, 0));
        const auto ate = std::lower_bound(p.celulas.begin(), p.celulas.end(), chave(quint32(linha) + 1, 0));
        const bool confere = de != ate && (colunas.first == 0 || (*de & 0xFFFF) == colunas.first) &&
                             (*(ate - 1) & 0xFFFF) + 1 == colunas.second;
        if (!confere)
            planilhaDanificada(
                path,
                QStringLiteral("a linha %1 declara células das colunas %2 a %3 que não foram "
                               "encontradas")
                    .arg(linha + 1)
                    .arg(spreadsheetColumnName(colunas.first + 1), spreadsheetColumnName(colunas.second)));
    }
    const auto [declaradaDe, declaradaAte] = *p.linhas;
    if (declaradaAte > declaradaDe && (primeira > declaradaDe || ultima < declaradaAte))
        planilhaDanificada(path, QStringLiteral("a planilha declara %1 linhas, mas só %2 foram encontradas")
                                     .arg(declaradaAte - declaradaDe)
                                     .arg(std::max<qint64>(0, qint64(std::min(ultima, declaradaAte)) -
                                                                  qint64(std::max(primeira, declaradaDe)))));
    std::sort(p.valores.begin(), p.valores.end());
    std::sort(p.talvez.begin(), p.talvez.end());
}

} // namespace

XlsLayout readXlsLayout(const QString& path)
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

    // The workbook's own records, from its BOF to its EOF.
    Fluxo::Lido r = fluxo.em(0);
    const QByteArray& b = fluxo.bytes();
    if (r.tipo != kBof || r.tamanho < 8 || (u16(b, 4) != 0x0600 && u16(b, 4) != 0x0500) ||
        u16(b, 6) != 0x0005)
        throw spreadsheetUnreadable(path,
                                    QStringLiteral("o arquivo não é uma pasta de trabalho do Excel válida"));
    const bool biff8 = u16(b, 4) == 0x0600;
    std::optional<qsizetype> primeira;
    std::vector<Fluxo::Lido> tabela;
    for (qsizetype pos = r.dados + r.tamanho; r.tipo != kEof; pos = r.dados + r.tamanho) {
        const quint16 anterior = r.tipo;
        r = fluxo.em(pos);
        if (r.tipo == kFilepass)
            throw spreadsheetUnreadable(path, QStringLiteral("a pasta de trabalho está protegida por senha"));
        if (r.tipo == kBoundsheet && !primeira) {
            if (r.tamanho < 8)
                fluxo.danificado(QStringLiteral("a lista das planilhas não confere"), pos);
            primeira = qsizetype(u32(b, r.dados));
        }
        if (r.tipo == kSst ||
            (r.tipo == kContinue && !tabela.empty() && (anterior == kSst || anterior == kContinue) &&
             tabela.back().dados + tabela.back().tamanho == pos)) {
            if (r.tipo == kSst && !tabela.empty())
                fluxo.danificado(QStringLiteral("a tabela de textos aparece duas vezes"), pos);
            tabela.push_back(r);
        }
    }
    if (!primeira)
        throw spreadsheetUnreadable(path, QStringLiteral("a pasta de trabalho não tem planilhas"));
    const quint32 textos = tabela.empty() ? 0 : textosDaTabela(fluxo, tabela);
    Planilha p = lerPlanilha(fluxo, *primeira, biff8, textos, path);
    conferir(p, path);
    return {p.linhas->second, p.colunas.second, std::move(p.valores), std::move(p.talvez)};
}

} // namespace port
