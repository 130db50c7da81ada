#include "registers/ListaTribunal.h"

#include <QComboBox>

#include "data/ClientDataSet.h"
#include "core/TabelaTribunal.h"
#include "data/Packet.h"

namespace registers {

bool preencherListaTribunal(QComboBox& lista, const QString& pastaTribunal, const QString& arquivo,
                            const QString& colunaCodigo,
                            const std::function<QString(const data::ClientDataSet&)>& texto)
{
    lista.clear();
    if (pastaTribunal.isEmpty())
        return false;
    // A missing table passes: the register's window tells it.
    const QString achado = core::caminhoTabelaTribunal(pastaTribunal, arquivo);
    if (achado.isEmpty())
        throw core::TabelaTribunalAusente(pastaTribunal, arquivo);
    try {
        data::ClientDataSet tabela = data::loadPacket(achado);
        for (tabela.first(); !tabela.eof(); tabela.next())
            lista.addItem(texto(tabela), QString::number(tabela.value(colunaCodigo).toInt()));
    } catch (const std::exception&) {
        // A table that cannot be read (or lacks the code column) offers no items.
        lista.clear();
        return false;
    }
    lista.setCurrentIndex(-1);
    return true;
}

int itemDoCodigo(const QComboBox& lista, const QString& codigo)
{
    return codigo.trimmed().isEmpty() ? -1 : lista.findData(QString::number(codigo.trimmed().toInt()));
}

} // namespace registers
