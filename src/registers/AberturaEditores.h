#pragma once

// How the editors of court columns open: from the manual-entry tree (their leaves) and from the
// main window's items. Each creates its form, shows it modally and frees it.

#include <functional>
#include <map>

#include <QString>

#include "registers/ListaManual.h"

namespace core {
class TDM;
}

namespace registers {

// The tree leaves of the editors, added to the tree's dispatcher; `pastaTribunal` answers the
// court's reference folder.
void registrosEditores(std::map<QString, AbrirRegistro>& registros, core::TDM& dm,
                       std::function<QString()> pastaTribunal);

// The main window's items "Cad.Geral" and "Materiais".
void abrirCadastroGeral(core::TDM& dm, QWidget* dono);
void abrirCadastroMaterial(core::TDM& dm, QWidget* dono);
// The main window's items "Dotações" and "Categ.Restos a Pagar".
void abrirDotacao(core::TDM& dm, QWidget* dono);
void abrirCatecRestos(core::TDM& dm, QWidget* dono);
// The main window's item "Tipo de Órgão", with the court's reference folder.
void abrirTipoOrgao(core::TDM& dm, QWidget* dono, const QString& pastaTribunal);

} // namespace registers
