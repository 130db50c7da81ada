#pragma once

#include <array>

#include <QDialog>

class QTimer;

namespace core {

class TFrmFundo;

// The five nesting levels of the modal backdrop: a level is in use from the creation of its
// backdrop to its freeing. The program keeps one set (in its application object); a dialog
// shown over a backdrop that opens another gets the next level.
struct FundosModais {
    static constexpr int kNiveis = 5;
    std::array<TFrmFundo*, kNiveis> niveis{};
};

// A borderless, partly transparent dark window over the desktop's work area. Once shown it
// shows its dialog modally (after 100 ms, 50 ms at levels 4 and 5) and ends with the dialog's
// result. Frees nothing but itself; clears its level when destroyed.
class TFrmFundo : public QDialog {
public:
    TFrmFundo(int nivel, FundosModais& fundos, QDialog*& dialogo, QWidget* parent = nullptr);
    ~TFrmFundo() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mostrarDialogo();

    int m_nivel;
    FundosModais& m_fundos;
    QDialog*& X;
    QTimer* m_timer;
};

// Modal result of a dialog closed without a result of its own (Esc, the window's close
// button): the classic "cancel", not 0, which means that nothing was shown.
inline constexpr int kResultadoCancelado = 2;

// Shows `dialogo` modally over a backdrop and answers its result (1: confirmed; a rejected
// dialog answers kResultadoCancelado), or 0 when all five levels are in use, without showing
// anything. The dialog is not freed when it ends with a result, so the caller reads its fields.
int FormBackShowModal(QDialog*& dialogo, FundosModais& fundos);

} // namespace core
