#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>

// Minimal Windows executable images that carry nothing but a version resource: stand-ins
// for the accounting product's programs in tests and in the demo installation. They are
// not runnable; only their version resource means anything.
namespace pestub {

// A PE32 image with one ".rsrc" section holding a VS_VERSIONINFO whose file and product
// versions are `versao` (major, minor, release, build); without a version, an image with no
// resource section at all.
QByteArray imagemPe(const std::optional<std::array<quint16, 4>>& versao);

// "8.0.0.349" as four numbers; nullopt when the text is not four numbers up to 65535.
std::optional<std::array<quint16, 4>> lerVersao(const QString& texto);

} // namespace pestub
