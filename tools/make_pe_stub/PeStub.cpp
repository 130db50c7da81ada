/*
 * Builds a minimal PE32 image in memory and parses the dotted version it carries. Escritor is a
 * zero-filled buffer of fixed size with little-endian writers at absolute offsets, so any field
 * imagemPe leaves unwritten stays zero. With a version, imagemPe adds one ".rsrc" section whose
 * three one-entry resource directories lead to a VS_VERSIONINFO holding only its fixed file info;
 * lerVersao gives that version from text.
 */
#include "PeStub.h"

#include <QStringList>

namespace pestub {

namespace {

class Escritor {
public:
    // The size is fixed here and writes never grow the buffer, so every offset given to u16, u32
    // and bytes must lie inside it.
    explicit Escritor(int tamanho) : m_dados(tamanho, '\0') {}

    // Low byte first, as the PE format stores numbers; u32 writes its low half at pos and its high
    // half at pos + 2.
    void u16(int pos, quint16 v)
    {
        m_dados[pos] = char(v & 0xFF);
        m_dados[pos + 1] = char(v >> 8);
    }
    void u32(int pos, quint32 v)
    {
        u16(pos, quint16(v & 0xFFFF));
        u16(pos + 2, quint16(v >> 16));
    }
    void bytes(int pos, const char* texto, int n)
    {
        for (int i = 0; i < n; ++i)
            m_dados[pos + i] = texto[i];
    }
    const QByteArray& dados() const { return m_dados; }

private:
    QByteArray m_dados;
};

constexpr int kPe = 0x40;               // e_lfanew
// The optional header follows the 4-byte signature and the 20-byte file header: 0x40 + 24 = 0x58,
// and the section table starts 224 bytes later at 0x138.
constexpr int kOpcional = kPe + 4 + 20; // optional header
constexpr int kTamanhoOpcional = 224;   // PE32 with 16 data directories
constexpr int kSecoes = kOpcional + kTamanhoOpcional;
constexpr int kRecursosArquivo = 0x200;  // raw position of ".rsrc"
constexpr quint32 kRecursosRva = 0x1000; // its virtual address
constexpr int kTamanhoSecao = 0x200;

// Resource tree: root (type 16) -> name 1 -> language 0x0416 -> data entry -> VS_VERSIONINFO.
constexpr int kDirTipo = 0x00;
// Each directory is a 16-byte header plus one 8-byte entry (24 bytes), so they sit back to back at
// 0x00, 0x18 and 0x30, with the data entry at 0x48 and the version info at 0x58.
constexpr int kDirNome = 0x18;
constexpr int kDirIdioma = 0x30;
constexpr int kEntradaDado = 0x48;
constexpr int kVersionInfo = 0x58;
constexpr int kTamanhoVersionInfo = 40 + 52; // header and key, then VS_FIXEDFILEINFO

void diretorio(Escritor& e, int pos, quint32 id, quint32 deslocamento)
{
    // Offset 14 counts the entries with an id and the entry follows at 16; a set high bit in its
    // offset marks a subdirectory, a clear one a data entry.
    e.u16(pos + 14, 1); // one entry with an id
    e.u32(pos + 16, id);
    e.u32(pos + 20, deslocamento);
}

} // namespace

QByteArray imagemPe(const std::optional<std::array<quint16, 4>>& versao)
{
    Escritor e(kRecursosArquivo + (versao ? kTamanhoSecao : 0));
    e.bytes(0, "MZ", 2);
    e.u32(0x3C, kPe);
    e.bytes(kPe, "PE\0\0", 4);
    e.u16(kPe + 4, 0x014C); // i386
    e.u16(kPe + 6, versao ? 1 : 0);
    e.u16(kPe + 20, kTamanhoOpcional);
    e.u16(kPe + 22, 0x0102); // executable, 32-bit
    e.u16(kOpcional, 0x10B);
    e.u32(kOpcional + 32, 0x1000);                   // section alignment
    e.u32(kOpcional + 36, 0x200);                    // file alignment
    e.u32(kOpcional + 56, versao ? 0x2000 : 0x1000); // size of image
    e.u32(kOpcional + 60, kRecursosArquivo);         // size of headers
    e.u16(kOpcional + 68, 2);                        // GUI subsystem
    e.u32(kOpcional + 92, 16);                       // number of data directories
    if (!versao)
        return e.dados();

    // The resource table is the third data directory, 8 bytes each from offset 96: its address,
    // then its size of 0x58 + 92 = 180 bytes.
    e.u32(kOpcional + 96 + 8 * 2, kRecursosRva);
    e.u32(kOpcional + 96 + 8 * 2 + 4, kVersionInfo + kTamanhoVersionInfo);
    e.bytes(kSecoes, ".rsrc\0\0\0", 8);
    e.u32(kSecoes + 8, kTamanhoSecao);
    e.u32(kSecoes + 12, kRecursosRva);
    e.u32(kSecoes + 16, kTamanhoSecao);
    e.u32(kSecoes + 20, kRecursosArquivo);
    e.u32(kSecoes + 36, 0x40000040); // initialised data, readable

    const int r = kRecursosArquivo;
    diretorio(e, r + kDirTipo, 16, 0x80000000u | kDirNome);
    diretorio(e, r + kDirNome, 1, 0x80000000u | kDirIdioma);
    diretorio(e, r + kDirIdioma, 0x0416, kEntradaDado);
    // The data entry holds a virtual address, not a file position: 0x1000 + 0x58 = 0x1058.
    e.u32(r + kEntradaDado, kRecursosRva + kVersionInfo);
    e.u32(r + kEntradaDado + 4, kTamanhoVersionInfo);

    const int v = r + kVersionInfo;
    e.u16(v, kTamanhoVersionInfo);
    e.u16(v + 2, 52);
    e.u16(v + 4, 0); // binary value
    const char16_t chave[] = u"VS_VERSION_INFO";
    for (int i = 0; chave[i] != 0; ++i)
        e.u16(v + 6 + 2 * i, chave[i]);
    // The 6-byte header and the 16 UTF-16 units of the key with its terminator end at 38; padding
    // to 32 bits gives 40.
    const int fixo = v + 40; // after the key and its terminator, aligned to 32 bits
    const quint32 ms = (quint32((*versao)[0]) << 16) | (*versao)[1];
    const quint32 ls = (quint32((*versao)[2]) << 16) | (*versao)[3];
    e.u32(fixo, 0xFEEF04BD);
    e.u32(fixo + 4, 0x00010000);
    e.u32(fixo + 8, ms);
    e.u32(fixo + 12, ls);
    e.u32(fixo + 16, ms);
    e.u32(fixo + 20, ls);
    e.u32(fixo + 24, 0x3F);
    e.u32(fixo + 32, 0x00040004); // NT, 32-bit Windows
    e.u32(fixo + 36, 1);          // application
    return e.dados();
}

std::optional<std::array<quint16, 4>> lerVersao(const QString& texto)
{
    // "8.0.0" fails on the count; an empty or non-numeric part, as in "8..0.349", fails toUInt,
    // and 65536 fails the range.
    const QStringList partes = texto.split(u'.');
    if (partes.size() != 4)
        return std::nullopt;
    std::array<quint16, 4> r{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint n = partes[i].toUInt(&ok);
        if (!ok || n > 65535)
            return std::nullopt;
        r[std::size_t(i)] = quint16(n);
    }
    return r;
}

} // namespace pestub
