/*
 * Builds raw deflate streams and gzip members with zlib for tests. A Compactador keeps one
 * z_stream across calls, so the outputs of successive compactar calls join into one stream, which
 * the call with fim set closes. bombaDeZeros repeats one such constant piece, and gzipDe wraps raw
 * deflate in gzip's header and trailer.
 */
#include "Compactacao.h"

#include <gtest/gtest.h>

namespace testsupport {

quint32 crcDe(const QByteArray& dados)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(dados.constData()), uInt(dados.size())));
}

Compactador::Compactador(int estrategia)
{
    // Window bits -15 select raw deflate with a 32 KiB window and no zlib header; EXPECT_EQ
    // records a failed init without stopping the test.
    EXPECT_EQ(deflateInit2(&m_z, 6, Z_DEFLATED, -15, 9, estrategia), Z_OK);
}

Compactador::~Compactador()
{
    deflateEnd(&m_z);
}

QByteArray Compactador::compactar(const QByteArray& dados, bool fim)
{
    QByteArray saida;
    m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    m_z.avail_in = uInt(dados.size());
    char bloco[65536];
    // A block filled to its last byte may leave output pending in zlib, so deflate is called
    // again; a partly filled block ends the loop.
    do {
        m_z.next_out = reinterpret_cast<Bytef*>(bloco);
        m_z.avail_out = sizeof bloco;
        deflate(&m_z, fim ? Z_FINISH : Z_SYNC_FLUSH);
        saida.append(bloco, qsizetype(sizeof bloco - m_z.avail_out));
    } while (m_z.avail_out == 0);
    return saida;
}

Bomba bombaDeZeros(int megas)
{
    const QByteArray mega(1 << 20, '\0');
    Compactador c(Z_RLE);
    Bomba b;
    b.compactado = c.compactar(mega, false);
    const QByteArray seguinte = c.compactar(mega, false);
    EXPECT_EQ(c.compactar(mega, false), seguinte) << "the repeated piece is not constant";
    b.compactado += seguinte.repeated(megas - 2);
    b.compactado += c.compactar({}, true);
    const uLong crcMega = crcDe(mega);
    uLong crc = crcMega;
    for (int i = 1; i < megas; ++i)
        crc = crc32_combine(crc, crcMega, z_off_t(mega.size()));
    b.crc = quint32(crc);
    b.tamanho = quint64(megas) << 20;
    return b;
}

QByteArray gzipDe(const QByteArray& compactado, quint32 crc, quint64 tamanho)
{
    // Deflate, no flags, no time, no extra flags, Unix.
    QByteArray gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    gz += compactado;
    // The trailer is the CRC, then the size modulo 2^32, each least significant byte first:
    // 0x12345678 becomes 78 56 34 12.
    for (const quint32 v : {crc, quint32(tamanho & 0xFFFFFFFF)})
        for (int i = 0; i < 4; ++i)
            gz.append(char((v >> (8 * i)) & 0xFF));
    return gz;
}

QByteArray gzip(const QByteArray& dados)
{
    Compactador c;
    return gzipDe(c.compactar(dados, true), crcDe(dados), quint64(dados.size()));
}

} // namespace testsupport
