#pragma once

#include <QtGlobal>

#include "data/Packet.h"

namespace testsupport {

// The bounds of a packet lowered to the packet's own bytes, records and values, less what a
// case takes off: at every bound the packet is written; one byte, record or value past one,
// it is refused.
struct LimiteDoPacote {
    const char* nome;
    qint64 bytes = 0; // taken off the packet's own
    qint64 registros = 0;
    qint64 valores = 0;

    bool passa() const { return bytes + registros + valores > 0; }
    data::PacketBounds para(qint64 tamanho, qint64 doPacote, qint64 valoresDoPacote) const
    {
        return {
            .fileBytes = tamanho - bytes, .rows = doPacote - registros, .values = valoresDoPacote - valores};
    }
};

inline constexpr LimiteDoPacote kLimitesDoPacote[] = {
    {.nome = "nos limites"},
    {.nome = "um byte além", .bytes = 1},
    {.nome = "um registro além", .registros = 1},
    {.nome = "um valor além", .valores = 1},
};

} // namespace testsupport
