#include "registers/ListaTribunal.h"

#include <QComboBox>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "port/FileLookup.h"

namespace registers {

bool preencherListaTribunal(QComboBox& lista, const QString& pastaTribunal, const QString& arquivo,
                            const QString& colunaCodigo,
                            const std::function<QString(const data::ClientDataSet&)>& texto)
{
    lista.clear();
    if (pastaTribunal.isEmpty())
        return false;
    const QString achado = port::findFile(pastaTribunal + arquivo);
    if (achado.isEmpty())
        return false;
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
