/*
 * Fills the manual-entry tree's map with the pension registers' factories, keyed by code. `abrir`
 * makes factories for dedicated form classes, `abrirAnual` for a plain FrmRegistro over a yearly
 * descriptor, and `abrirPrev` for TFrmPrev on one RegistroPrev kind. Every factory captures the
 * data module by reference, so dm must outlive the map. Each opening builds the form on the stack,
 * runs it modally with exec, and destroys it when the lambda returns.
 */
#include "registers/pension/RegistrosPrevidencia.h"

#include "registers/pension/FrmRPPSInvest.h"
#include "registers/pension/FrmRPPSInvestDoc.h"
#include "registers/pension/FrmRPPSInvestMov.h"
#include "registers/pension/FrmRPPSInvestRentab.h"
#include "registers/pension/FrmRPPSAval.h"
#include "registers/pension/FrmRPPSPol.h"
#include "registers/pension/FrmRPPSReserva.h"
#include "registers/pension/FrmRPPSResp.h"
#include "registers/pension/FrmPrevRegistros.h"
#include "registers/pension/FrmRPPSAmort.h"
#include "registers/pension/FrmRPPSAtuarial.h"
#include "registers/pension/FrmRPPSTitulo.h"
#include "registers/pension/FrmRPPSTitulo_Custodiante.h"
#include "registers/pension/FrmRPPSTitulo_Mov.h"
#include "registers/pension/RegistrosAnuais.h"

namespace registers {

namespace {

// Form must be constructible from (TDM&, QWidget*) and expose pastaTribunal and exec. The folder
// function is copied into the lambda and called at each opening, so the folder is read when the
// form opens, not when the map is filled.
template <class Form>
std::function<void(QWidget*)> abrir(core::TDM& dm, const std::function<QString()>& pastaTribunal)
{
    return [&dm, pastaTribunal](QWidget* dono) {
        Form f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
}

std::function<void(QWidget*)> abrirAnual(core::TDM& dm, const std::function<QString()>& pastaTribunal,
                                         DescritorRegistro (*descritor)())
{
    // The descriptor function is called at each opening, so every form gets a fresh descriptor
    // instead of one shared copy.
    return [&dm, pastaTribunal, descritor](QWidget* dono) {
        FrmRegistro f(dm, descritor(), dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
}

std::function<void(QWidget*)> abrirPrev(core::TDM& dm, RegistroPrev registro)
{
    // Unlike the other two kinds, TFrmPrev forms are not given the court tables' folder.
    return [&dm, registro](QWidget* dono) {
        TFrmPrev f(dm, registro, dono);
        f.exec();
    };
}

} // namespace

// Assigning by key replaces any factory already stored under the same code. The 06 codes open
// TFrmPrev kinds, 18.08 to 18.11 the yearly registers, and the rest dedicated forms.
void registrosPrevidencia(std::map<QString, std::function<void(QWidget*)>>& r, core::TDM& dm,
                          const std::function<QString()>& pastaTribunal)
{
    r[QStringLiteral("06.01")] = abrirPrev(dm, RegistroPrev::Beneficio);
    r[QStringLiteral("06.02")] = abrirPrev(dm, RegistroPrev::Contribuicao);
    r[QStringLiteral("06.03")] = abrirPrev(dm, RegistroPrev::Despesa);
    r[QStringLiteral("06.04")] = abrirPrev(dm, RegistroPrev::Folha);
    r[QStringLiteral("06.05")] = abrirPrev(dm, RegistroPrev::Recurso);
    r[QStringLiteral("18.01")] = abrir<TFrmRPPSInvest>(dm, pastaTribunal);
    r[QStringLiteral("18.02")] = abrir<TFrmRPPSInvestDoc>(dm, pastaTribunal);
    r[QStringLiteral("18.03")] = abrir<TFrmRPPSInvestMov>(dm, pastaTribunal);
    r[QStringLiteral("18.04")] = abrir<TFrmRPPSPol>(dm, pastaTribunal);
    r[QStringLiteral("18.05")] = abrir<TFrmRPPSAval>(dm, pastaTribunal);
    r[QStringLiteral("18.06")] = abrir<TFrmRPPSResp>(dm, pastaTribunal);
    r[QStringLiteral("18.07")] = abrir<TFrmRPPSReserva>(dm, pastaTribunal);
    r[QStringLiteral("18.08")] = abrirAnual(dm, pastaTribunal, &descritorRPPSAdm);
    r[QStringLiteral("18.09")] = abrirAnual(dm, pastaTribunal, &descritorRPPSRentab);
    r[QStringLiteral("18.10")] = abrirAnual(dm, pastaTribunal, &descritorRPPSDevido);
    r[QStringLiteral("18.11")] = abrirAnual(dm, pastaTribunal, &descritorRPPSPago);
    r[QStringLiteral("18.12")] = abrir<TFrmRPPSAtuarial>(dm, pastaTribunal);
    r[QStringLiteral("18.13")] = abrir<TFrmRPPSAmort>(dm, pastaTribunal);
    r[QStringLiteral("18.14")] = abrir<TFrmRPPSAmortDetalhe>(dm, pastaTribunal);
    r[QStringLiteral("18.15")] = abrir<TFrmRPPSInvestRentab>(dm, pastaTribunal);
    r[QStringLiteral("19.01")] = abrir<TFrmRPPSTitulo>(dm, pastaTribunal);
    r[QStringLiteral("19.02")] = abrir<TFrmRPPSTitulo_Custodiante>(dm, pastaTribunal);
    r[QStringLiteral("19.03")] = abrir<TFrmRPPSTitulo_Doc>(dm, pastaTribunal);
    r[QStringLiteral("19.04")] = abrir<TFrmRPPSTitulo_Mov>(dm, pastaTribunal);
}

} // namespace registers
