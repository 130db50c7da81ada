#pragma once

#include <memory>

#include <QWidget>

class QLineEdit;

namespace Ui {
class TFrmEntidade;
}

namespace data {
class DataSetModel;
}

namespace core {

class TDM;

// "Configurações da Entidade": the entity's own data and the people the court files name, on
// the main data module's entity chain (TABEMPRESA). Browse look when shown; "Alterar" edits
// the current entity, "Confirmar" writes it back, "Cancelar" drops the change. There is no
// insert nor delete: the entities come from the accounting product. UI thread only; database
// errors of the apply are reported, others go to the application's handler.
class TFrmEntidade : public QWidget {
public:
    explicit TFrmEntidade(TDM& dm, QWidget* parent = nullptr);
    ~TFrmEntidade() override;

    // The browse look, on a freshly read entity chain.
    void mostrar();
    void alterar();
    // Writes the edited entity; false (and still editing) when the database refused it.
    bool confirmar();
    // "Fechar" in browse mode closes the form; "Cancelar" drops the edit.
    void fechar();
    // The exit check of a CPF field: an invalid number warns and takes the focus back.
    bool verificarCpf(QLineEdit& campo);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The current entity's values into the fields, and the fields into the entity.
    void carregar();
    void gravarCampos();
    void navegacao();
    bool editando() const;

    TDM& m_dm;
    std::unique_ptr<Ui::TFrmEntidade> m_ui;
    data::DataSetModel* m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace core
