#pragma once

#include <array>
#include <optional>

#include <QByteArray>

namespace core {

// The file version (major, minor, release, build) of a Windows executable image, read from
// the fixed part of its version resource (RT_VERSION). Bounds-checked throughout: any image
// that is not a PE file, has no resource section or no version resource gives nullopt.
std::optional<std::array<quint16, 4>> versaoDoExecutavel(const QByteArray& imagem);

} // namespace core
