#pragma once

// zlib's deflate for tests that build compressed files and answers: zip parts (raw deflate),
// HTTP "Content-Encoding: gzip" bodies, and bombs of zero bytes that cost nothing to build.

#include <QByteArray>
#include <QtGlobal>

#include <zlib.h>

namespace testsupport {

quint32 crcDe(const QByteArray& dados);

// Raw deflate (no zlib header), as zip parts hold it. Each call's output ends on a byte, so
// pieces can be joined; `fim` ends the stream.
class Compactador {
public:
    explicit Compactador(int estrategia = Z_DEFAULT_STRATEGY);
    ~Compactador();
    Compactador(const Compactador&) = delete;
    Compactador& operator=(const Compactador&) = delete;

    QByteArray compactar(const QByteArray& dados, bool fim);

private:
    z_stream m_z{};
};

// `megas` MiB of zero bytes in raw deflate, honest in size and CRC: about 1 KiB compressed per
// MiB inflated. Once the window is all zeros, each further MiB compresses to the same bytes, so
// the stream is built by repeating them instead of compressing gigabytes.
struct Bomba {
    QByteArray compactado;
    quint32 crc = 0;
    quint64 tamanho = 0;
};
Bomba bombaDeZeros(int megas);

// A gzip member around raw deflate of `tamanho` bytes whose CRC is `crc`.
QByteArray gzipDe(const QByteArray& compactado, quint32 crc, quint64 tamanho);
// `dados` as a gzip body.
QByteArray gzip(const QByteArray& dados);

} // namespace testsupport
