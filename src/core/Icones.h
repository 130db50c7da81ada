#pragma once

#include <QIcon>

namespace core {

// The program's own pictures, painted here so that no file has to travel with the program.

// The program's icon: a teal tile with "VA" in white. Every window of the program carries it.
QIcon iconePrograma();
// The glyph of "Sair" on the black banner: a white door with an arrow leaving it.
QIcon iconeSair();

} // namespace core
