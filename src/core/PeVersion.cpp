/*
 * Reads the four-part file version from a PE image. It walks the headers to the resource
 * directory, then down the version resource's type, name and language entries to its data, and
 * scans that data for the fixed version block. Leitor wraps the bytes and answers nullopt for any
 * read that would fall outside them, so a truncated or odd image ends in nullopt rather than an
 * out-of-bounds read. Secao keeps the section table so that the lambda posicao can turn relative
 * virtual addresses into file offsets.
 */
#include "core/PeVersion.h"

#include <algorithm>
#include <vector>

namespace core {

namespace {

constexpr quint32 kAssinaturaVersao = 0xFEEF04BD; // VS_FIXEDFILEINFO.dwSignature
constexpr quint32 kTipoVersao = 16;               // RT_VERSION
constexpr int kDiretorioRecursos = 2;             // data directory of the resource table

class Leitor {
public:
    explicit Leitor(const QByteArray& dados) : m_dados(dados) {}

    // Both bounds are checked in 64 bits, so offsets built from 32-bit fields plus small constants
    // stay exact; for example, a 4-byte read at size - 3 fails here.
    bool cabe(qint64 pos, qint64 tamanho) const
    {
        return pos >= 0 && tamanho >= 0 && pos + tamanho <= m_dados.size();
    }
    std::optional<quint16> u16(qint64 pos) const
    {
        if (!cabe(pos, 2))
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(m_dados.constData() + pos);
        // Little-endian, as PE fields are stored: the bytes 0x4D 0x5A give 0x5A4D.
        return quint16(p[0] | (p[1] << 8));
    }
    std::optional<quint32> u32(qint64 pos) const
    {
        if (!cabe(pos, 4))
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(m_dados.constData() + pos);
        return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    }

private:
    // Holds a reference, so the array must outlive the Leitor; here it is the caller's image,
    // which lasts for the whole function.
    const QByteArray& m_dados;
};

// One section-table entry: where the section sits in memory and in the file, and its size in each.
struct Secao {
    quint32 enderecoVirtual;
    quint32 tamanhoVirtual;
    quint32 tamanhoBruto;
    quint32 posicaoBruta;
};

} // namespace

std::optional<std::array<quint16, 4>> versaoDoExecutavel(const QByteArray& imagem)
{
    const Leitor l(imagem);
    if (l.u16(0) != quint16(0x5A4D)) // "MZ"
        return std::nullopt;
    // Offset 0x3C of the DOS header holds the file offset of the PE signature.
    const auto pe = l.u32(0x3C);
    if (!pe || l.u32(*pe) != quint32(0x00004550)) // "PE\0\0"
        return std::nullopt;
    const qint64 coff = qint64(*pe) + 4;
    // The COFF header follows the 4-byte signature: the section count is at +2 and the optional
    // header's size at +16, and the optional header itself begins at +20.
    const auto numSecoes = l.u16(coff + 2);
    const auto tamOpcional = l.u16(coff + 16);
    if (!numSecoes || !tamOpcional)
        return std::nullopt;
    const qint64 opcional = coff + 20;
    const auto magic = l.u16(opcional);
    if (!magic || (*magic != 0x10B && *magic != 0x20B))
        return std::nullopt;
    // PE32+ has 64-bit fields before the data directories, so its directory count and array sit 16
    // bytes further on than in PE32.
    const bool pe32Mais = *magic == 0x20B;
    const auto numDiretorios = l.u32(opcional + (pe32Mais ? 108 : 92));
    // The count must exceed 2 so that the resource entry (index 2) exists; each directory entry is
    // 8 bytes (RVA, then size), hence 8 * kDiretorioRecursos.
    if (!numDiretorios || *numDiretorios <= quint32(kDiretorioRecursos))
        return std::nullopt;
    const auto rvaRecursos = l.u32(opcional + (pe32Mais ? 112 : 96) + 8 * kDiretorioRecursos);
    if (!rvaRecursos || *rvaRecursos == 0)
        return std::nullopt;

    std::vector<Secao> secoes;
    // The section table starts right after the optional header, whose size is taken from the COFF
    // header rather than from the magic; each entry is 40 bytes.
    const qint64 tabela = opcional + *tamOpcional;
    for (int i = 0; i < *numSecoes; ++i) {
        const qint64 s = tabela + 40 * qint64(i);
        const auto va = l.u32(s + 12);
        const auto vs = l.u32(s + 8);
        const auto rs = l.u32(s + 16);
        const auto rp = l.u32(s + 20);
        if (!va || !vs || !rs || !rp)
            return std::nullopt;
        secoes.push_back({*va, *vs, *rs, *rp});
    }
    auto posicao = [&](quint32 rva) -> std::optional<qint64> {
        for (const Secao& s : secoes) {
            // The larger of the virtual and raw sizes is used, so an RVA inside either span maps.
            // For example, a section at VA 0x2000 with raw offset 0x600 maps RVA 0x2010 to 0x610.
            // The unsigned subtraction runs only after rva >= start has been checked.
            const quint32 tamanho = std::max(s.tamanhoVirtual, s.tamanhoBruto);
            if (rva >= s.enderecoVirtual && rva - s.enderecoVirtual < tamanho)
                return qint64(s.posicaoBruta) + (rva - s.enderecoVirtual);
        }
        return std::nullopt;
    };
    const auto raiz = posicao(*rvaRecursos);
    if (!raiz)
        return std::nullopt;

    // Entry of a resource directory: the one with `id`, or the first when id is negative.
    // Returns the offset field (high bit: a subdirectory) relative to the resource root.
    auto entrada = [&](qint64 diretorio, qint64 id) -> std::optional<quint32> {
        const auto nomeadas = l.u16(diretorio + 12);
        const auto numeradas = l.u16(diretorio + 14);
        if (!nomeadas || !numeradas)
            return std::nullopt;
        const int total = *nomeadas + *numeradas;
        for (int i = 0; i < total; ++i) {
            const qint64 e = diretorio + 16 + 8 * qint64(i);
            const auto nome = l.u32(e);
            const auto deslocamento = l.u32(e + 4);
            if (!nome || !deslocamento)
                return std::nullopt;
            // Named entries have the high bit set in their name field, so they never match a
            // numeric id; they are taken only by the negative "first entry" lookup.
            if (id < 0 || (!(*nome & 0x80000000u) && *nome == quint32(id)))
                return deslocamento;
        }
        return std::nullopt;
    };

    qint64 diretorio = *raiz;
    // The root's entry for type 16 must point to a subdirectory (high bit set); the loop then
    // descends twice, taking the first entry each time.
    std::optional<quint32> e = entrada(diretorio, kTipoVersao);
    // Type, then name, then language: the first of each below the version type.
    for (int nivel = 0; nivel < 2; ++nivel) {
        if (!e || !(*e & 0x80000000u))
            return std::nullopt;
        diretorio = *raiz + (*e & 0x7FFFFFFFu);
        e = entrada(diretorio, -1);
    }
    // The last entry must be a leaf (high bit clear): its offset from the resource root points to
    // a data entry holding the data's RVA at +0 and its size at +4.
    if (!e || (*e & 0x80000000u))
        return std::nullopt;
    const qint64 dado = *raiz + *e;
    const auto rvaDado = l.u32(dado);
    const auto tamanhoDado = l.u32(dado + 4);
    if (!rvaDado || !tamanhoDado)
        return std::nullopt;
    const auto inicio = posicao(*rvaDado);
    // The whole data block must lie inside the image before it is scanned.
    if (!inicio || !l.cabe(*inicio, *tamanhoDado))
        return std::nullopt;

    // VS_VERSIONINFO: the fixed part follows the key "VS_VERSION_INFO", aligned to 32 bits;
    // its signature finds it whatever the key's padding.
    for (qint64 p = *inicio; p + 52 <= *inicio + qint64(*tamanhoDado); p += 4) {
        // Steps of 4 keep the 32-bit alignment relative to the block's start; 52 is the size of
        // the fixed block, so a match near the end still has its version fields in range.
        if (l.u32(p) != kAssinaturaVersao)
            continue;
        const auto ms = l.u32(p + 8);
        const auto ls = l.u32(p + 12);
        if (!ms || !ls)
            return std::nullopt;
        // dwFileVersionMS at +8 and dwFileVersionLS at +12 are split into high and low halves: MS
        // 0x00020005 and LS 0x00030007 give 2, 5, 3, 7.
        return std::array<quint16, 4>{quint16(*ms >> 16), quint16(*ms & 0xFFFF), quint16(*ls >> 16),
                                      quint16(*ls & 0xFFFF)};
    }
    return std::nullopt;
}

} // namespace core
