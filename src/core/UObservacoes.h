#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace core {

// A read-only notes window: the caller sets the title, fills the memo line by line, shows it
// modally and frees it. UI thread only.
class TFrmObservacoes : public QDialog {
public:
    explicit TFrmObservacoes(QWidget* parent = nullptr);
    QLabel* LbTitulo() const { return m_titulo; }
    QPlainTextEdit* MmObservacoes() const { return m_memo; }

private:
    QLabel* m_titulo;
    QPlainTextEdit* m_memo;
};

// "Ultimas Alterações": a fixed list of version entries, as a module screen; frees itself
// when closed.
class TFrmNoticias : public QWidget {
public:
    explicit TFrmNoticias(QWidget* parent = nullptr);
};

} // namespace core
