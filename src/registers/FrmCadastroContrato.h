#pragma once

// The contract editor: the court's detailed number of each contract (upper grid) and of each of
// its amendments (lower grid), saved in two steps by one "Gravar": the contracts first, then
// every pending amendment of any contract. A refused amendment keeps the contracts saved.

#include "data/ClientDataSet.h"
#include "registers/FrmEditorColunas.h"

namespace registers {

DescritorEditor descritorCadastroContrato();

class FrmCadastroContrato : public FrmEditorColunas {
public:
    explicit FrmCadastroContrato(core::TDM& dm, QWidget* parent = nullptr);
    ~FrmCadastroContrato() override;

    data::ClientDataSet& CdsAdi() { return m_adi; }
    QTableView* Dbxml2() const { return m_grade2; }
    // "Gravar": true when both steps saved.
    bool gravarContratos();

protected:
    void preparar() override;
    void camposCarregados() override;

private:
    void abrirAditivos();

    data::ClientDataSet m_adi;
    QTableView* m_grade2 = nullptr;
    bool m_abrirAditivos = false;
};

} // namespace registers
