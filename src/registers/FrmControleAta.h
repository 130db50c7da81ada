#pragma once

// The minute editor: the biddings with a price-registration minute signed by a bidder (upper
// grid, read-only) and the documents of the current bidding (lower grid), whose minute number
// is typed through "99999999999/9999" with its slash stored.

#include "data/ClientDataSet.h"
#include "registers/FrmEditorColunas.h"

class QLabel;

namespace registers {

DescritorEditor descritorControleAta();

// The help text of " ? " (six lines).
QString ajudaControleAta();

class FrmControleAta : public FrmEditorColunas {
public:
    explicit FrmControleAta(core::TDM& dm, QWidget* parent = nullptr);
    ~FrmControleAta() override;

    data::ClientDataSet& CdsAta() { return m_ata; }
    QTableView* Dbxml2() const { return m_grade2; }
    QLabel* LbUltimaAta() const { return m_ultima; }
    // "Filtrar": the list, and "Sem Dados para Listar!" with the help when nothing matches.
    void filtrar();
    bool gravarAtas();

protected:
    void preparar() override;
    void camposCarregados() override;

private:
    void abrirAtas();

    data::ClientDataSet m_ata;
    QTableView* m_grade2 = nullptr;
    QLabel* m_ultima = nullptr;
    bool m_abrirAtas = false;
};

} // namespace registers
