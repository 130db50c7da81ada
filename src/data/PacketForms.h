#pragma once

#include <QByteArray>

#include "data/ClientDataSet.h"
#include "data/Packet.h"

namespace data {

// The readers of each form; loadPacket picks one by the first bytes.
ClientDataSet readXmlPacket(const QByteArray& bytes);
ClientDataSet readBinaryPacket(const QByteArray& bytes);

// First bytes of the binary form.
inline constexpr char kBinaryMagic[] = "ZDSPKT1";
inline constexpr qsizetype kBinaryMagicSize = 8; // with the terminating zero

} // namespace data
