#pragma once

// The screens of the main window's group bar, as the program wires them: each item's module
// screen or dialog over the program's data modules. The program's main and the tests that
// walk every screen share it.

#include "core/UPrincipalMT8.h"
#include "engine/RegistroEscritores.h"

namespace annexes {
class TdmAnexos;
}

namespace core {
class TDM;
class TDMAplic2019;
} // namespace core

// The screens of the group bar. Each module fills its entry as its screens are built; an item
// left out tells the user that it is not available in this version. `principal` is the main
// window once it exists (the register tree asks it for the court tables' folder).
core::TelasPrincipal telasDoPrograma(core::TDM& dm, core::TDMAplic2019& dmAplic,
                                     const engine::RegistroEscritores& escritores,
                                     core::TFrmPrincipalMT8* const& principal, annexes::TdmAnexos& dmAnexos);
