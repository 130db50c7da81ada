#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

namespace Ui {
class TFrmLRF2019;
}
namespace core {
class TDM;
}

namespace engine {

// The LRF Cidadão screen: bimester, entities, files and folder of a run, the run with its log
// and SQL trace, and the folder and bimester kept in TCEMTPARAM.INI. The files themselves are
// made by engine::lrf (ArquivosLRF.h).
//
// Takes the main data module by reference (it must outlive the screen). While a run is going
// the start and close buttons are disabled and the screen refuses to close. Every message goes
// through port::MessageService. UI thread only.
class TFrmLRF2019 : public QWidget {
public:
    explicit TFrmLRF2019(core::TDM& dm, QWidget* parent = nullptr);
    ~TFrmLRF2019() override;

    // The folder chooser: the chosen folder, or nullopt when cancelled (tests replace it).
    void setEscolherPasta(std::function<std::optional<QString>(const QString&)> f)
    {
        m_escolherPasta = std::move(f);
    }

    // --- handlers (public so that the screen can be driven headless) ---
    void FormShow();
    void GravaINI();
    void CheckTodosClick();
    void SBClick();
    void BtnFecharClick();
    void BtnConfirmaClick();

    bool emExecucao() const { return m_emExecucao; }
    const QString& exercicio() const { return m_exercicio; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<int> entidadesMarcadas() const;

    std::unique_ptr<Ui::TFrmLRF2019> ui;
    core::TDM& m_dm;
    std::function<std::optional<QString>(const QString&)> m_escolherPasta;
    QString m_exercicio;
    QString m_mascara;
    bool m_mostrado = false;
    bool m_emExecucao = false;
};

// For the main window's table of screens.
QWidget* criarTelaLRF2019(core::TDM& dm, QWidget* parent = nullptr);

} // namespace engine
