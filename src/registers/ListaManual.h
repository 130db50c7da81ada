#pragma once

// The manual-entry tree: the index of the registers. Its dispatcher is a table from the item's
// five-character code to a register factory or a message, so it runs without forms.
// UI thread only.

#include <functional>
#include <map>
#include <vector>

#include <QString>
#include <QWidget>

class QTreeWidget;

namespace core {
class TDM;
}

namespace registers {

// What a code does: open a register (kind Form), show a message box (Mensagem) or the plain
// message (Simples).
struct AcaoLista {
    enum class Tipo { Formulario, Mensagem, Simples };
    Tipo tipo = Tipo::Formulario;
    QString texto; // the message, or the register's class name
};

struct ItemLista {
    QString codigo;
    QString legenda; // the node's caption without the code
    AcaoLista acao;  // groups have an empty action (Formulario with no name)
    bool grupo = false;
};

// The tree's nodes in order, and the dispatcher's codes (the nodes plus "04.00").
const std::vector<ItemLista>& itensLista();
const AcaoLista* acaoDoCodigo(const QString& codigo);

// A register factory: creates the form owned by `dono`, shows it modally and frees it.
using AbrirRegistro = std::function<void(QWidget* dono)>;

// The registers built so far, by their code; each is given the court tables' folder.
std::map<QString, AbrirRegistro> registrosDoPrograma(core::TDM& dm, std::function<QString()> pastaTribunal);

class TFrmListaManual : public QWidget {
public:
    // `pastaTribunal` answers the court tables' folder ("" after its own message).
    TFrmListaManual(std::map<QString, AbrirRegistro> registros, std::function<QString()> pastaTribunal,
                    QWidget* parent = nullptr);

    QTreeWidget* ListaManual() const { return m_arvore; }
    void ListaManualDblClick();

private:
    QTreeWidget* m_arvore;
    std::map<QString, AbrirRegistro> m_registros;
    std::function<QString()> m_pastaTribunal;
};

} // namespace registers
