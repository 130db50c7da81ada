#pragma once

#include <QWidget>

class QLabel;

namespace controls {
class TEvGauge;
}

namespace core {

// The wait window shown, not modally, around a slow step: a borderless, slightly
// transparent box with a picture, "Aguarde..." and a gauge that stays hidden while its
// maximum is 1 (as every caller leaves it). The caller frees it when the work ends, also
// when the work fails. It stays on top of the program's windows, so it hides itself as soon
// as any other window or dialog opens (a preview, a file chooser, a print dialog, a message):
// a window that waits for the clerk is never covered. UI thread only.
class TfrmAguardeVista : public QWidget {
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);
    ~TfrmAguardeVista() override;

    QLabel* Img() const { return m_img; }
    QLabel* label() const { return m_label; }
    controls::TEvGauge* PROGRESS() const { return m_progress; }

    // Shows it centred on the screen and paints it at once, before the slow work starts.
    void mostrar();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_img;
    QLabel* m_label;
    controls::TEvGauge* m_progress;
};

} // namespace core
