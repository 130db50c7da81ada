#pragma once

#include <memory>

#include <QDialog>

#include "engine/ReparoDiario.h"

namespace Ui {
class TFrmAjustes;
}
namespace core {
class TDM;
}

namespace engine {

// The accounting-entry maintenance tool: repairs the court journal of one entity for a load
// type and month (entry numbers, document years, contract kinds) without generating any file.
// Shown modally. Takes the main data module by reference (it must outlive the form). The work
// is done by ReparoDiario; a failed step is reported and goes to the application's error
// handling. Every message goes through port::MessageService. UI thread only.
class TFrmAjustes : public QDialog {
public:
    explicit TFrmAjustes(core::TDM& dm, QWidget* parent = nullptr);
    ~TFrmAjustes() override;

    // --- handlers (public so that the form can be driven headless) ---
    void FormShow();
    void ComboTIPOChange();
    void BtnConfirmaClick();
    void BtnFecharClick();

    // The repair the controls ask for (entity and month as chosen, or none).
    OpcoesReparo opcoes() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TDM& m_dm;
    std::unique_ptr<Ui::TFrmAjustes> m_ui;
    std::vector<int> m_entidades; // EMPRESA of each item of ComboTipoENT
};

} // namespace engine
